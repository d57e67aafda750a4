// Native child windows for labels, list boxes, combo boxes and scroll bars, placed where the
// layer puts the controls, at the form window's scale; the pointers over them and the forms.
#ifndef UNICODE
#define UNICODE
#endif
#include "peers.h"
#include "platform/win32/system/wide_text.h"
#include <windows.h>
#include <algorithm>
#include <cstring>
#include "fonts.h"
#include "platform/common/scaled_view.h"
#include "platform/win32/pictures/decode.h"

namespace platform::win32_display {
namespace {

constexpr wchar_t Label_Class[] = L"Vortan_Label";
constexpr int Combo_Drop_Items = 12;
constexpr COLORREF Disabled_Text = RGB(0x90, 0x90, 0x90);

using win32_system::Wide;
using win32_system::From_Wide;

Text Window_Text(::HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring buffer(size_t(length) + 1, L'\0');
  int got = GetWindowTextW(window, buffer.data(), length + 1);
  return From_Wide(buffer.data(), size_t(std::max(got, 0)));
}

// Whether a control and every container around it are visible.
bool Showing(const Control& control) {
  if (!control.Visible()) return false;
  for (const Picture_Box* box = control.Container(); box; box = box->Container())
    if (!box->Visible()) return false;
  return true;
}

// The form's client area within its window's client area: the whole form, frame included,
// when the layer draws the frame; the form's client area itself under a native caption.
POINT Client_Origin(const Form& form, ::HWND window) {
  LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if ((style & WS_CAPTION) == WS_CAPTION) return {0, 0};
  return {form.Client_Left(), form.Client_Top()};
}

// An icon-format pointer from an image file with transparency, at its own size.
HCURSOR Cursor_From_Image(const std::vector<unsigned char>& file, int hot_x, int hot_y) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  if (file.empty() || !win32_pictures::Decode_Bgra(file.data(), file.size(), width, height, pixels))
    return nullptr;
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = width;
  header.bV5Height = -height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000, header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF, header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  ::HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                    &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return nullptr;
  std::memcpy(bits, pixels.data(), pixels.size() * sizeof(uint32_t));
  // The alpha channel shapes the pointer; the mask beside it only has to be there.
  std::vector<uint16_t> mask_bits(size_t((width + 15) / 16) * size_t(height), 0);
  HBITMAP mask = CreateBitmap(width, height, 1, 1, mask_bits.data());
  ICONINFO info{FALSE, DWORD(hot_x), DWORD(hot_y), mask, colour};
  HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(colour);
  return cursor;
}

// A label's place in its form window's client area.
RECT Place_In_Parent(::HWND window) {
  RECT place;
  GetClientRect(window, &place);
  MapWindowPoints(window, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// The background comes from the layer's composition, so the text sits on whatever the
// layer drew there: the skin, a button face, the label's own colour and border.
void Draw_Background(::HDC dc, const std::vector<uint32_t>& pixels, int width, int height) {
  BITMAPINFO bits = win32_pictures::Top_Down_Pixels(width, height);
  SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), pixels.data(),
                    &bits, DIB_RGB_COLORS);
}

}  // namespace

struct Win32_Peers::State {
  struct Peer {
    ::HWND window = nullptr;
    HBRUSH brush = nullptr;  // a list box's background
    std::vector<uint32_t> painted_under;  // a label's background as last painted
  };

  explicit State(Input_Queue& input) : input(input) {}
  ~State();

  Input_Queue& input;
  Font_Cache fonts;
  std::map<Control*, Peer> peers;
  std::map<const Form*, ::HWND> windows;
  std::map<const Form*, int> dpis;  // the forms shown at another scale than the layout's
  std::map<const Form*, HCURSOR> cursors;
  bool wait_pointer = false;

  Control* Control_Of(::HWND window);
  Display_Scale Scale_Of(const Form& form) const;
  HFONT Font_Of(const Font& font, int dpi) { return HFONT(fonts.Handle(font, dpi)); }

