// Renders the preview pane's still with the saver's own storm over a drawn desktop, and
// writes it as a 152 x 112 JPEG: make_preview_still OUT.jpg
#include <cstdio>
#include "platform/common/session.h"
#include "platform/fake/display/backend.h"
#include "platform/pictures.h"
#include "saver/vortan_s.h"
#include "settings/settings.h"
#include "startup/vortan_b.h"

using namespace platform;

namespace {

// A calm desktop: a blue wallpaper, a task bar and two windows.
Surface Drawn_Desktop(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int t = (x + y) * 255 / (w + h);
      s.Row(y)[x] = Pixel(20 + t / 6) << 16 | Pixel(70 + t / 3) << 8 | Pixel(140 + t / 3);
    }
  auto window = [&](int x, int y, int ww, int wh, Pixel title) {
    s.Fill({x, y, x + ww, y + wh}, 0xF2F2F2);
    s.Fill({x, y, x + ww, y + 22}, title);
    for (int line = y + 36; line < y + wh - 12; line += 16) s.Fill({x + 14, line, x + ww - 30, line + 6}, 0x9AA4B0);
  };
  window(w / 10, h / 8, w * 2 / 5, h / 2, 0x3A6EA5);
  window(w / 2, h / 3, w * 2 / 5, h / 2, 0xC05A28);
  s.Fill({0, h - 28, w, h}, 0x202830);
  s.Fill({6, h - 23, 70, h - 5}, 0x4C9A52);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_preview_still OUT.jpg\n");
    return 2;
  }
  fake::Fake_Backend backend;
  backend.screen_width = 560, backend.screen_height = 400;
  backend.desktop = Drawn_Desktop(560, 400);
  backend.command_line = u"/s";
  backend.record_blits = false;
  Install_Backend(&backend);
  vortan::Load_Settings();
  vortan::Vortan_B.North_Speed = 25;
  backend.Key_At(1200, 'Q');  // the eye a little below the middle, the windows well swirled
  try {
    vortan::Vortan_S saver;
    saver.Load();
  } catch (const fake::Program_Ended&) {
  }
  const Surface& screen = Current_Session().screen;
  // Framed on black and shrunk to the pane's size, each pixel the mean of the area it covers.
  Surface still(152, 112, 0);
  const Rect inside{6, 6, 146, 106};
  for (int y = inside.top; y < inside.bottom; ++y)
    for (int x = inside.left; x < inside.right; ++x) {
      int x0 = (x - inside.left) * screen.Width() / inside.Width();
      int x1 = (x - inside.left + 1) * screen.Width() / inside.Width();
      int y0 = (y - inside.top) * screen.Height() / inside.Height();
      int y1 = (y - inside.top + 1) * screen.Height() / inside.Height();
      unsigned long r = 0, g = 0, b = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx, ++n) {
          Pixel p = screen.At(sx, sy);
          r += p >> 16 & 0xFF, g += p >> 8 & 0xFF, b += p & 0xFF;
        }
      still.Row(y)[x] = Pixel(r / n) << 16 | Pixel(g / n) << 8 | Pixel(b / n);
    }
  bool saved = Save_Picture(still, {}, From_Utf8(argv[1]), "jpeg");
  if (!saved) std::fprintf(stderr, "cannot write %s\n", argv[1]);
  return saved ? 0 : 1;
}
