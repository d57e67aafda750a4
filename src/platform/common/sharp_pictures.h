// The program's own artwork drawn again at twice the pixels: a display that shows a form at
// twice its size draws these instead of magnifying the pictures, so edges stay sharp.
#pragma once
#include "platform/pictures.h"  // Set_Sharp_Version, which the program's artwork calls
#include "platform/surface.h"

namespace platform {

// The sharp version of a picture the program shows; null when it has none.
Picture Sharp_Version(const Surface* picture);

}  // namespace platform
