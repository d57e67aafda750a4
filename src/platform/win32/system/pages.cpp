// Zeroed pages reserved and committed by the system's virtual memory.
#include "platform/port/system_pages.h"
#include <windows.h>

namespace platform::system_pages {

void* Allocate_Zeroed(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE); }

void Free(void* memory, size_t) { VirtualFree(memory, 0, MEM_RELEASE); }

}  // namespace platform::system_pages
