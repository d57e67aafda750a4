// Qt's keys, mouse buttons and modifiers as the program's handlers know them: the key codes
// of the Windows keyboard, the runtime's button and shift values.
#pragma once
#include <QKeyEvent>
#include <Qt>

namespace platform::x11_display {

int Shift_State(Qt::KeyboardModifiers modifiers);
int Button_Of(Qt::MouseButton button);
int Key_Code_Of(const QKeyEvent& event);  // 255 for a key the program has no name for

}  // namespace platform::x11_display
