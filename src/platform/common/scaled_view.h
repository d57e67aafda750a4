// A form shown at a display's scale: its composed pixels magnified from the layout's 96 dpi,
// and the program's artwork drawn from its twice-the-pixels version where the scale is high.
#pragma once
#include <vector>
#include "platform/forms.h"

namespace platform {

// Layout pixels (96 to the inch) and a display's pixels. A layout pixel covers the device
// pixels from its own To_Device up to the next one's.
struct Display_Scale {
  int dpi = 96;
  int To_Device(int layout) const;
  int To_Layout(int device) const;  // the layout pixel a device pixel shows
  Rect To_Device(const Rect& layout) const;
  // Above one and a half, the artwork drawn at twice the pixels is the sharper source.
  bool Sharp_Artwork() const { return dpi > 144; }
};

// The device pixels of `area`, a rectangle in device pixels of the form's client area, row
// by row; what lies beyond the screen surface shows the form's back colour.
std::vector<Pixel> Scaled_Pixels(Form& form, Display_Scale scale, const Rect& area);

}  // namespace platform
