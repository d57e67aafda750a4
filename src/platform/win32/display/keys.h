// The keys and mouse buttons of window messages as the program's handlers know them: the
// key codes are the system's own; the buttons and the shift state are the runtime's values.
#pragma once
#include <cstdint>

namespace platform::win32_display {

int Shift_State();                 // the shift keys held now
int Buttons_Of(uintptr_t flags);   // a mouse message's MK_ flags
int Button_Of(unsigned message);   // the button of a press or release message

}  // namespace platform::win32_display
