// The Windows multimedia services: the system's own command interface (MCI), its error
// texts, the sound player and the wave output count, behind the layer's multimedia table.
#pragma once
#include <memory>
#include "platform/port/multimedia.h"

namespace platform::win32_multimedia {

std::unique_ptr<Multimedia_Backend> Start();

}  // namespace platform::win32_multimedia
