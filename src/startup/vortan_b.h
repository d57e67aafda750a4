// The module Vortan_B: the program's shared state, its entry point Main, and the two small
// platform procedures the saver's end uses.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include "platform/arrays.h"
#include "platform/text.h"

namespace vortan {

using platform::Text;

struct Vortan_B_Module {
  // Settings.
  int16_t Pic_Change = 0;
  int16_t Pic_Size = 0;
  int16_t Pic_Kind[4] = {0, 0, 0, 0};
  Text Pic_Folder;
  int16_t North_Speed = 0;
  // Catalogue.
  int16_t File_Count = 0;
  platform::Vb_Array<Text> File_List;
  platform::Vb_Array<int16_t> Play_Order;
  int16_t File_Attr = 0;
  // Saver and dialog.
  int16_t Twirl_Rate = 0;
  std::optional<int32_t> Cursor_Count;  // a variant slot: empty until ShowCursor has answered
  int16_t Zoom_X = 0, Zoom_Y = 0;
};
extern Vortan_B_Module Vortan_B;

constexpr int16_t True = -1, False = 0;

class Vortan_S;
class Vortan_R;

// The forms of the program. They outlive Main: the saver and the preview run on after it.
struct Program_Forms {
  Program_Forms();
  ~Program_Forms();
  std::unique_ptr<Vortan_S> saver;
  std::unique_ptr<Vortan_R> preview;
};

void Main(Program_Forms& forms);
int16_t Is_WinNT();
void Saver_Stopped(int16_t stopped);

// The role's mode letter (2nd character, upper-cased) and the handle text from the 4th.
Text Mode_Letter(const Text& command_line);
double Handle_Number(const Text& command_line);

}  // namespace vortan
