// What the forms runtime tells about the program and the screen.
#pragma once
#include "text.h"

namespace platform {

Text Command_Line();  // the arguments without the program's name, as one text
Text App_Path();      // the program's folder, without a trailing separator

struct Screen_Metrics {
  double width_twips, height_twips, twips_per_pixel_x, twips_per_pixel_y;
};
Screen_Metrics Screen();

}  // namespace platform