  // Labels: the program draws their text over the layer's composition.
  std::vector<uint32_t> Pixels_Under(const Form& form, ::HWND parent, const RECT& place);
  void Draw_Caption(::HDC dc, Label& label, int width, int height);
  void Paint_Label(::HWND window, Label& label);
  void Refresh_Labels();
  static LRESULT CALLBACK Label_Procedure(::HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static void Register_Label_Class();

  // The child windows, kept in step with the layer's state.
  void Make_Peer(Control& control, ::HWND parent);
  RECT Place_Of(Control& control, ::HWND parent);
  void Sync(Control& control, Peer& peer, int what);
  void Sync_List(List_Box& list, Peer& peer, int what);
  void Sync_Combo(Combo_Box& combo, ::HWND window, int what);

  // What the user does in them, queued for the program's pump.
  bool Command(::HWND from, WORD code);
  bool Scroll(::HWND from, WORD code);

  // The pointers.
  HCURSOR Custom_Cursor(const Form& form);
  HCURSOR Pointer_For(::HWND form_window, ::HWND under, WORD hit);
};

Win32_Peers::State::~State() {
  for (auto& [control, peer] : peers)
    if (peer.brush) DeleteObject(peer.brush);
  for (auto& [form, cursor] : cursors)
    if (cursor) DestroyCursor(cursor);
}

Control* Win32_Peers::State::Control_Of(::HWND window) {
  // A combo box's edit field reports for the combo box.
  for (::HWND at = window; at; at = GetParent(at))
    for (auto& [control, peer] : peers)
      if (peer.window == at) return control;
  return nullptr;
}

Display_Scale Win32_Peers::State::Scale_Of(const Form& form) const {
  auto found = dpis.find(&form);
  return {found == dpis.end() ? 96 : found->second};
}

// ---- labels ----

// The form's pixels as its window shows them under a rectangle of the window's client
// area; what lies beyond the screen surface shows the form's back colour.
std::vector<uint32_t> Win32_Peers::State::Pixels_Under(const Form& form, ::HWND parent, const RECT& place) {
  POINT origin = Client_Origin(form, parent);
  Rect area{int(place.left - origin.x), int(place.top - origin.y), int(place.right - origin.x),
            int(place.bottom - origin.y)};
  return Scaled_Pixels(const_cast<Form&>(form), Scale_Of(form), area);
}

void Win32_Peers::State::Draw_Caption(::HDC dc, Label& label, int width, int height) {
  int inset = label.Border_Width(), margin = inset ? inset + 1 : 0;
  RECT text_place{margin, inset, width - margin, height};
  HGDIOBJ old_font = SelectObject(dc, Font_Of(label.Get_Font(), Scale_Of(label.Owner()).dpi));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, label.Enabled() ? COLORREF(label.Fore_Colour()) : Disabled_Text);
  UINT across = label.Alignment() == Align_Right    ? DT_RIGHT
                : label.Alignment() == Align_Centre ? DT_CENTER
                                                    : DT_LEFT;
  std::wstring caption = Wide(label.Caption());
  DrawTextW(dc, caption.c_str(), int(caption.size()), &text_place,
            across | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  SelectObject(dc, old_font);
}

// Drawn off screen and put on in one copy, so the caption never flickers.
void Win32_Peers::State::Paint_Label(::HWND window, Label& label) {
  PAINTSTRUCT paint;
  ::HDC dc = BeginPaint(window, &paint);
  RECT place = Place_In_Parent(window);
  Peer& peer = peers[&label];
  peer.painted_under = Pixels_Under(label.Owner(), GetParent(window), place);
  int width = place.right - place.left, height = place.bottom - place.top;
  if (width > 0 && height > 0) {
    ::HDC memory = CreateCompatibleDC(dc);
    HBITMAP image = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old_image = SelectObject(memory, image);
    Draw_Background(memory, peer.painted_under, width, height);
    Draw_Caption(memory, label, width, height);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old_image);
    DeleteObject(image);
    DeleteDC(memory);
  }
  EndPaint(window, &paint);
}

