// The picture loader of the forms runtime: .bmp, .gif (its first frame), .jpg and .wmf
// pictures, and PNG, the format of the program's own artwork, all recognised by content.
// What cannot be read as a picture raises a run-time error; so does one beyond the limits.
#pragma once
#include <cstddef>
#include <vector>
#include "surface.h"
#include "text.h"

namespace platform {

// The largest picture the loader takes: 64 megapixels (a 48-megapixel camera's photo fits;
// a decoder's working set for one stays near a gigabyte), no side above 32767 pixels.
constexpr long long Max_Picture_Pixels = 64ll * 1024 * 1024;
constexpr int Max_Picture_Side = 32767;
// A user's picture gets this much of the processor's time to decode before it counts as
// broken: the decoder's own work, however busy the machine is with other work. The saver
// stands still meanwhile.
constexpr int Picture_Decode_Seconds = 5;
// However little processor time it takes, a decode ends after this long: a decoder stuck
// waiting uses none. Generous, so that a good picture still decodes on a loaded machine.
constexpr int Picture_Wait_Seconds = 30;

// Loads a picture file. Only regular files are opened; a pipe, a device or a folder is not
// a picture. The file is decoded in a separate process, so a damaged or hostile file costs
// a failed load and nothing else.
// Err_File_Not_Found, Err_Permission_Denied, Err_Bad_File_Name, Err_Invalid_Picture.
Picture Load_Picture(Text_View path);
// The program's built-in artwork, decoded in this process.
Picture Load_Picture_Bytes(const unsigned char* bytes, size_t size);  // Err_Invalid_Picture
// `sharp` is a piece of the artwork, `picture`, drawn at twice the width and height; it lives
// as long as `picture`. A display that shows a form at twice its size draws it instead.
void Set_Sharp_Version(const Picture& picture, Picture sharp);

// Writes an image file ("png" or "jpeg"), for the tools that draw the program's artwork.
// `alpha` is empty or holds one byte a pixel, 0 transparent to 255 opaque (PNG only).
bool Save_Picture(const Surface& surface, const std::vector<unsigned char>& alpha,
                  Text_View path, const char* format);

}  // namespace platform
