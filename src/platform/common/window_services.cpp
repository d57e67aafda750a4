// Device contexts of the screen and of windows, the pointer counter, and the window calls.
#include "platform/window_services.h"
#include <algorithm>
#include "platform/port/backend.h"
#include "session.h"

namespace platform {
namespace {

// Answers window calls from three places: the program's own forms, looked up by handle with
// Form_Of, the session's state, and the backend for whatever needs the real display. Calls that
// change a window work on the program's forms only and return 0 for other handles, while finding a
// window and asking its rectangle can reach foreign ones. A context from GetDC belongs to the
// session, and one made for a window lives until ReleaseDC is called with it.
constexpr HWND Desktop_Handle = 0x7FFF0001;  // stands for the desktop; never a real window

std::string Handle_Text(HWND window) { return std::to_string(static_cast<long long>(window)); }

}  // namespace

HWND GetDesktopWindow() {
  Record_Call([] { return std::string("GetDesktopWindow"); });
  return Desktop_Handle;
}

HDC GetDC(HWND window) {
  Record_Call([&] { return "GetDC " + (window == Desktop_Handle ? std::string("desktop") : Handle_Text(window)); });
  Session& session = Current_Session();
  // Handle 0 and the desktop share the session's single screen context, so a setting such as its
  // stretch mode carries over from one caller to the next.
  if (window == 0 || window == Desktop_Handle) {
    Screen_Surface();
    return &session.screen_dc;
  }
  Form* form = Form_Of(window);
  if (!form) return nullptr;
  // Every call makes a fresh context, even for the same window. Holding it by unique_ptr keeps its
  // address valid when the vector grows.
  session.window_dcs.push_back(std::make_unique<Device_Context>(form->Window_Dc()));
  return session.window_dcs.back().get();
}

int ReleaseDC(HWND window, HDC dc) {
  Record_Call([&] { return "ReleaseDC " + (window == Desktop_Handle ? std::string("desktop") : Handle_Text(window)); });
  Session& session = Current_Session();
  // The screen context is part of the session and must not be erased, so releasing it does
  // nothing.
  if (dc == &session.screen_dc) return 1;
  // The context is found by its pointer alone; window serves only the record. A second release
  // finds nothing and returns 0.
  auto it = std::find_if(session.window_dcs.begin(), session.window_dcs.end(),
                         [&](const auto& owned) { return owned.get() == dc; });
  if (it == session.window_dcs.end()) return 0;
  session.window_dcs.erase(it);
  return 1;
}

int ShowCursor(bool show) {
  Session& session = Current_Session();
  bool was_hidden = session.cursor_counter < 0;
  session.cursor_counter += show ? 1 : -1;
  Record_Call([&] { return "ShowCursor " + std::string(show ? "TRUE" : "FALSE") + " -> " +
                           std::to_string(session.cursor_counter); });
  bool hidden = session.cursor_counter < 0;
  // The backend hears only of crossings between 0 and -1. Going from 0 to -1 hides the pointer, -2
  // changes nothing more, and it takes two shows to get back to 0 and reveal it.
  if (hidden != was_hidden) Current_Backend().Set_Pointer_Hidden(hidden);
  return session.cursor_counter;
}

int SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, unsigned flags) {
  Record_Call([&] {
    return "SetWindowPos " + Handle_Text(window) + " after " + Handle_Text(insert_after) + " " +
           std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(cx) + "," +
           std::to_string(cy) + " flags " + std::to_string(flags);
  });
  Form* form = Form_Of(window);
  if (!form) return 0;
  // Only the topmost request is carried out; position, size and flags are recorded and otherwise
  // ignored.
  if (insert_after == HWND_TOPMOST) Current_Backend().Set_Topmost(*form);
  return 1;
}

// The area and erase flag only reach the record, since matching forms are invalidated whole. A
// zero window means every loaded form, and the answer is 1 even if none matched.
int InvalidateRect(HWND window, const Rect* area, bool erase) {
  Record_Call([&] { return "InvalidateRect " + Handle_Text(window) + (area ? " area" : " null") +
                           (erase ? " erase" : " noerase"); });
  // Every window of ours repaints from its backing image; other programs' windows are
  // repainted by the display server once ours goes away.
  for (Form* form : Current_Session().loaded_forms)
    if (!window || form->Handle_If_Made() == window) form->Invalidate_All();
  return 1;
}

HWND FindWindowA(const char16_t* class_name, Text_View title) {
  (void)class_name;
  Record_Call([&] { return "FindWindowA " + To_Utf8(title); });
  return Current_Backend().Find_Window(title);
}

int GetWindowRect(HWND window, Rect& rect) {
  Record_Call([&] { return "GetWindowRect " + Handle_Text(window); });
  // A form of the program answers from its own screen area; the backend is asked only about other
  // windows.
  if (Form* form = Form_Of(window)) {
    rect = form->Screen_Area();
    return 1;
  }
  return Current_Backend().Window_Rect(window, rect) ? 1 : 0;
}

int32_t GetWindowLongA(HWND window, int index) {
  Record_Call([&] { return "GetWindowLongA " + Handle_Text(window) + " " + std::to_string(index); });
  auto& styles = Current_Session().styles;
  auto it = styles.find(window);
  // Looking up with find keeps a mere query from adding an entry; a window without a stored style
  // reads as 0.
  return index == GWL_STYLE && it != styles.end() ? it->second : 0;
}

int32_t SetWindowLongA(HWND window, int index, int32_t value) {
  Record_Call([&] { return "SetWindowLongA " + Handle_Text(window) + " " + std::to_string(index) +
                           " " + std::to_string(value); });
  if (index != GWL_STYLE || !Form_Of(window)) return 0;
  // A window seen for the first time gets an entry of 0 here, so its first change returns 0, the
  // same answer as a refusal.
  int32_t& style = Current_Session().styles[window];
  int32_t previous = style;
  style = value;
  return previous;
}

HWND SetParent(HWND child, HWND parent) {
  Record_Call([&] { return "SetParent " + Handle_Text(child) + " " + Handle_Text(parent); });
  Form* form = Form_Of(child);
  if (!form) return 0;
  // A child style asks for the form to live inside the other window.
  if (!Current_Backend().Embed(*form, parent)) return 0;
  // The form is told only after the backend has embedded it, so a refusal leaves its state
  // unchanged.
  form->Embed_In_Foreign_Window();
  // The desktop stands as the previous parent, which also keeps success distinct from the 0 of a
  // failure.
  return Desktop_Handle;
}

HWND GetWindow(HWND window, unsigned command) {
  Record_Call([&] { return "GetWindow " + Handle_Text(window) + " " + std::to_string(command); });
  return 0;  // our forms have no owner windows
}

int PostMessageA(HWND window, unsigned message, intptr_t wparam, intptr_t lparam) {
  Record_Call([&] { return "PostMessageA " + Handle_Text(window) + " " + std::to_string(message) +
                           " " + std::to_string(wparam) + " " + std::to_string(lparam); });
  if (!Form_Of(window)) return 0;
  // A close is only queued here, not carried out. Other messages are dropped, though the call
  // still returns 1.
  if (message == WM_CLOSE) Current_Session().posted_closes.push_back(window);
  return 1;
}

}  // namespace platform
