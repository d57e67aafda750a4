// The Windows picture loader's decoder process: the program starts itself to decode a
// user's picture, so that a decoder that crashes, hangs or swells costs only a failed load.
// No Windows type appears here.
#pragma once
#include "platform/pictures.h"

namespace platform::win32_pictures {

// Decodes the open picture file (a HANDLE, read from its start) in this process.
// `pixels_per_inch` sizes metafiles. Nothing when it is not a picture within the limits.
Picture Decode_File(void* file, double pixels_per_inch);  // pictures.cpp

// The same in a decoder process of this program, with bounded memory and time; the
// decoder dies with the program. Nothing when it fails in any way.
Picture Decode_In_Child(void* file, double pixels_per_inch);

// Whether this process was started as a decoder. The program's entry asks before anything
// else, so the decoder's command line never reaches the program's own roles.
bool Started_As_Decoder();
// A decoder's whole run: the picture file is its standard input, the picture goes to its
// standard output. Answers the process's exit code.
int Run_As_Decoder();

}  // namespace platform::win32_pictures
