// The Linux backend's entry: Qt 6 widgets on X11. No Qt or X11 type appears here.
#pragma once
#include <memory>
#include "../backend.h"

namespace platform::linux_backend {

// Starts the toolkit with the program's arguments; the backend lives for the whole run.
std::unique_ptr<Backend> Start(int argc, char** argv);

}  // namespace platform::linux_backend
