// The catalogue of a big folder, before and after one listing served all its passes (5 000
// and 32 767 pictures): the twelve searches it took, the one listing, sorting alone, the
// dialog's entries by a second listing and from the catalogue's, and a random showing order
// of the most pictures a list holds.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "catalogue/catalogue.h"
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/fake/display/backend.h"
#include "startup/vortan_b.h"
#include "support/twelve_listings.h"

namespace {

using namespace vortan;

constexpr int Most_Files = 32767;

// A folder of pictures created in a shuffled order and spread over the four kinds, plus
// some files of other kinds to pass over.
class Picture_Folder {
 public:
  explicit Picture_Folder(int pictures) {
    std::string pattern = std::filesystem::temp_directory_path() / "vortan_bench_XXXXXX";
    path_ = mkdtemp(pattern.data());
    std::vector<int> numbers(size_t(pictures + pictures / 16));
    for (size_t i = 0; i < numbers.size(); ++i) numbers[i] = int(i);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    const char* kinds[] = {"jpg", "bmp", "GIF", "wmf"};
    for (int n : numbers) {
      char name[64];
      if (n < pictures) std::snprintf(name, sizeof name, "/Photo %05d.%s", n, kinds[n % 4]);
      else std::snprintf(name, sizeof name, "/notes %05d.txt", n);
      std::ofstream(path_ + name) << 'x';
    }
  }
  ~Picture_Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  platform::Text Text() const { return platform::From_Utf8(path_); }

 private:
  std::string path_;
};

const Picture_Folder& Folder_Of(int pictures) {
  static std::map<int, std::unique_ptr<Picture_Folder>> folders;
  auto& folder = folders[pictures];
  if (!folder) folder = std::make_unique<Picture_Folder>(pictures);
  return *folder;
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

// Before: a search per pass and kind, an attribute query per name found.
void BM_Catalogue_Twelve_Listings(benchmark::State& state) {
  Program program;
  platform::Text folder = Folder_Of(int(state.range(0))).Text();
  size_t files = 0;
  for (auto _ : state) files = testing::Twelve_Listings(folder, Vortan_B.Pic_Kind).size();
  state.counters["files"] = double(files);
}
BENCHMARK(BM_Catalogue_Twelve_Listings)->Arg(5000)->Arg(Most_Files)->Unit(benchmark::kMillisecond);

// After: the catalogue as it is built now, from one listing.
void BM_Catalogue_One_Listing(benchmark::State& state) {
  Program program;
  platform::Text folder = Folder_Of(int(state.range(0))).Text();
  for (auto _ : state) {
    Make_FileList(folder);
    benchmark::DoNotOptimize(Vortan_B.File_Count);
  }
  state.counters["files"] = Vortan_B.File_Count;
}
BENCHMARK(BM_Catalogue_One_Listing)->Arg(5000)->Arg(Most_Files)->Unit(benchmark::kMillisecond);

// The listing alone, without the passes and the sort.
void BM_Folder_Listing(benchmark::State& state) {
  platform::Text folder = Folder_Of(int(state.range(0))).Text() + platform::Path_Separator;
  std::vector<platform::Text> patterns = {folder + u"*.bmp", folder + u"*.gif", folder + u"*.jpg", folder + u"*.wmf"};
  for (auto _ : state) benchmark::DoNotOptimize(platform::List_Folder(patterns, platform::Attr_Normal).size());
}
BENCHMARK(BM_Folder_Listing)->Arg(Most_Files)->Unit(benchmark::kMillisecond);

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

// The settings dialog's entries for a full catalogue: told by a second listing of the folder,
// as they were, and taken from the names the catalogue's own listing read.
void BM_Dialog_Names_By_A_Second_Listing(benchmark::State& state) {
  Program program;
  Make_FileList(Folder_Of(Most_Files).Text());
  std::vector<platform::Text> paths;
  for (int j = 1; j <= Vortan_B.File_Count; ++j) paths.push_back(Vortan_B.File_List(j));
  for (auto _ : state) benchmark::DoNotOptimize(platform::First_Names(paths, platform::Attr_Normal).size());
}
BENCHMARK(BM_Dialog_Names_By_A_Second_Listing)->Unit(benchmark::kMillisecond);

void BM_Dialog_Names_From_The_Catalogue(benchmark::State& state) {
  Program program;
  Make_FileList(Folder_Of(Most_Files).Text());
  for (auto _ : state) benchmark::DoNotOptimize(Listed_Names().size());
}
BENCHMARK(BM_Dialog_Names_From_The_Catalogue)->Unit(benchmark::kMillisecond);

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
