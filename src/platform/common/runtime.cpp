// Runtime facts, read from the backend.
#include "../runtime.h"
#include "platform/port/backend.h"

namespace platform {

Text Command_Line() { return Current_Backend().Command_Line(); }
Text App_Path() { return Current_Backend().App_Path(); }

Screen_Metrics Screen() {
  Backend& backend = Current_Backend();
  double tpp = backend.Twips_Per_Pixel();
  return {backend.Screen_Width() * tpp, backend.Screen_Height() * tpp, tpp, tpp};
}

}  // namespace platform
