// The dialog's window helpers of the module Vortan_B: the raised edge of the preview and
// the caption zoom with which the dialog opens and closes.
#pragma once
#include <cstdint>
#include "platform/forms.h"

namespace vortan {

void Draw_Bevel(platform::Picture_Box& target, int32_t edge);
void Zoom_Open(platform::HWND window);
void Zoom_Close(platform::HWND window);

}  // namespace vortan
