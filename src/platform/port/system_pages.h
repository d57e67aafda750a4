// Memory straight from the operating system for screen-sized buffers: zeroed pages that cost
// nothing until written, given back whole when freed.
// One implementation per system (see link_seams.h).
#pragma once
#include <cstddef>

namespace platform::system_pages {

void* Allocate_Zeroed(size_t bytes);  // null when the system refuses
void Free(void* memory, size_t bytes);

}  // namespace platform::system_pages
