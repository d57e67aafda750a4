// The picture loader of the forms runtime: .bmp, .gif, .jpg and .wmf files, recognised by
// their content. A file that cannot be read as a picture raises a run-time error.
#pragma once
#include <cstddef>
#include "surface.h"
#include "text.h"

namespace platform {

Picture Load_Picture(Text_View path);                          // Err_File_Not_Found, Err_Invalid_Picture
Picture Load_Picture_Bytes(const unsigned char* bytes, size_t size);  // Err_Invalid_Picture

}  // namespace platform
