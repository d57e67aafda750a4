// The built-in artwork, decoded from the bytes the build embeds.
#include "resources.h"
#include "embedded.h"
#include "platform/pictures.h"

namespace vortan {
namespace resources {
extern const Embedded preview_still_jpg;
}  // namespace resources

platform::Picture Preview_Still() {
  return platform::Load_Picture_Bytes(resources::preview_still_jpg.data, resources::preview_still_jpg.size);
}

}  // namespace vortan
