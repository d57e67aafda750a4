// The built-in artwork, decoded from the bytes the build embeds.
#include "resources.h"
#include <cstddef>
#include "../platform/pictures.h"

namespace vortan {
namespace resources {
extern const unsigned char preview_still_jpg[];
extern const std::size_t preview_still_jpg_size;
}  // namespace resources

platform::Picture Preview_Still() {
  return platform::Load_Picture_Bytes(resources::preview_still_jpg, resources::preview_still_jpg_size);
}

}  // namespace vortan
