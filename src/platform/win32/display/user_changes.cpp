// What the user does in the native controls (a list box's choice, a combo box's text, a
// scroll bar's moves), queued as changes for the program's pump to deliver.
#include "peers_state.h"
#include "platform/win32/system/wide_text.h"
#include <algorithm>

namespace platform::win32_display {
namespace {

using win32_system::From_Wide;

Text Window_Text(::HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring buffer(size_t(length) + 1, L'\0');
  int got = GetWindowTextW(window, buffer.data(), length + 1);
  return From_Wide(buffer.data(), size_t(std::max(got, 0)));
}

}  // namespace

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

}  // namespace platform::win32_display
