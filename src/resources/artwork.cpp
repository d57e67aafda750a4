// The dialog's artwork, decoded from the bytes the build embeds.
#include "artwork.h"
#include "../platform/pictures.h"

namespace vortan {
namespace resources {
extern const Embedded texture_strip_png;
extern const Embedded header_plate_png;
extern const Embedded button_normal_png;
extern const Embedded button_pressed_png;
extern const Embedded option_on_png;
extern const Embedded option_off_png;
extern const Embedded check_on_png;
extern const Embedded check_off_png;
extern const Embedded icon_png;
extern const Embedded hand_cursor_png;
}  // namespace resources

namespace {

platform::Picture Decode(const resources::Embedded& file) {
  return platform::Load_Picture_Bytes(file.data, file.size);
}

}  // namespace

platform::Picture Texture_Strip() { return Decode(resources::texture_strip_png); }

platform::Picture Header_Plate() { return Decode(resources::header_plate_png); }

platform::Picture Button_Face(bool pressed) {
  return pressed ? Decode(resources::button_pressed_png) : Decode(resources::button_normal_png);
}

platform::Picture Option_Mark(bool chosen) {
  return chosen ? Decode(resources::option_on_png) : Decode(resources::option_off_png);
}

platform::Picture Check_Mark(bool checked) {
  return checked ? Decode(resources::check_on_png) : Decode(resources::check_off_png);
}

platform::Picture Window_Icon() { return Decode(resources::icon_png); }

platform::Picture Hand_Cursor() { return Decode(resources::hand_cursor_png); }

Png_Bytes Hand_Cursor_Png() { return resources::hand_cursor_png; }

}  // namespace vortan
