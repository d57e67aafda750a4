// The catalogue as it was built before one listing served all its passes: a directory search
// per pass and kind, an attribute query per name found. Kept as the reference the catalogue
// is compared against, and as the "before" of the catalogue benchmark.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>
#include "platform/errors.h"
#include "platform/files.h"

namespace vortan::testing {

// The sorted entries of the folder for the kinds whose flag is exactly 1.
inline std::vector<platform::Text> Twelve_Listings(const platform::Text& folder, const int16_t (&kinds)[4]) {
  using namespace platform;
  const char16_t* const patterns[4] = {u"*.bmp", u"*.gif", u"*.jpg", u"*.wmf"};
  constexpr size_t Most_Files = 32767;
  std::vector<Text> list;
  if (folder.empty()) return list;
  for (int16_t attr : {Attr_Normal, Attr_Archive, Attr_Read_Only})
    for (int k = 0; k <= 3; ++k) {
      if (kinds[k] != 1) continue;
      // Any failure ends this pass; a full list is one.
      try {
        Text prefix = folder + Path_Separator;
        Dir_Search search;
        for (Text name = search.First(prefix + patterns[k], attr); !name.empty(); name = search.Next()) {
          if (GetAttr(prefix + name) != attr) continue;
          if (list.size() == Most_Files) break;
          list.push_back(prefix + name);
        }
      } catch (const Run_Time_Error&) {
      }
    }
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace vortan::testing
