// The program's fonts on Windows: the face it names, else its English name, else the
// system's Japanese interface fonts, else any face of the same pitch; each made once per
// size and scale. Windows' headers stay in the .cpp: a font travels as its handle's pointer.
#pragma once
#include <map>
#include <tuple>
#include "platform/controls.h"

namespace platform::win32_display {

// A size in points as pixels at a window's scale.
int Pixel_Height(double points, int dpi = 96);

class Font_Cache {
 public:
  Font_Cache() = default;
  ~Font_Cache();
  Font_Cache(const Font_Cache&) = delete;
  Font_Cache& operator=(const Font_Cache&) = delete;

  // The font's HFONT at a window's scale, kept while the cache lives.
  void* Handle(const Font& font, int dpi = 96);
  // The size a text takes in the font; false when the system cannot tell, and for a Western
  // face the system lacks (the caller then takes another).
  bool Measure(const Font& font, Text_View text, int& width, int& height, int dpi = 96);

 private:
  using Key = std::tuple<Text, double, bool, bool, bool, int, int>;
  std::map<Key, void*> fonts_;
};

}  // namespace platform::win32_display
