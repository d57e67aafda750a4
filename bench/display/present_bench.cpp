// Cost of presenting one full frame of the saver through the Qt/X11 backend, and of the
// desktop capture. Needs a display: run it under Xvfb. Prints figures, tests nothing.
#include <chrono>
#include <cstdio>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/forms.h"
#include "platform/x11/display/backend.h"
#include "platform/pump.h"
#include "platform/surface.h"
#include "platform/window_services.h"

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

struct Full_Screen : Form {
  Full_Screen() : Form(u"present bench") {}
};

// Steady clock, so a change of the wall clock can't bend a figure; the result keeps fractions of a
// millisecond.
double Ms_Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  auto backend = x11_display::Start(argc, argv);
  Install_Backend(backend.get());
  Backend& b = *backend;
  auto start = Clock::now();
  // Timed before the form is shown, so building and showing the form stay out of the capture
  // figure.
  Surface& screen = Screen_Surface();
  double capture_ms = Ms_Since(start);
  Full_Screen form;
  // Move_Twips wants twips, hence the factor: 1920 pixels at 15 twips each make 28800.
  form.Move_Twips(0, 0, b.Screen_Width() * b.Twips_Per_Pixel(), b.Screen_Height() * b.Twips_Per_Pixel());
  form.Show();
  Do_Events();
  const int frames = 200;
  double total = 0, worst = 0;
  for (int i = 0; i < frames; ++i) {
    // A new colour each frame, from 0 through 0x010203 to 0xC89055 at i = 199, so no two frames
    // are alike. The fill comes before the clock starts and isn't counted.
    screen.Fill({0, 0, screen.Width(), screen.Height()}, Pixel(i * 0x010203));
    auto t = Clock::now();
    b.Present(form, screen.Bounds());
    double ms = Ms_Since(t);
    total += ms, worst = std::max(worst, ms);
  }
  std::printf("screen %dx%d\ndesktop capture: %.2f ms\npresent full frame: %.2f ms mean, %.2f ms worst (%d frames)\n",
              screen.Width(), screen.Height(), capture_ms, total / frames, worst, frames);
  // Pushes the figures out of the buffer first, so they don't depend on how End_Program ends the
  // process.
  std::fflush(stdout);
  b.End_Program();
}
