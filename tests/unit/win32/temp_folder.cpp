// The Windows side of the test folders: a folder of a random name, no Samba attributes and
// no named pipes in the file system, and no superuser to give up.
#include <random>
#include "support/temp_folder.h"

namespace vortan::testing {

std::string Make_Temp_Folder() {
  std::random_device seed;
  std::mt19937 random(seed());
  for (;;) {
    auto path = std::filesystem::temp_directory_path() / ("vortan_test_" + std::to_string(random()));
    if (std::filesystem::create_directory(path)) return path.string();
  }
}

bool Set_Dos_Attributes(const std::string&, const std::string&) { return false; }
bool Make_Fifo(const std::string&) { return false; }
int Run_Unprivileged(const std::function<int()>& body) { return body(); }

}  // namespace vortan::testing
