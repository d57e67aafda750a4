// The child windows of a form's native controls (labels, list boxes, combo boxes, scroll
// bars): made with the form's window, placed at its scale and kept in step with the layer.
#include "peers_state.h"
#include "platform/win32/system/wide_text.h"
#include <algorithm>

namespace platform::win32_display {
namespace {

constexpr int Combo_Drop_Items = 12;

using win32_system::Wide;

// Whether a control and every container around it are visible.
bool Showing(const Control& control) {
  if (!control.Visible()) return false;
  for (const Picture_Box* box = control.Container(); box; box = box->Container())
    if (!box->Visible()) return false;
  return true;
}

}  // namespace

void Win32_Peers::State::Make_Peer(Control& control, ::HWND parent) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
  ::HWND window = nullptr;
  if (dynamic_cast<Label*>(&control)) {
    window = CreateWindowExW(0, Label_Class, L"", child, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  } else if (dynamic_cast<List_Box*>(&control)) {
    window = CreateWindowExW(0, L"LISTBOX", L"",
                             child | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                                 LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
                             0, 0, 0, 0, parent, nullptr, instance, nullptr);
  } else if (dynamic_cast<Combo_Box*>(&control)) {
    window = CreateWindowExW(0, L"COMBOBOX", L"",
                             child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                             0, 0, 0, 0, parent, nullptr, instance, nullptr);
  } else if (dynamic_cast<H_Scroll_Bar*>(&control)) {
    window = CreateWindowExW(0, L"SCROLLBAR", L"", child | WS_TABSTOP | SBS_HORZ, 0, 0, 0, 0, parent,
                             nullptr, instance, nullptr);
  }
  if (!window) return;
  peers[&control].window = window;
  Sync(control, peers[&control], Peer_All);
}

// Laid out in the layout's pixels, then scaled to the form's window.
RECT Win32_Peers::State::Place_Of(Control& control, ::HWND parent) {
  const Form& form = control.Owner();
  POINT origin = Client_Origin(form, parent);
  Rect place = control.Form_Area();
  if (dynamic_cast<List_Box*>(&control)) place = {place.left + 2, place.top + 2, place.right - 2, place.bottom - 2};  // inside the layer's border
  if (dynamic_cast<Combo_Box*>(&control))
    place.bottom += Combo_Drop_Items * std::max(control.Height() - 4, 1);  // the drop-down's room
  Display_Scale scale = Scale_Of(form);
  Rect device = scale.To_Device(place);
  // A caption over the skin may run wider than its box in the face at hand (and a face
  // grows by steps of its own as it scales): it spills past the box rather than lose its
  // last letters.
  if (auto* label = dynamic_cast<Label*>(&control); label && label->Transparent()) {
    int width = 0, height = 0;
    fonts.Measure(label->Get_Font(), label->Caption(), width, height, scale.dpi);
    int extra = std::max(0, width + 1 - device.Width());
    if (label->Alignment() == Align_Centre) device.left -= extra / 2, device.right += extra - extra / 2;
    else if (label->Alignment() == Align_Right) device.left -= extra;
    else device.right += extra;
  }
  return {origin.x + device.left, origin.y + device.top, origin.x + device.right, origin.y + device.bottom};
}

void Win32_Peers::State::Sync(Control& control, Peer& peer, int what) {
  ::HWND window = peer.window, parent = GetParent(window);
  if (what & (Peer_Geometry | Peer_Text | Peer_Look)) {
    RECT place = Place_Of(control, parent);
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (what & Peer_State) {
    ShowWindow(window, Showing(control) ? SW_SHOWNA : SW_HIDE);
    EnableWindow(window, control.Enabled());
  }
  Display_Scale scale = Scale_Of(control.Owner());
  if (auto* text_control = dynamic_cast<Text_Control*>(&control); text_control && (what & Peer_Look))
    SendMessageW(window, WM_SETFONT, WPARAM(Font_Of(text_control->Get_Font(), scale.dpi)), TRUE);

  if (dynamic_cast<Label*>(&control)) {
    if (what & (Peer_Text | Peer_Look | Peer_State | Peer_Geometry)) InvalidateRect(window, nullptr, FALSE);
  } else if (auto* list = dynamic_cast<List_Box*>(&control)) {
    Sync_List(*list, peer, what);
  } else if (auto* combo = dynamic_cast<Combo_Box*>(&control)) {
    Sync_Combo(*combo, window, what);
  } else if (auto* bar = dynamic_cast<H_Scroll_Bar*>(&control)) {
    if (what & Peer_Value) {
      SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, std::min(bar->Min(), bar->Max()),
                      std::max(bar->Min(), bar->Max()), 0, bar->Value(), 0};
      SetScrollInfo(window, SB_CTL, &info, TRUE);
    }
  }
}

void Win32_Peers::State::Sync_List(List_Box& list, Peer& peer, int what) {
  ::HWND window = peer.window;
  if (what & Peer_Items) {
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < list.List_Count(); ++i)
      SendMessageW(window, LB_ADDSTRING, 0, LPARAM(Wide(list.List(i)).c_str()));
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window, nullptr, TRUE);
  }
  if ((what & Peer_Item_Added) && !(what & Peer_Items) && list.Last_Added() >= 0)
    SendMessageW(window, LB_INSERTSTRING, WPARAM(list.Last_Added()),
                 LPARAM(Wide(list.List(list.Last_Added())).c_str()));
  if (what & Peer_Look) {
    SendMessageW(window, LB_SETHORIZONTALEXTENT, WPARAM(Scale_Of(list.Owner()).To_Device(list.Horizontal_Extent())), 0);
    if (peer.brush) DeleteObject(peer.brush);
    peer.brush = CreateSolidBrush(COLORREF(list.Back_Colour()));
    InvalidateRect(window, nullptr, TRUE);
  }
  if (what & (Peer_Value | Peer_Items | Peer_Item_Added))
    SendMessageW(window, LB_SETCURSEL, WPARAM(list.List_Index()), 0);  // -1: no entry chosen
}

void Win32_Peers::State::Sync_Combo(Combo_Box& combo, ::HWND window, int what) {
  if (what & Peer_Items) {
    SendMessageW(window, CB_RESETCONTENT, 0, 0);
    for (const Text& item : combo.Items()) SendMessageW(window, CB_ADDSTRING, 0, LPARAM(Wide(item).c_str()));
  }
  if ((what & Peer_Item_Added) && !(what & Peer_Items) && combo.List_Count() > 0)
    SendMessageW(window, CB_ADDSTRING, 0, LPARAM(Wide(combo.List(combo.List_Count() - 1)).c_str()));
  if (what & Peer_Look) {
    // The closed box keeps the height the layout gives it, whatever the font's; the frame
    // the system draws round the edit field is its own, and need not grow with the scale.
    int wanted = Scale_Of(combo.Owner()).To_Device(combo.Height());
    int field = std::max(wanted - 6, 1);
    SendMessageW(window, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(field));
    RECT closed{};
    GetWindowRect(window, &closed);
    int frame = int(closed.bottom - closed.top) - field;
    if (frame > 0 && frame != 6)
      SendMessageW(window, CB_SETITEMHEIGHT, WPARAM(-1), LPARAM(std::max(wanted - frame, 1)));
  }
  if (what & (Peer_Text | Peer_Items | Peer_Item_Added))
    SetWindowTextW(window, Wide(combo.Get_Text()).c_str());
}

}  // namespace platform::win32_display
