// The key map of the Qt backend's windows.
#include "keys.h"
#include <map>
#include "platform/forms.h"

namespace platform::x11_display {

// Packs the modifiers into one number, a bit each, so that combinations stay distinct: Shift with
// Alt gives 1 | 4 = 5. Modifiers other than these three are dropped.
int Shift_State(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// Qt reports NoButton for a mouse move, even during a drag, so the moves the windows queue carry 0
// here, as do buttons beyond these three.
int Button_Of(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return Left_Button;
    case Qt::RightButton: return Right_Button;
    case Qt::MiddleButton: return Middle_Button;
    default: return 0;
  }
}

// The key codes the program's handlers know, from Qt's keys.
int Key_Code_Of(const QKeyEvent& event) {
  int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  // Relies on Qt numbering the function keys in one run: F5 gives 112 + 4 = 116, F24 gives 135.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
  // Built once, on the first call that gets past the ranges above; both Enter keys share 13.
  static const std::map<int, int> codes = {
      {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},     {Qt::Key_Return, 13},  {Qt::Key_Enter, 13},
      {Qt::Key_Shift, 16},    {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},     {Qt::Key_Pause, 19},
      {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33},  {Qt::Key_PageDown, 34},
      {Qt::Key_End, 35},      {Qt::Key_Home, 36},   {Qt::Key_Left, 37},    {Qt::Key_Up, 38},
      {Qt::Key_Right, 39},    {Qt::Key_Down, 40},   {Qt::Key_Insert, 45},  {Qt::Key_Delete, 46},
      {Qt::Key_Meta, 91},     {Qt::Key_Super_L, 91}, {Qt::Key_Super_R, 92}, {Qt::Key_Menu, 93}};
  auto it = codes.find(key);
  return it != codes.end() ? it->second : 255;  // a key the program has no name for
}

}  // namespace platform::x11_display
