// On a display that magnifies a form, the artwork's pictures drawn again from their sharp
// versions wherever they show.
#pragma once
#include <QPainter>
#include "platform/forms.h"

namespace platform::x11_display {

// The painter works in the form window's own pixels.
void Paint_Sharp_Artwork(QPainter& painter, const Form& form);

}  // namespace platform::x11_display
