// The catalogue of a full folder: listing and sorting 32 767 pictures, sorting alone, and
// a random showing order of that many.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>
#include "catalogue/catalogue.h"
#include "platform/backend.h"
#include "platform/common/session.h"
#include "platform/fake/fake_backend.h"
#include "startup/vortan_b.h"

namespace {

using namespace vortan;

constexpr int Most_Files = 32767;

// A folder with the most pictures a catalogue holds, created in a shuffled order and
// spread over the four kinds, plus some files of other kinds to pass over.
class Full_Folder {
 public:
  Full_Folder() {
    std::string pattern = std::filesystem::temp_directory_path() / "vortan_bench_XXXXXX";
    path_ = mkdtemp(pattern.data());
    std::vector<int> numbers(Most_Files + 2000);
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = int(i);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    const char* kinds[] = {"jpg", "bmp", "GIF", "wmf"};
    for (int n : numbers) {
      char name[64];
      if (n < Most_Files) std::snprintf(name, sizeof name, "/Photo %05d.%s", n, kinds[n % 4]);
      else std::snprintf(name, sizeof name, "/notes %05d.txt", n);
      std::ofstream(path_ + name) << 'x';
    }
  }
  ~Full_Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  platform::Text Text() const { return platform::From_Utf8(path_); }

 private:
  std::string path_;
};

const Full_Folder& Folder() {
  static Full_Folder folder;
  return folder;
}

struct Program {
  Program() {
    platform::Install_Backend(&fake);
    platform::Reset_Session();
    Vortan_B = Vortan_B_Module();
    for (auto& kind : Vortan_B.Pic_Kind) kind = 1;
  }
  platform::fake::Fake_Backend fake;
};

void BM_List_And_Sort_Full_Folder(benchmark::State& state) {
  Program program;
  platform::Text folder = Folder().Text();
  for (auto _ : state) {
    Make_FileList(folder);
    benchmark::DoNotOptimize(Vortan_B.File_Count);
  }
  state.counters["files"] = Vortan_B.File_Count;
}
BENCHMARK(BM_List_And_Sort_Full_Folder)->Unit(benchmark::kMillisecond);

void BM_Sort_Full_Catalogue(benchmark::State& state) {
  Program program;
  std::vector<platform::Text> shuffled;
  for (int i = 0; i < Most_Files; ++i) shuffled.push_back(platform::From_Utf8("/home/user/Pictures/Photo " + std::to_string(i) + ".jpg"));
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
  Vortan_B.File_Count = Most_Files;
  Vortan_B.File_List.ReDim(Most_Files);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < Most_Files; ++i) Vortan_B.File_List(i + 1) = shuffled[size_t(i)];
    state.ResumeTiming();
    Sort_FileList();
  }
}
BENCHMARK(BM_Sort_Full_Catalogue)->Unit(benchmark::kMillisecond);

void BM_Random_Order_Full_Catalogue(benchmark::State& state) {
  Program program;
  Vortan_B.Pic_Change = 1;
  Vortan_B.File_Count = Most_Files;
  Vortan_B.Play_Order.ReDim(Most_Files);
  for (auto _ : state) {
    Make_Order();
    benchmark::DoNotOptimize(Vortan_B.Play_Order(1));
  }
}
BENCHMARK(BM_Random_Order_Full_Catalogue)->Unit(benchmark::kMillisecond);

}  // namespace
