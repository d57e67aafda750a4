// Window messages as the program's input: keys, buttons and moves, a close, the end of the
// host pane, queued for the forms at the next pump.
#pragma once
#include "native_window.h"
#include "platform/common/input_queue.h"
#include <optional>

namespace platform::win32_display {

// Queues the input a message to the window carries. Answers the window procedure's result
// when that is all the message asks; nothing when it is no input, or when the system is to
// have it as well (Alt and the keys of a dialog's system menu).
std::optional<LRESULT> Queue_Input(Input_Queue& input, Native_Window& window, UINT message, WPARAM wparam,
                                   LPARAM lparam);

// The thread's waiting messages sent to their windows' procedures.
void Dispatch_Messages();
// Returns once a message waits or the time has passed.
void Wait_For_Messages(DWORD timeout_ms);

}  // namespace platform::win32_display
