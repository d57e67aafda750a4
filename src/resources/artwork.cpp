// The dialog's artwork, decoded from the bytes the build embeds.
#include "artwork.h"
#include <cstddef>
#include "../platform/pictures.h"

namespace vortan {
namespace resources {
extern const unsigned char texture_strip_png[];
extern const std::size_t texture_strip_png_size;
extern const unsigned char header_plate_png[];
extern const std::size_t header_plate_png_size;
extern const unsigned char button_normal_png[];
extern const std::size_t button_normal_png_size;
extern const unsigned char button_pressed_png[];
extern const std::size_t button_pressed_png_size;
extern const unsigned char option_on_png[];
extern const std::size_t option_on_png_size;
extern const unsigned char option_off_png[];
extern const std::size_t option_off_png_size;
extern const unsigned char check_on_png[];
extern const std::size_t check_on_png_size;
extern const unsigned char check_off_png[];
extern const std::size_t check_off_png_size;
extern const unsigned char icon_png[];
extern const std::size_t icon_png_size;
extern const unsigned char hand_cursor_png[];
extern const std::size_t hand_cursor_png_size;
}  // namespace resources

platform::Picture Texture_Strip() {
  return platform::Load_Picture_Bytes(resources::texture_strip_png, resources::texture_strip_png_size);
}

platform::Picture Header_Plate() {
  return platform::Load_Picture_Bytes(resources::header_plate_png, resources::header_plate_png_size);
}

platform::Picture Button_Face(bool pressed) {
  if (pressed) return platform::Load_Picture_Bytes(resources::button_pressed_png, resources::button_pressed_png_size);
  return platform::Load_Picture_Bytes(resources::button_normal_png, resources::button_normal_png_size);
}

platform::Picture Option_Mark(bool chosen) {
  if (chosen) return platform::Load_Picture_Bytes(resources::option_on_png, resources::option_on_png_size);
  return platform::Load_Picture_Bytes(resources::option_off_png, resources::option_off_png_size);
}

platform::Picture Check_Mark(bool checked) {
  if (checked) return platform::Load_Picture_Bytes(resources::check_on_png, resources::check_on_png_size);
  return platform::Load_Picture_Bytes(resources::check_off_png, resources::check_off_png_size);
}

platform::Picture Window_Icon() {
  return platform::Load_Picture_Bytes(resources::icon_png, resources::icon_png_size);
}

platform::Picture Hand_Cursor() {
  return platform::Load_Picture_Bytes(resources::hand_cursor_png, resources::hand_cursor_png_size);
}

Png_Bytes Hand_Cursor_Png() { return {resources::hand_cursor_png, resources::hand_cursor_png_size}; }

}  // namespace vortan
