// Cost of a picture change on a 1920 x 1080 screen: loading a 24-megapixel JPEG and laying
// it out on Master (own size and fitted), and the compute time of one angle of the reveal.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/pictures.h"
#include "platform/fake/display/backend.h"
#include "platform/pump.h"
#include "saver/vortan_s.h"
#include "startup/vortan_b.h"

namespace {

// A 6000 x 4000 photo-like JPEG (smooth gradients and fine detail), written once and
// removed when the benchmarks end.
struct Photo_File {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("vortan-bench-" + std::to_string(getpid()) + ".jpg")).string();
  Photo_File() {
    platform::Surface photo(6000, 4000);
    for (int y = 0; y < 4000; ++y)
      for (int x = 0; x < 6000; ++x)
        photo.Row(y)[x] = platform::Pixel(x * 255 / 6000) << 16 | platform::Pixel(y * 255 / 4000) << 8 |
                          platform::Pixel(((x * y) >> 6) & 0xFF);
    platform::Save_Picture(photo, {}, platform::From_Utf8(path), "jpeg");
  }
  ~Photo_File() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

const std::string& Photo_Path() {
  static const Photo_File photo;
  return photo.path;
}

// The saver form without its load handler, which would enter the storm loop.
struct Quiet_Saver : vortan::Vortan_S {
  void Form_Load() override {}
};

struct Stage {
  platform::fake::Fake_Backend fake;
  std::unique_ptr<Quiet_Saver> saver;
  Stage() {
    fake.screen_width = 1920, fake.screen_height = 1080;
    fake.recording = false;
    platform::Install_Backend(&fake);
    platform::Reset_Session();
    saver = std::make_unique<Quiet_Saver>();
    saver->Move_Twips(0, 0, 1920 * 15, 1080 * 15);
    saver->Scr_Width = 1920, saver->Scr_Height = 1080;
    saver->Display.Move(0, 0, 1920, 1080);
    saver->Master.Move(0, 0, 1920, 1080);
  }
};

void Next_Picture_24MP_Jpeg(benchmark::State& state) {
  const std::string& photo = Photo_Path();
  Stage stage;
  auto& B = vortan::Vortan_B;
  B.File_Count = 1;
  B.File_List.ReDim(1);
  B.Play_Order.ReDim(1);
  B.File_List(1) = platform::From_Utf8(photo);
  B.Play_Order(1) = 1;
  B.Pic_Size = int16_t(state.range(0));
  for (auto _ : state) {
    stage.saver->Pic_Index = 0;
    stage.saver->Next_Picture();
    benchmark::DoNotOptimize(stage.saver->Master.Backing().At(960, 540));
  }
  state.SetLabel(state.range(0) ? "fitted" : "own size");
}
BENCHMARK(Next_Picture_24MP_Jpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Render_Sweep runs its 629 angles back to back; the counter gives one angle's share.
void Reveal_Angle_1080p(benchmark::State& state) {
  Stage stage;
  platform::Fill_Rect(stage.saver->Master.hDC(), {0, 0, 1920, 1080}, 0x336699);
  stage.saver->Show();
  stage.saver->Display.Set_Auto_Redraw(false);
  for (auto _ : state) stage.saver->Render_Sweep();
  state.counters["per_angle"] = benchmark::Counter(
      629, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Reveal_Angle_1080p)->Unit(benchmark::kMillisecond);

}  // namespace
