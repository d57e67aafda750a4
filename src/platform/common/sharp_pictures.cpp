// Sharp versions of pictures, found by the picture they stand for; an entry goes with its
// picture, so a later picture at the same address is never taken for it.
#include "sharp_pictures.h"
#include <algorithm>
#include <memory>
#include <vector>

namespace platform {
namespace {

struct Sharp_Entry {
  std::weak_ptr<const Surface> picture;
  Picture sharp;
};

// The module's state.
std::vector<Sharp_Entry>& Entries() {
  static std::vector<Sharp_Entry> entries;
  return entries;
}

}  // namespace

void Set_Sharp_Version(const Picture& picture, Picture sharp) {
  if (!picture || !sharp) return;
  auto& entries = Entries();
  std::erase_if(entries, [](const Sharp_Entry& entry) { return entry.picture.expired(); });
  entries.push_back({picture, std::move(sharp)});
}

Picture Sharp_Version(const Surface* picture) {
  for (const Sharp_Entry& entry : Entries()) {
    Picture known = entry.picture.lock();
    if (known && known.get() == picture) return entry.sharp;
  }
  return nullptr;
}

}  // namespace platform
