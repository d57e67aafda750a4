// Zeroed pages from an anonymous private mapping.
#include <sys/mman.h>
#include "platform/port/system_pages.h"

namespace platform::system_pages {

void* Allocate_Zeroed(size_t bytes) {
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void Free(void* memory, size_t bytes) { munmap(memory, bytes); }

}  // namespace platform::system_pages
