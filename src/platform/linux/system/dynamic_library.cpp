// Opening the libraries of the optional services, once and for the life of the program.
#include "dynamic_library.h"
#include <dlfcn.h>

namespace platform::linux_system {

// Never closed: the tables keep addresses in it, and closing sound or decoder libraries at
// exit only races their own threads.
Dynamic_Library::Dynamic_Library(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {}

void* Dynamic_Library::Address_Of(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

}  // namespace platform::linux_system
