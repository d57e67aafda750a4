// A display that copies blocks itself: whatever mix of drawing, copies, reads and pumps the
// program makes, it must end up showing what the surface shows without such a display.
// Also the frame schedule, and snapshots that share pixels until written.
#include <gtest/gtest.h>
#include <random>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/fake/display/backend.h"
#include "platform/forms.h"
#include "platform/pump.h"
#include "platform/surface.h"
#include "platform/window_services.h"

using namespace platform;

namespace {

// Keeps the picture on its "screen" as a display server would: copies are done there,
// presented areas are taken from the surface, a read-back hands the picture to the surface.
struct Copying_Display : fake::Fake_Backend {
  Surface shown;
  int copies = 0, reads = 0;
  bool Copies_On_Screen(Form&) override { return true; }
  void Copy_On_Screen(Form&, const Rect& from, int to_x, int to_y) override {
    ++copies;
    Device_Context dc{&shown, 0, 0, shown.Bounds()};
    BitBlt(&dc, to_x, to_y, from.Width(), from.Height(), &dc, from.left, from.top, SRCCOPY);
  }
  // The surface's memory as it is, the way a display server takes it (not a read of the screen).
  void Present(Form& form, const Rect& area) override {
    Fake_Backend::Present(form, area);
    const Surface& from = form.Target();
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) shown.Row(y)[x] = from.At(x, y);
  }
  void Present_Areas(Form& form, const std::vector<Rect>& areas) override {
    for (const Rect& area : areas) Present(form, area);
  }
  void Read_Screen(Surface& screen) override {
    ++reads;
    Copy_Top_Left(shown, screen);
  }
};

struct Full_Screen : Form {
  Full_Screen() : Form(u"screen") {}
};

// One fixed mix of the program's ways to draw on the screen: fills, copies within it (some
// overlapping, some off its edges), a read into memory and that memory put back, pumps.
void Draw_A_Mix(unsigned seed) {
  std::mt19937 random(seed);
  auto any = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  Surface memory(40, 30);
  Device_Context kept{&memory, 0, 0, memory.Bounds()};
  for (int step = 0; step < 400; ++step) {
    HDC screen = GetDC(0);
    switch (any(0, 9)) {
      case 0: Fill_Rect(screen, {any(-10, 200), any(-10, 150), any(0, 210), any(0, 160)}, Pixel(any(0, 0xFFFFFF))); break;
      case 1: BitBlt(&kept, 0, 0, 40, 30, screen, any(-20, 190), any(-20, 140), SRCCOPY); break;
      case 2: BitBlt(screen, any(-20, 190), any(-20, 140), 40, 30, &kept, 0, 0, SRCCOPY); break;
      case 3: Do_Events(); break;
      default:
        BitBlt(screen, any(-30, 200), any(-30, 150), any(1, 60), any(1, 50), screen, any(-30, 200),
               any(-30, 150), SRCCOPY);
    }
    ReleaseDC(0, screen);
  }
  Do_Events();
}

Surface Screen_After_Mix(fake::Fake_Backend& backend, unsigned seed) {
  backend.screen_width = 200, backend.screen_height = 150;
  backend.desktop = fake::Test_Desktop(200, 150);
  backend.recording = false;
  Install_Backend(&backend);
  Reset_Session();
  Full_Screen form;
  form.Move_Twips(0, 0, 200 * 15, 150 * 15);
  form.Show();
  Draw_A_Mix(seed);
  Surface screen = Screen_Surface();
  form.Unload();
  return screen;
}

TEST(ScreenCopies, TheDisplayShowsWhatTheSurfaceAloneWouldHold) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    fake::Fake_Backend plain;
    Surface expected = Screen_After_Mix(plain, seed);
    Copying_Display display;
    display.shown = Surface(200, 150);
    Surface ignored = Screen_After_Mix(display, seed);
    ASSERT_GT(display.copies, 100);
    ASSERT_GT(display.reads, 0);
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 200; ++x)
        ASSERT_EQ(display.shown.At(x, y), expected.At(x, y)) << "seed " << seed << " at " << x << "," << y;
  }
}

// A display whose presents cost nothing and whose sleeps overrun a little, as a system's do.
struct Late_Waking_Display : fake::Fake_Backend {
  void Present(Form&, const Rect&) override { ++frames; }
  void Sleep_Until(uint64_t t) override { clock_ns = std::max<uint64_t>(clock_ns, t + 400'000ull); }
};

TEST(Frames, KeepToAFixedScheduleSoLateWakingDoesNotPileUp) {
  Late_Waking_Display display;
  display.recording = false;
  Install_Backend(&display);
  Reset_Session();
  Full_Screen form;
  form.Move_Twips(0, 0, 1024 * 15, 768 * 15);
  form.Show();
  Do_Events();  // the first frame sets the schedule
  const uint64_t frame = uint64_t(1e9 / 60);
  uint64_t start = display.clock_ns;
  for (int pass = 1; pass <= 120; ++pass) {
    Fill_Rect(GetDC(0), {0, 0, 10, 10}, Pixel(pass));
    display.clock_ns += 3'000'000ull;  // the pass's own work
    Do_Events();
  }
  // 120 frames on 120 deadlines; waking late each time must not add 120 overruns.
  EXPECT_EQ(display.frames, 121);
  uint64_t elapsed = display.clock_ns - start;
  EXPECT_GE(elapsed, 120 * frame - 1'000'000ull);
  EXPECT_LE(elapsed, 120 * frame + 1'000'000ull);
  form.Unload();
}

TEST(Snapshots, SharePixelsUntilEitherSideDraws) {
  Surface drawn(64, 32, 0x112233);
  Picture snapshot = Snapshot(drawn);
  EXPECT_EQ(snapshot->Data(), static_cast<const Surface&>(drawn).Data());
  drawn.Fill({0, 0, 8, 8}, 0xFFFFFF);
  EXPECT_EQ(snapshot->At(0, 0), 0x112233u);
  EXPECT_EQ(drawn.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(drawn.At(9, 9), 0x112233u);
  // A surface on provided memory keeps writing there; its copies have their own pixels.
  std::vector<Pixel> memory(16 * 8, 0);
  Surface on_memory = Surface::On_Memory(16, 8, memory.data());
  Surface copy = on_memory;
  on_memory.Fill({0, 0, 16, 8}, 7);
  EXPECT_EQ(memory[5], 7u);
  EXPECT_EQ(copy.At(5, 0), 0u);
}

}  // namespace
