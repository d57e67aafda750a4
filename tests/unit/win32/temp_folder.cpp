// The Windows side of the test folders: a folder of a random name, the file system's own
// attributes, no named pipes, and no superuser to give up.
#include <windows.h>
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

bool Set_Dos_Attributes(const std::string& path, const std::string& blob) {
  // The attributes a listing tells apart; "normal" is no attribute at all.
  constexpr DWORD Told_Apart = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_ARCHIVE;
  DWORD wanted = DWORD(std::stoul(blob, nullptr, 16)) & Told_Apart;
  std::wstring wide = Temp_Folder::Native(path).wstring();
  if (!SetFileAttributesW(wide.c_str(), wanted ? wanted : FILE_ATTRIBUTE_NORMAL)) return false;
  DWORD held = GetFileAttributesW(wide.c_str());
  return held != INVALID_FILE_ATTRIBUTES && (held & Told_Apart) == wanted;
}
const bool Dos_Attributes_Apart_From_Mode = false;
bool Make_Fifo(const std::string&) { return false; }
int Run_Unprivileged(const std::function<int()>& body) { return body(); }

}  // namespace vortan::testing