// The layer recomposes under a label without telling it; a label whose background has
// changed since it was painted paints again.
void Win32_Peers::State::Refresh_Labels() {
  for (auto& [control, peer] : peers) {
    auto* label = dynamic_cast<Label*>(control);
    if (!label || !IsWindowVisible(peer.window)) continue;
    RECT place = Place_In_Parent(peer.window);
    if (Pixels_Under(label->Owner(), GetParent(peer.window), place) != peer.painted_under)
      InvalidateRect(peer.window, nullptr, FALSE);
  }
}

LRESULT CALLBACK Win32_Peers::State::Label_Procedure(::HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // the layer's form takes the mouse and finds the label
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (state)
        if (Control* control = state->Control_Of(window))
          if (auto* label = dynamic_cast<Label*>(control)) {
            state->Paint_Label(window, *label);
            return 0;
          }
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void Win32_Peers::State::Register_Label_Class() {
  WNDCLASSW kind{};
  kind.lpfnWndProc = Label_Procedure;
  kind.hInstance = GetModuleHandleW(nullptr);
  kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  kind.lpszClassName = Label_Class;
  RegisterClassW(&kind);  // fails harmlessly when a second instance registers it again
}

// ---- the child windows ----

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

// ---- the user's changes ----

bool Win32_Peers::State::Command(::HWND from, WORD code) {
  Control* control = Control_Of(from);
  if (!control) return false;
  ::HWND window = peers[control].window;
  if (auto* list = dynamic_cast<List_Box*>(control); list && code == LBN_SELCHANGE) {
    int row = int(SendMessageW(window, LB_GETCURSEL, 0, 0));
    input.Queue_Change(*list, [list, row] { list->Deliver_Select(row); });
    return true;
  }
  auto* combo = dynamic_cast<Combo_Box*>(control);
  if (combo && code == CBN_EDITCHANGE) {
    input.Queue_Change(*combo, [combo, text = Window_Text(window)] { combo->Deliver_Text(text); });
    return true;
  }
  if (combo && code == CBN_SELCHANGE) {
    // The edit field takes the picked entry only after this notice.
    int row = int(SendMessageW(window, CB_GETCURSEL, 0, 0));
    int length = row < 0 ? -1 : int(SendMessageW(window, CB_GETLBTEXTLEN, WPARAM(row), 0));
    if (length < 0) return true;
    std::wstring buffer(size_t(length) + 1, L'\0');
    SendMessageW(window, CB_GETLBTEXT, WPARAM(row), LPARAM(buffer.data()));
    input.Queue_Change(*combo, [combo, text = From_Wide(buffer.c_str(), size_t(length))] { combo->Deliver_Text(text); });
    return true;
  }
  return false;
}

bool Win32_Peers::State::Scroll(::HWND from, WORD code) {
  auto* bar = dynamic_cast<H_Scroll_Bar*>(Control_Of(from));
  if (!bar) return false;
  ::HWND window = peers[bar].window;
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(window, SB_CTL, &info);
  int value = info.nPos;
  switch (code) {
    case SB_LINELEFT: value -= bar->Small_Change(); break;
    case SB_LINERIGHT: value += bar->Small_Change(); break;
    case SB_PAGELEFT: value -= bar->Large_Change(); break;
    case SB_PAGERIGHT: value += bar->Large_Change(); break;
    case SB_LEFT: value = info.nMin; break;
    case SB_RIGHT: value = info.nMax; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: value = info.nTrackPos; break;
    case SB_ENDSCROLL:
      // Some systems (Wine) leave a mark where a dragged thumb began: the bar is drawn afresh.
      RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
      return true;
    default: return true;  // nothing else moves the bar
  }
  value = std::clamp(value, info.nMin, info.nMax);
  if (code == SB_THUMBTRACK) {
    // The bar draws the thumb it drags itself; its position is set when the drag ends.
    input.Queue_Change(*bar, [bar, value] { bar->Deliver_Scroll(value); });
  } else if (code == SB_THUMBPOSITION || value != info.nPos) {
    SetScrollPos(window, SB_CTL, value, TRUE);
    input.Queue_Change(*bar, [bar, value] { bar->Deliver_Change(value); });
  }
  return true;
}

// ---- pointers ----

HCURSOR Win32_Peers::State::Custom_Cursor(const Form& form) {
  auto found = cursors.find(&form);
  if (found != cursors.end()) return found->second ? found->second : LoadCursorW(nullptr, IDC_HAND);
  HCURSOR made = Cursor_From_Image(form.Mouse_Icon(), form.Mouse_Icon_Hot_X(), form.Mouse_Icon_Hot_Y());
  cursors[&form] = made;
  return made ? made : LoadCursorW(nullptr, IDC_HAND);
}

HCURSOR Win32_Peers::State::Pointer_For(::HWND form_window, ::HWND under, WORD hit) {
  if (wait_pointer) return LoadCursorW(nullptr, IDC_WAIT);
  if (under != form_window) {
    Control* control = Control_Of(under);
    if (control && control->Mouse_Pointer() == Pointer_Custom) return Custom_Cursor(control->Owner());
    return nullptr;  // the control's own pointer
  }
  if (hit != HTCLIENT) return nullptr;
  for (auto& [form, window] : windows) {
    if (window != form_window) continue;
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(window, &at);
    POINT origin = Client_Origin(*form, window);
    Display_Scale scale = Scale_Of(*form);
    int pointer = const_cast<Form*>(form)->Pointer_At(scale.To_Layout(at.x - origin.x), scale.To_Layout(at.y - origin.y));
    return pointer == Pointer_Custom ? Custom_Cursor(*form) : LoadCursorW(nullptr, IDC_ARROW);
  }
  return nullptr;
}

// ---- the peers ----

Win32_Peers::Win32_Peers(Input_Queue& input) : state_(std::make_unique<State>(input)) {
  State::Register_Label_Class();
}

Win32_Peers::~Win32_Peers() = default;

void Win32_Peers::Create_Peers(Form& form, void* window) {
  ::HWND parent = static_cast<::HWND>(window);
  state_->windows[&form] = parent;
  // The form window's own drawing must leave its controls alone.
  SetWindowLongPtrW(parent, GWL_STYLE, GetWindowLongPtrW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
  for (Control* control : form.Controls())
    if (control->Is_Native() && !state_->peers.count(control)) state_->Make_Peer(*control, parent);
}

void Win32_Peers::Set_Dpi(Form& form, int dpi) {
  if (dpi == 96) state_->dpis.erase(&form);
  else state_->dpis[&form] = dpi;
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

void Win32_Peers::Control_Changed(Control& control, int what) {
  auto found = state_->peers.find(&control);
  if (found != state_->peers.end()) state_->Sync(control, found->second, what);
}

bool Win32_Peers::Measure_Text(const Font& font, Text_View text, int& width, int& height) {
  return state_->fonts.Measure(font, text, width, height);
}

void Win32_Peers::Refresh_Labels() { state_->Refresh_Labels(); }

bool Win32_Peers::Handle_Message(void* window, unsigned message, uintptr_t wparam, intptr_t lparam,
                                 intptr_t& result) {
  ::HWND form_window = static_cast<::HWND>(window);
  switch (message) {
    case WM_COMMAND:
      if (!lparam || !state_->Command(::HWND(lparam), HIWORD(wparam))) return false;
      result = 0;
      return true;
    case WM_HSCROLL:
      if (!lparam || !state_->Scroll(::HWND(lparam), LOWORD(wparam))) return false;
      result = 0;
      return true;
    case WM_CTLCOLORLISTBOX: {
      Control* control = state_->Control_Of(::HWND(lparam));
      auto* list = dynamic_cast<List_Box*>(control);
      if (!list || !state_->peers[control].brush) return false;
      SetBkColor(::HDC(wparam), COLORREF(list->Back_Colour()));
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
  if (!under || GetWindowThreadProcessId(under, nullptr) != GetCurrentThreadId()) {
    if (state_->wait_pointer) SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(under, WM_SETCURSOR, WPARAM(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

}  // namespace platform::win32_display
