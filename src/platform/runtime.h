// What the forms runtime tells about the program and the screen.
#pragma once
#include "text.h"

namespace platform {

Text Command_Line();  // the arguments without the program's name, as one text
Text App_Path();      // the program's folder, without a trailing separator

// The folder of the program's own settings file, without a trailing separator: the program's
// folder unless the program's entry has chosen another (the Linux program may keep it per user).
Text Settings_Folder();
void Set_Settings_Folder(Text folder);  // "": the program's folder again

struct Screen_Metrics {
  double width_twips, height_twips, twips_per_pixel_x, twips_per_pixel_y;
};
Screen_Metrics Screen();

}  // namespace platform
