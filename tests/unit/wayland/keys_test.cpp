// The compositor's evdev codes as the program's keys: the keys the saver's handlers act on
// (Escape, the arrows that change a CD's track), letters, digits and function keys by their
// Windows codes, the keypad's Enter as Enter, a key without a name as 255; and the modifiers.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include "platform/forms.h"
#include "platform/wayland/display/keys.h"

namespace vortan::testing {
namespace {

using namespace platform::wayland_display;

TEST(WaylandKeys, EvdevCodesAreTheWindowsKeyboardsCodes) {
  struct Case {
    uint32_t evdev;
    int code;
  };
  const Case cases[] = {{KEY_ESC, 27},   {KEY_SPACE, 32}, {KEY_ENTER, 13},   {KEY_KPENTER, 13},
                        {KEY_LEFT, 37},  {KEY_UP, 38},    {KEY_RIGHT, 39},   {KEY_DOWN, 40},
                        {KEY_A, 'A'},    {KEY_Z, 'Z'},    {KEY_M, 'M'},      {KEY_0, '0'},
                        {KEY_9, '9'},    {KEY_F1, 112},   {KEY_F12, 123},    {KEY_RIGHTSHIFT, 16},
                        {KEY_VOLUMEUP, 255}, {0, 255}};
  for (const Case& c : cases) EXPECT_EQ(Key_Code_Of(c.evdev), c.code) << "evdev key " << c.evdev;
}

TEST(WaylandKeys, ButtonsAndModifiers) {
  EXPECT_EQ(Button_Of(BTN_LEFT), platform::Left_Button);
  EXPECT_EQ(Button_Of(BTN_RIGHT), platform::Right_Button);
  EXPECT_EQ(Button_Of(BTN_MIDDLE), platform::Middle_Button);
  EXPECT_EQ(Button_Of(BTN_SIDE), 0);
  // Shift 1, Caps Lock 2 (no shift of the program's), Control 4, Alt 8.
  EXPECT_EQ(Shift_State(0), 0);
  EXPECT_EQ(Shift_State(1), 1);
  EXPECT_EQ(Shift_State(2), 0);
  EXPECT_EQ(Shift_State(4), 2);
  EXPECT_EQ(Shift_State(8), 4);
  EXPECT_EQ(Shift_State(1 | 4 | 8), 7);
}

}  // namespace
}  // namespace vortan::testing
