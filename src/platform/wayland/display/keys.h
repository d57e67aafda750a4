// The keys, buttons and modifiers of the compositor's input events as the program's handlers
// know them: the key codes of the Windows keyboard, the runtime's button and shift values.
#pragma once
#include <cstdint>

namespace platform::wayland_display {

// The program's key code of an evdev key (Escape 27, the arrows 37 to 40...), 255 for one
// the program has no name for.
int Key_Code_Of(uint32_t evdev_key);
// The mouse button of an evdev button code; 0 for one the program has no name for.
int Button_Of(uint32_t evdev_button);
// The shift state of the modifiers held, as the keyboard's standard keymap numbers them
// (Shift, Control, Alt).
int Shift_State(uint32_t depressed_modifiers);

}  // namespace platform::wayland_display
