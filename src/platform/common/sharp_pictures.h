// The program's own artwork drawn again at twice the pixels: a display that shows a form at
// twice its size draws these instead of magnifying the pictures, so edges stay sharp.
#pragma once
#include "../surface.h"

namespace platform {

// `sharp` is `picture` at twice the width and height; it lives as long as `picture`.
void Set_Sharp_Version(const Picture& picture, Picture sharp);
// The sharp version of a picture the program shows; null when it has none.
Picture Sharp_Version(const Surface* picture);

}  // namespace platform
