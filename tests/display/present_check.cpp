// Draws a fixed mix of fills, block copies within the screen, reads of the screen and pumps
// through the Linux backend, the same drawing on a surface of its own, and writes that
// surface as a PPM file: what the X server shows must be the same picture.
// Usage: vortan_present_check out.ppm   (run under a display; ends on its own after 20 s)
#include <cstdio>
#include <random>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/forms.h"
#include "platform/x11/display/backend.h"
#include "platform/pump.h"
#include "platform/surface.h"
#include "platform/window_services.h"

using namespace platform;

namespace {

struct Full_Screen : Form {
  Full_Screen() : Form(u"present check") {}
};

bool Write_Ppm(const Surface& surface, const char* path) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  std::fprintf(file, "P6\n%d %d\n255\n", surface.Width(), surface.Height());
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      Pixel p = surface.At(x, y);
      unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
      std::fwrite(rgb, 1, 3, file);
    }
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  auto backend = x11_display::Start(1, argv);
  Install_Backend(backend.get());
  Backend& b = *backend;
  int w = b.Screen_Width(), h = b.Screen_Height();
  Full_Screen form;
  form.Move_Twips(0, 0, w * b.Twips_Per_Pixel(), h * b.Twips_Per_Pixel());
  form.Show();
  Do_Events();
  Surface expected = Screen_Surface();
  Device_Context model{&expected, 0, 0, expected.Bounds()};
  Surface kept_screen(60, 40), kept_model(60, 40);
  Device_Context screen_memory{&kept_screen, 0, 0, kept_screen.Bounds()};
  Device_Context model_memory{&kept_model, 0, 0, kept_model.Bounds()};
  std::mt19937 random(7);
  auto any = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int step = 0; step < 3000; ++step) {
    HDC screen = GetDC(0);
    int kind = any(0, 19);
    if (kind == 0) {
      Rect area{any(-20, w), any(-20, h), any(0, w + 20), any(0, h + 20)};
      Pixel colour = Pixel(any(0, 0xFFFFFF));
      Fill_Rect(screen, area, colour);
      Fill_Rect(&model, area, colour);
    } else if (kind == 1) {
      int x = any(-30, w), y = any(-30, h);
      BitBlt(&screen_memory, 0, 0, 60, 40, screen, x, y, SRCCOPY);
      BitBlt(&model_memory, 0, 0, 60, 40, &model, x, y, SRCCOPY);
    } else if (kind == 2) {
      int x = any(-30, w), y = any(-30, h);
      BitBlt(screen, x, y, 60, 40, &screen_memory, 0, 0, SRCCOPY);
      BitBlt(&model, x, y, 60, 40, &model_memory, 0, 0, SRCCOPY);
    } else if (kind < 5) {
      Do_Events();
    } else {
      // The storm's kind of move: a block put down a little further along, often off an edge.
      int bw = any(1, w / 5), bh = any(1, h / 5), x = any(-bw, w), y = any(-bh, h);
      int to_x = x + any(-6, 6), to_y = y + any(-6, 6);
      BitBlt(screen, to_x, to_y, bw, bh, screen, x, y, SRCCOPY);
      BitBlt(&model, to_x, to_y, bw, bh, &model, x, y, SRCCOPY);
    }
    ReleaseDC(0, screen);
  }
  Do_Events();
  if (!Write_Ppm(expected, argv[1])) return 3;
  std::puts("drawn");
  std::fflush(stdout);
  uint64_t until = b.Clock_Ns() + 20'000'000'000ull;
  while (b.Clock_Ns() < until) {
    Do_Events();
    b.Sleep_Until(b.Clock_Ns() + 50'000'000ull);
  }
  b.End_Program();
}
