// Native child windows for labels, list boxes, combo boxes and scroll bars, placed where the
// layer puts the controls, at the form window's scale; pointers, caption zoom, system dialogs.
#ifndef UNICODE
#define UNICODE
#endif
#include "controls.h"
#include <windows.h>
#include <commdlg.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include "platform/common/scaled_view.h"
#include "platform/win32/pictures/decode.h"

namespace platform::win32_display {
namespace {

constexpr wchar_t Label_Class[] = L"Vortan_Label";
constexpr int Combo_Drop_Items = 12;
constexpr COLORREF Disabled_Text = RGB(0x90, 0x90, 0x90);

std::wstring Wide(Text_View text) { return std::wstring(text.begin(), text.end()); }
Text From_Wide(const wchar_t* text, size_t length) { return Text(text, text + length); }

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

int Pixel_Height(double points, int dpi = 96) { return std::max(1, int(std::lround(points * dpi / 72.0))); }

int CALLBACK Note_Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool Font_Installed(const std::wstring& face, BYTE charset) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  wcsncpy(query.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  bool found = false;
  ::HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, Note_Found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

struct Face_Search {
  bool proportional;
  std::vector<std::wstring> faces;
};

int CALLBACK Note_Face(const LOGFONTW* face, const TEXTMETRICW*, DWORD, LPARAM search) {
  auto& found = *reinterpret_cast<Face_Search*>(search);
  bool proportional = (face->lfPitchAndFamily & 3) == VARIABLE_PITCH;
  if (face->lfFaceName[0] != L'@' && proportional == found.proportional)  // '@': set for vertical text
    found.faces.emplace_back(face->lfFaceName);
  return 1;
}

// Any face of the character set with the wanted pitch, the first by name.
std::wstring Any_Face(BYTE charset, bool proportional) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  Face_Search search{proportional, {}};
  ::HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, Note_Face, reinterpret_cast<LPARAM>(&search), 0);
  ReleaseDC(nullptr, screen);
  if (search.faces.empty()) return L"";
  return *std::min_element(search.faces.begin(), search.faces.end());
}

// The named face, else its English name, else the system's Japanese interface fonts, else
// any face of the character set with the same pitch (the font mapper alone would take a
// fixed-pitch face for a proportional one).
std::wstring Face_For(const Font& font) {
  struct Known {
    const wchar_t *local, *english;
    bool proportional;
  };
  static const Known known[] = {{L"ＭＳ Ｐゴシック", L"MS PGothic", true}, {L"ＭＳ ゴシック", L"MS Gothic", false},
                                {L"ＭＳ Ｐ明朝", L"MS PMincho", true}, {L"ＭＳ 明朝", L"MS Mincho", false}};
  BYTE charset = BYTE(font.charset);
  std::wstring name = Wide(font.name);
  std::vector<std::wstring> candidates{name};
  bool proportional = true;
  for (const Known& face : known)
    if (name == face.local) candidates.push_back(face.english), proportional = face.proportional;
  if (proportional)
    for (const wchar_t* ui : {L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI", L"MS PGothic"}) candidates.push_back(ui);
  for (const std::wstring& face : candidates)
    if (!face.empty() && Font_Installed(face, charset)) return face;
  return Any_Face(charset, proportional);
}

HFONT Make_Font(const Font& font, int dpi) {
  LOGFONTW description{};
  description.lfHeight = -Pixel_Height(font.size, dpi);
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfItalic = font.italic;
  description.lfUnderline = font.underline;
  description.lfCharSet = BYTE(font.charset);
  description.lfQuality = ANTIALIASED_QUALITY;
  std::wstring face = Face_For(font);
  wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&description);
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

}  // namespace

struct Win32_Controls::State {
  struct Peer {
    ::HWND window = nullptr;
    HBRUSH brush = nullptr;  // a list box's background
    std::vector<uint32_t> painted_under;  // a label's background as last painted
  };
  using Font_Key = std::tuple<Text, double, bool, bool, bool, int, int>;

  std::function<void()> wake;
  std::map<Control*, Peer> peers;
  std::map<const Form*, ::HWND> windows;
  std::map<const Form*, int> dpis;  // the forms shown at another scale than the layout's
  std::map<const Form*, HCURSOR> cursors;
  std::map<Font_Key, HFONT> fonts;
  std::deque<std::pair<Control*, std::function<void()>>> pending;
  bool wait_pointer = false;

  ~State() {
    for (auto& [control, peer] : peers)
      if (peer.brush) DeleteObject(peer.brush);
    for (auto& [form, cursor] : cursors)
      if (cursor) DestroyCursor(cursor);
    for (auto& [key, font] : fonts) DeleteObject(font);
  }

  Control* Control_Of(::HWND window) {
    // A combo box's edit field reports for the combo box.
    for (::HWND at = window; at; at = GetParent(at))
      for (auto& [control, peer] : peers)
        if (peer.window == at) return control;
    return nullptr;
  }

  Display_Scale Scale_Of(const Form& form) const {
    auto found = dpis.find(&form);
    return {found == dpis.end() ? 96 : found->second};
  }

  HFONT Font_Of(const Font& font, int dpi = 96) {
    Font_Key key{font.name, font.size, font.bold, font.italic, font.underline, font.charset, dpi};
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second;
    HFONT made = Make_Font(font, dpi);
    fonts[key] = made;
    return made;
  }

  HCURSOR Custom_Cursor(const Form& form) {
    auto found = cursors.find(&form);
    if (found != cursors.end()) return found->second ? found->second : LoadCursorW(nullptr, IDC_HAND);
    HCURSOR made = Cursor_From_Image(form.Mouse_Icon(), form.Mouse_Icon_Hot_X(), form.Mouse_Icon_Hot_Y());
    cursors[&form] = made;
    return made ? made : LoadCursorW(nullptr, IDC_HAND);
  }

  void Queue(Control& control, std::function<void()> delivery) {
    pending.emplace_back(&control, std::move(delivery));
    wake();
  }

  // ---- labels ----

  // The form's pixels as its window shows them under a rectangle of the window's client
  // area; what lies beyond the screen surface shows the form's back colour.
  std::vector<uint32_t> Pixels_Under(const Form& form, ::HWND parent, const RECT& place) {
    POINT origin = Client_Origin(form, parent);
    Rect area{int(place.left - origin.x), int(place.top - origin.y), int(place.right - origin.x),
              int(place.bottom - origin.y)};
    return Scaled_Pixels(const_cast<Form&>(form), Scale_Of(form), area);
  }

  // A label's place in its form window's client area.
  static RECT Place_In_Parent(::HWND window) {
    RECT place;
    GetClientRect(window, &place);
    MapWindowPoints(window, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
  }

  // The background comes from the layer's composition, so the text sits on whatever the
  // layer drew there: the skin, a button face, the label's own colour and border.
  static void Draw_Background(::HDC dc, const std::vector<uint32_t>& pixels, int width, int height) {
    BITMAPINFO bits = win32_pictures::Top_Down_Pixels(width, height);
    SetDIBitsToDevice(dc, 0, 0, DWORD(width), DWORD(height), 0, 0, 0, UINT(height), pixels.data(),
                      &bits, DIB_RGB_COLORS);
  }

  void Draw_Caption(::HDC dc, Label& label, int width, int height) {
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
  void Paint_Label(::HWND window, Label& label) {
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
  void Refresh_Labels() {
    for (auto& [control, peer] : peers) {
      auto* label = dynamic_cast<Label*>(control);
      if (!label || !IsWindowVisible(peer.window)) continue;
      RECT place = Place_In_Parent(peer.window);
      if (Pixels_Under(label->Owner(), GetParent(peer.window), place) != peer.painted_under)
        InvalidateRect(peer.window, nullptr, FALSE);
    }
  }

  static LRESULT CALLBACK Label_Procedure(::HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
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

  static void Register_Label_Class() {
    WNDCLASSW kind{};
    kind.lpfnWndProc = Label_Procedure;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    kind.lpszClassName = Label_Class;
    RegisterClassW(&kind);  // fails harmlessly when a second instance registers it again
  }

  // ---- peers ----

  void Make_Peer(Control& control, ::HWND parent) {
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
  RECT Place_Of(Control& control, ::HWND parent) {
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
      Measure(label->Get_Font(), label->Caption(), width, height, scale.dpi);
      int extra = std::max(0, width + 1 - device.Width());
      if (label->Alignment() == Align_Centre) device.left -= extra / 2, device.right += extra - extra / 2;
      else if (label->Alignment() == Align_Right) device.left -= extra;
      else device.right += extra;
    }
    return {origin.x + device.left, origin.y + device.top, origin.x + device.right, origin.y + device.bottom};
  }

  void Sync(Control& control, Peer& peer, int what) {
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

  void Sync_List(List_Box& list, Peer& peer, int what) {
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

  void Sync_Combo(Combo_Box& combo, ::HWND window, int what) {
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

  bool Measure(const Font& font, Text_View text, int& width, int& height, int dpi = 96) {
    ::HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, Font_Of(font, dpi));
    std::wstring wide = Wide(text);
    SIZE size{};
    TEXTMETRICW metrics{};
    bool measured = GetTextExtentPoint32W(screen, wide.c_str(), int(wide.size()), &size) &&
                    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    if (!measured) return false;
    width = size.cx;
    height = std::max(int(metrics.tmHeight), Pixel_Height(font.size, dpi));
    return true;
  }

  // ---- the user's changes ----

  bool Command(::HWND from, WORD code) {
    Control* control = Control_Of(from);
    if (!control) return false;
    ::HWND window = peers[control].window;
    if (auto* list = dynamic_cast<List_Box*>(control); list && code == LBN_SELCHANGE) {
      int row = int(SendMessageW(window, LB_GETCURSEL, 0, 0));
      Queue(*list, [list, row] { list->Deliver_Select(row); });
      return true;
    }
    auto* combo = dynamic_cast<Combo_Box*>(control);
    if (combo && code == CBN_EDITCHANGE) {
      Queue(*combo, [combo, text = Window_Text(window)] { combo->Deliver_Text(text); });
      return true;
    }
    if (combo && code == CBN_SELCHANGE) {
      // The edit field takes the picked entry only after this notice.
      int row = int(SendMessageW(window, CB_GETCURSEL, 0, 0));
      int length = row < 0 ? -1 : int(SendMessageW(window, CB_GETLBTEXTLEN, WPARAM(row), 0));
      if (length < 0) return true;
      std::wstring buffer(size_t(length) + 1, L'\0');
      SendMessageW(window, CB_GETLBTEXT, WPARAM(row), LPARAM(buffer.data()));
      Queue(*combo, [combo, text = From_Wide(buffer.c_str(), size_t(length))] { combo->Deliver_Text(text); });
      return true;
    }
    return false;
  }

  bool Scroll(::HWND from, WORD code) {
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
      Queue(*bar, [bar, value] { bar->Deliver_Scroll(value); });
    } else if (code == SB_THUMBPOSITION || value != info.nPos) {
      SetScrollPos(window, SB_CTL, value, TRUE);
      Queue(*bar, [bar, value] { bar->Deliver_Change(value); });
    }
    return true;
  }

  // ---- pointers ----

  HCURSOR Pointer_For(::HWND form_window, ::HWND under, WORD hit) {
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
};

Win32_Controls::Win32_Controls(std::function<void()> wake) : state_(std::make_unique<State>()) {
  state_->wake = std::move(wake);
  State::Register_Label_Class();
}

Win32_Controls::~Win32_Controls() = default;

void Win32_Controls::Create_Peers(Form& form, void* window) {
  ::HWND parent = static_cast<::HWND>(window);
  state_->windows[&form] = parent;
  // The form window's own drawing must leave its controls alone.
  SetWindowLongPtrW(parent, GWL_STYLE, GetWindowLongPtrW(parent, GWL_STYLE) | WS_CLIPCHILDREN);
  for (Control* control : form.Controls())
    if (control->Is_Native() && !state_->peers.count(control)) state_->Make_Peer(*control, parent);
}

void Win32_Controls::Set_Dpi(Form& form, int dpi) {
  if (dpi == 96) state_->dpis.erase(&form);
  else state_->dpis[&form] = dpi;
  for (auto& [control, peer] : state_->peers)
    if (&control->Owner() == &form) state_->Sync(*control, peer, Peer_Geometry | Peer_Look | Peer_Value);
}

void Win32_Controls::Forget(Form& form) {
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
  auto& pending = state_->pending;
  for (auto it = pending.begin(); it != pending.end();)
    it = &it->first->Owner() == &form ? pending.erase(it) : std::next(it);
  if (auto cursor = state_->cursors.find(&form); cursor != state_->cursors.end()) {
    if (cursor->second) DestroyCursor(cursor->second);
    state_->cursors.erase(cursor);
  }
  state_->windows.erase(&form);
  state_->dpis.erase(&form);
}

void Win32_Controls::Changed(Control& control, int what) {
  auto found = state_->peers.find(&control);
  if (found != state_->peers.end()) state_->Sync(control, found->second, what);
}

bool Win32_Controls::Measure(const Font& font, Text_View text, int& width, int& height) {
  return state_->Measure(font, text, width, height);
}

void Win32_Controls::Deliver_Pending() {
  auto& pending = state_->pending;
  while (!pending.empty()) {
    auto [control, delivery] = std::move(pending.front());
    pending.pop_front();
    if (state_->peers.count(control)) delivery();
  }
  state_->Refresh_Labels();
}

bool Win32_Controls::Has_Pending() const { return !state_->pending.empty(); }

bool Win32_Controls::Handle_Message(void* window, unsigned message, uintptr_t wparam, intptr_t lparam,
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

void Win32_Controls::Set_Screen_Pointer(int pointer) {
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

void Win32_Controls::Animate_Caption(const Rect& from, const Rect& to) {
  RECT a{from.left, from.top, from.right, from.bottom}, b{to.left, to.top, to.right, to.bottom};
  DrawAnimatedRects(nullptr, IDANI_CAPTION, &a, &b);
}

int Win32_Controls::Message_Box(void* owner, Text_View prompt, Text_View title, int buttons) {
  // The runtime's button and icon values are the system's own.
  return MessageBoxW(static_cast<::HWND>(owner), Wide(prompt).c_str(), Wide(title).c_str(), UINT(buttons));
}

bool Win32_Controls::Browse_For_Folder(void* owner, Text_View title, Text& path) {
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  std::wstring instruction = Wide(title);
  wchar_t display_name[MAX_PATH] = {};
  BROWSEINFOW info{};
  info.hwndOwner = static_cast<::HWND>(owner);
  info.pszDisplayName = display_name;
  info.lpszTitle = instruction.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE picked = SHBrowseForFolderW(&info);
  if (picked) {
    wchar_t folder[MAX_PATH] = {};
    // A pick that is no file-system folder is a pick without a path.
    path = SHGetPathFromIDListW(picked, folder) ? From_Wide(folder, wcslen(folder)) : Text();
    CoTaskMemFree(picked);
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return picked != nullptr;
}

bool Win32_Controls::Open_File_Name(void* owner, Text_View title,
                                    const std::vector<Backend::File_Filter>& filters, Text& path) {
  std::wstring filter;
  for (const auto& one : filters) {
    filter += Wide(one.name) + L'\0';
    for (size_t i = 0; i < one.patterns.size(); ++i) filter += (i ? L";" : L"") + Wide(one.patterns[i]);
    filter += L'\0';
  }
  filter += L'\0';
  std::wstring caption = Wide(title);
  std::vector<wchar_t> file(32768, L'\0');
  OPENFILENAMEW record{};
  record.lStructSize = sizeof record;
  record.hwndOwner = static_cast<::HWND>(owner);
  record.lpstrFilter = filters.empty() ? nullptr : filter.c_str();
  record.nFilterIndex = 1;
  record.lpstrFile = file.data();
  record.nMaxFile = DWORD(file.size());
  record.lpstrTitle = caption.c_str();
  record.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&record)) return false;
  path = From_Wide(file.data(), wcslen(file.data()));
  return true;
}

bool Win32_Controls::Open_Address(Text_View address) {
  std::wstring target = Wide(address);
  auto started = reinterpret_cast<intptr_t>(
      ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return started > 32;
}

}  // namespace platform::win32_display
