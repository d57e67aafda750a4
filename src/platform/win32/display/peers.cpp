// The Win32 side of the forms' native controls, as the layer's Control_Peers: the state they
// share, and the calls of the layer and the form windows handed on to the files per concern.
#include "peers_state.h"

namespace platform::win32_display {

// Holds the state behind the forms' native controls and routes calls and window messages to the
// right control. Create_Peers fills the table of peers, Control_Changed and Set_Dpi push changes
// through Sync, and Handle_Message goes the other way, from a child window to its control. Forget
// reads each control's owner, so it has to run while the controls in the table still exist.
POINT Client_Origin(const Form& form, ::HWND window) {
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  // WS_CAPTION is two bits, and a mere border sets one of them; only both together mean a title
  // bar.
  if ((style & WS_CAPTION) == WS_CAPTION) return {0, 0};
  return {form.Client_Left(), form.Client_Top()};
}

// Frees the brushes and cursors the tables own; the windows are not destroyed here.
Win32_Peers::State::~State() {
  for (auto& [control, peer] : peers)
    if (peer.brush) DeleteObject(peer.brush);
  for (auto& [form, cursor] : cursors)
    if (cursor) DestroyCursor(cursor);
}

// Tries the window itself, then its parents one by one; null when the chain holds no peer, or for
// a null window.
Control* Win32_Peers::State::Control_Of(::HWND window) {
  // A combo box's edit field reports for the combo box.
  for (::HWND at = window; at; at = GetParent(at))
    for (auto& [control, peer] : peers)
      if (peer.window == at) return control;
  return nullptr;
}

// A form without an entry is at 96, which is why Set_Dpi erases the entry for 96 instead of
// storing it.
Display_Scale Win32_Peers::State::Scale_Of(const Form& form) const {
  auto found = dpis.find(&form);
  return {found == dpis.end() ? 96 : found->second};
}

Win32_Peers::Win32_Peers(Input_Queue& input) : state_(std::make_unique<State>(input)) {
  State::Register_Label_Class();
}

Win32_Peers::~Win32_Peers() = default;

void Win32_Peers::Create_Peers(Form& form, void* window) {
  ::HWND parent = static_cast<::HWND>(window);
  state_->windows[&form] = parent;
  // The form window's own drawing must leave its controls alone.
  SetWindowLongPtrW(parent, GWL_STYLE, GetWindowLongPtrW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
  // Controls that already have a peer are skipped, so a repeated call makes only the new ones.
  for (Control* control : form.Controls())
    if (control->Is_Native() && !state_->peers.count(control)) state_->Make_Peer(*control, parent);
}

void Win32_Peers::Set_Dpi(Form& form, int dpi) {
  if (dpi == 96) state_->dpis.erase(&form);
  else state_->dpis[&form] = dpi;
  // The new figure is stored by now, so Scale_Of already answers with it during the sync.
  for (auto& [control, peer] : state_->peers)
    if (&control->Owner() == &form) state_->Sync(*control, peer, Peer_Geometry | Peer_Look | Peer_Value);
}

void Win32_Peers::Forget(Form& form) {
  auto& peers = state_->peers;
  for (auto it = peers.begin(); it != peers.end();) {
    if (&it->first->Owner() != &form) {
      ++it;
      continue;
    }
    if (it->second.brush) DeleteObject(it->second.brush);
    SetWindowLongPtrW(it->second.window, GWLP_USERDATA, 0);  // a label no longer paints
    // Going on from erase's result keeps the loop valid, as the erased iterator no longer is.
    it = peers.erase(it);
  }
  state_->input.Forget_Changes(form);
  if (auto cursor = state_->cursors.find(&form); cursor != state_->cursors.end()) {
    if (cursor->second) DestroyCursor(cursor->second);
    state_->cursors.erase(cursor);
  }
  state_->windows.erase(&form);
  state_->dpis.erase(&form);
}

// A control without a peer is passed over, as before Create_Peers or after Forget.
void Win32_Peers::Control_Changed(Control& control, int what) {
  auto found = state_->peers.find(&control);
  if (found != state_->peers.end()) state_->Sync(control, found->second, what);
}

bool Win32_Peers::Measure_Text(const Font& font, Text_View text, int& width, int& height) {
  // No dpi is passed, so the size is for 96 dpi, whatever scale a form is shown at.
  return state_->fonts.Measure(font, text, width, height);
}

void Win32_Peers::Refresh_Labels() { state_->Refresh_Labels(); }

// The result is set only along with true; on false the message is still the caller's to handle.
bool Win32_Peers::Handle_Message(void* window, unsigned message, uintptr_t wparam, intptr_t lparam,
                                 intptr_t& result) {
  ::HWND form_window = static_cast<::HWND>(window);
  switch (message) {
    case WM_COMMAND:
      // A zero lparam means a menu or accelerator, not a control.
      if (!lparam || !state_->Command(::HWND(lparam), HIWORD(wparam))) return false;
      result = 0;
      return true;
    case WM_HSCROLL:
      // Zero here means the window's own scroll bar.
      if (!lparam || !state_->Scroll(::HWND(lparam), LOWORD(wparam))) return false;
      result = 0;
      return true;
    case WM_CTLCOLORLISTBOX: {
      Control* control = state_->Control_Of(::HWND(lparam));
      auto* list = dynamic_cast<List_Box*>(control);
      // The cast also fails for a null control, and must come first: indexing peers with an
      // unknown key would add an entry.
      if (!list || !state_->peers[control].brush) return false;
      SetBkColor(::HDC(wparam), COLORREF(list->Back_Colour()));
      // The system does not delete a brush returned here, so the peer goes on owning it.
      result = intptr_t(state_->peers[control].brush);
      return true;
    }
    case WM_SETCURSOR: {
      HCURSOR cursor = state_->Pointer_For(form_window, ::HWND(wparam), LOWORD(lparam));
      if (!cursor) return false;
      SetCursor(cursor);
      result = TRUE;
      return true;
    }
  }
  return false;
}

void Win32_Peers::Set_Screen_Pointer(int pointer) {
  state_->wait_pointer = pointer == Pointer_Hourglass;
  // The pointer changes now, not at the next move of the mouse.
  POINT at;
  if (!GetCursorPos(&at)) return;
  ::HWND under = WindowFromPoint(at);
  // Another thread's window is sent nothing, as SendMessage would wait for that thread. The
  // hourglass is set directly; any other pointer is left to that window.
  if (!under || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) {
    if (state_->wait_pointer) SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  // WM_SETCURSOR carries the hit code in its low word, so the window is asked for that first.
  LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(under, WM_SETCURSOR, WPARAM(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

}  // namespace platform::win32_display
