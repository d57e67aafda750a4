// The dialog's artwork, decoded from the bytes the build embeds.
#include "artwork.h"
#include "platform/pictures.h"

namespace vortan {
namespace resources {
// A const object at namespace scope is private to its source file unless declared extern, so the
// keyword is what ties these names to the embedded bytes defined elsewhere.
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
// Each of these is the partner of a plain picture above. The texture strip, icon and hand cursor
// have none and go through Decode alone.
extern const Embedded header_plate_2x_png;
extern const Embedded button_normal_2x_png;
extern const Embedded button_pressed_2x_png;
extern const Embedded option_on_2x_png;
extern const Embedded option_off_2x_png;
extern const Embedded check_on_2x_png;
extern const Embedded check_off_2x_png;
}  // namespace resources

namespace {

// Keeps nothing between calls: each request loads the bytes again, so a caller that draws often
// should hold on to its picture.
platform::Picture Decode(const resources::Embedded& file) {
  return platform::Load_Picture_Bytes(file.data, file.size);
}

// A picture that also comes drawn at twice the pixels, for displays that scale the dialog.
platform::Picture Decode_With_Sharp(const resources::Embedded& file, const resources::Embedded& sharp) {
  platform::Picture picture = Decode(file);
  // The painter looks the sharp version up by the picture object itself, so it is tied to this
  // very picture. Unstretched, it is drawn at half its pixel size: 26 pixels cover 13.
  platform::Set_Sharp_Version(picture, Decode(sharp));
  return picture;
}

}  // namespace

platform::Picture Texture_Strip() { return Decode(resources::texture_strip_png); }

platform::Picture Header_Plate() { return Decode_With_Sharp(resources::header_plate_png, resources::header_plate_2x_png); }

platform::Picture Button_Face(bool pressed) {
  return pressed ? Decode_With_Sharp(resources::button_pressed_png, resources::button_pressed_2x_png)
                 : Decode_With_Sharp(resources::button_normal_png, resources::button_normal_2x_png);
}

platform::Picture Option_Mark(bool chosen) {
  return chosen ? Decode_With_Sharp(resources::option_on_png, resources::option_on_2x_png)
                : Decode_With_Sharp(resources::option_off_png, resources::option_off_2x_png);
}

platform::Picture Check_Mark(bool checked) {
  return checked ? Decode_With_Sharp(resources::check_on_png, resources::check_on_2x_png)
                 : Decode_With_Sharp(resources::check_off_png, resources::check_off_2x_png);
}

platform::Picture Window_Icon() { return Decode(resources::icon_png); }

platform::Picture Hand_Cursor() { return Decode(resources::hand_cursor_png); }

// Hands out the undecoded PNG; only the pointer and size are copied, not the bytes.
Png_Bytes Hand_Cursor_Png() { return resources::hand_cursor_png; }

}  // namespace vortan
