// Compute cost of the storm: one pass of 100 block copies on a 1920 x 1080 screen.
#include <benchmark/benchmark.h>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/fake/display/backend.h"
#include "saver/vortan_s.h"
#include "startup/vortan_b.h"

namespace {

void Storm_Pass_1080p(benchmark::State& state) {
  platform::fake::Fake_Backend fake;
  fake.screen_width = 1920, fake.screen_height = 1080;
  fake.desktop = platform::fake::Test_Desktop(1920, 1080);
  fake.recording = false;
  platform::Install_Backend(&fake);
  platform::Reset_Session();
  vortan::Vortan_B.Twirl_Rate = 200;
  vortan::Vortan_S saver;
  saver.Scr_Width = 1920, saver.Scr_Height = 1080;
  saver.New_Block_Size();
  saver.Eye_To_Start();
  saver.Sway_Step = 5;
  saver.North_Step = 0.0f;  // keep the eye low: every pass a full one
  for (auto _ : state) {
    benchmark::DoNotOptimize(saver.Storm_Pass());
    fake.log.clear();
    // A new storm every so often, so block sizes of all kinds are measured.
    if (state.iterations() % 64 == 0) saver.New_Block_Size(), saver.Eye_To_Start();
  }
  state.SetLabel("100 blocks");
}
BENCHMARK(Storm_Pass_1080p)->Unit(benchmark::kMicrosecond);

}  // namespace

