// The program's built-in artwork.
#pragma once
#include "platform/surface.h"

namespace vortan {

platform::Picture Preview_Still();  // the 152 x 112 still of the preview pane

}  // namespace vortan
