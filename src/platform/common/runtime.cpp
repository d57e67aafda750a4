// Runtime facts, read from the backend, and the settings folder that the program's entry chose.
#include "platform/runtime.h"
#include "platform/port/backend.h"

namespace platform {

Text Command_Line() { return Current_Backend().Command_Line(); }
Text App_Path() { return Current_Backend().App_Path(); }

namespace {
Text& Chosen_Settings_Folder() {
  static Text folder;
  return folder;
}
}  // namespace

Text Settings_Folder() { return Chosen_Settings_Folder().empty() ? App_Path() : Chosen_Settings_Folder(); }
void Set_Settings_Folder(Text folder) { Chosen_Settings_Folder() = std::move(folder); }

Screen_Metrics Screen() {
  Backend& backend = Current_Backend();
  double tpp = backend.Twips_Per_Pixel();
  return {backend.Screen_Width() * tpp, backend.Screen_Height() * tpp, tpp, tpp};
}

}  // namespace platform
