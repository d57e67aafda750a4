// The settings file padded to 50 MB with blank lines: starting (every key read) and saving
// (every key written), with the memory the start needs over what the process held before.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/fake/display/backend.h"
#include "settings/settings.h"
#include "startup/vortan_b.h"
#include "music/sound_02.h"

namespace {

using namespace vortan;

constexpr size_t Padding_Bytes = 50u << 20;

// A program folder whose Vortan.ini is 50 MB of blank lines before the section.
class Padded_Program {
 public:
  Padded_Program() {
    std::string pattern = std::filesystem::temp_directory_path() / "vortan_bench_XXXXXX";
    folder_ = mkdtemp(pattern.data());
    std::ofstream file(Ini(), std::ios::binary);
    std::string lines;
    for (size_t i = 0; i < Padding_Bytes / 2; ++i) lines += "\r\n";
    file << lines << "[Section]\r\n\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3= 40\r\n";
    platform::Install_Backend(&fake_);
    platform::Reset_Session();
    fake_.app_path = platform::From_Utf8(folder_);
  }
  ~Padded_Program() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Ini() const { return folder_ + "/Vortan.ini"; }
  // Any change of the file makes the next run of reads read it again.
  void Touch() const { chmod(Ini().c_str(), 0644); }

 private:
  std::string folder_;
  platform::fake::Fake_Backend fake_;
};

long Status_Kb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return 0;
}

void BM_Load_Settings_50MB_Padded_File(benchmark::State& state) {
  Padded_Program program;
  double peak_mb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program.Touch();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
    long before = Status_Kb("VmRSS:");
    state.ResumeTiming();
    Vortan_B = Vortan_B_Module();
    Load_Settings();
    benchmark::DoNotOptimize(Vortan_B.North_Speed);
    state.PauseTiming();
    peak_mb = std::max(peak_mb, (Status_Kb("VmHWM:") - before) / 1024.0);
    state.ResumeTiming();
  }
  if (Vortan_B.North_Speed != 40) state.SkipWithError("the speed did not read");
  state.counters["peak_MB_over_start"] = peak_mb;
}
BENCHMARK(BM_Load_Settings_50MB_Padded_File)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Save_Settings_50MB_Padded_File(benchmark::State& state) {
  Padded_Program program;
  for (auto _ : state) {
    if (!Save_Settings(u"/pictures", u"3", 60)) state.SkipWithError("not saved");
  }
}
BENCHMARK(BM_Save_Settings_50MB_Padded_File)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
