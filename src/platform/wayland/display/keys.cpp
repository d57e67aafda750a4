// The key map of the Wayland backend's seats: evdev codes, which every compositor sends
// whatever the keymap, and the modifiers' bits of the standard keymap.
#include "keys.h"
#include <linux/input-event-codes.h>
#include <map>
#include "platform/forms.h"

namespace platform::wayland_display {

// Translates evdev keys, mouse buttons and modifier bits into the program's own values, keeping no
// state between calls beyond two constant key tables. A key is looked up first among the named
// keys, then among letters, digits and function keys, and falls back to 255. The tables are built
// on the first call and only read after that.
int Key_Code_Of(uint32_t key) {
  static const std::map<uint32_t, int> codes = {
      {KEY_BACKSPACE, 8}, {KEY_TAB, 9},       {KEY_ENTER, 13},     {KEY_KPENTER, 13},   {KEY_LEFTSHIFT, 16},
      {KEY_RIGHTSHIFT, 16}, {KEY_LEFTCTRL, 17}, {KEY_RIGHTCTRL, 17}, {KEY_LEFTALT, 18},  {KEY_RIGHTALT, 18},
      {KEY_PAUSE, 19},    {KEY_ESC, 27},      {KEY_SPACE, 32},     {KEY_PAGEUP, 33},    {KEY_PAGEDOWN, 34},
      {KEY_END, 35},      {KEY_HOME, 36},     {KEY_LEFT, 37},      {KEY_UP, 38},        {KEY_RIGHT, 39},
      {KEY_DOWN, 40},     {KEY_INSERT, 45},   {KEY_DELETE, 46},    {KEY_LEFTMETA, 91},  {KEY_RIGHTMETA, 92},
      {KEY_COMPOSE, 93}};
  // evdev numbers follow key positions, not the alphabet (KEY_A is 30, KEY_B is 48), so each key
  // is listed and its place in the list gives the code: KEY_C at index 2 becomes 67.
  static const std::map<uint32_t, int> letters_and_digits = [] {
    std::map<uint32_t, int> map;
    const uint32_t letters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
                                KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    for (int i = 0; i < 26; ++i) map[letters[i]] = 'A' + i;
    const uint32_t digits[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    for (int i = 0; i < 10; ++i) map[digits[i]] = '0' + i;
    const uint32_t functions[] = {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12};
    // F1 to F12 become 112 to 123.
    for (int i = 0; i < 12; ++i) map[functions[i]] = 112 + i;
    return map;
  }();
  if (auto it = codes.find(key); it != codes.end()) return it->second;
  if (auto it = letters_and_digits.find(key); it != letters_and_digits.end()) return it->second;
  return 255;
}

int Button_Of(uint32_t button) {
  switch (button) {
    case BTN_LEFT: return Left_Button;
    case BTN_RIGHT: return Right_Button;
    case BTN_MIDDLE: return Middle_Button;
    default: return 0;
  }
}

int Shift_State(uint32_t depressed) {
  // Bits are moved one by one because Lock, bit 2, lies between Shift and Control and is dropped:
  // 5 (Shift and Control) gives 3, and 10 (Lock and Alt) gives 4.
  return (depressed & 1 ? 1 : 0) | (depressed & 4 ? 2 : 0) | (depressed & 8 ? 4 : 0);
}

}  // namespace platform::wayland_display
