// The bytes of one file the build embeds in the program (see cmake/embed.cmake).
#pragma once
#include <cstddef>

namespace vortan::resources {

struct Embedded {
  const unsigned char* data;
  std::size_t size;
};

}  // namespace vortan::resources
