// The dialog services: argument handling and the ANSI buffer rules here, the native dialogs
// and animations in the backend.
#include "platform/dialog_services.h"
#include <algorithm>
#include "platform/port/backend.h"
#include "platform/codepage.h"
#include "platform/controls.h"
#include "session.h"

namespace platform {
namespace {

std::string Rect_Text(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

Text Up_To_Nul(const Text& buffer) {
  // A buffer without a NUL is taken whole.
  size_t nul = buffer.find(u'\0');
  return nul == Text::npos ? buffer : buffer.substr(0, nul);
}

// The list box behind a handle, if it is one of the program's.
List_Box* List_Of(HWND window) {
  // The search covers every registered form, loaded or not. A handle that belongs to no list box
  // gives null.
  for (Form* form : Current_Session().forms)
    for (Control* control : form->Controls())
      if (auto* list = dynamic_cast<List_Box*>(control); list && list->hWnd() == window) return list;
  return nullptr;
}

}  // namespace

int GetCursorPos(Point& point) {
  Record_Call([] { return std::string("GetCursorPos"); });
  int x = 0, y = 0;
  // On failure the caller's point keeps its old contents.
  if (!Current_Backend().Cursor_Position(x, y)) return 0;
  point.x = x, point.y = y;
  return 1;
}

void Set_Screen_Mouse_Pointer(int pointer) {
  Record_Call([&] { return "Screen.MousePointer " + std::to_string(pointer); });
  Current_Backend().Peers().Set_Screen_Pointer(pointer);
}

int DrawEdge(HDC dc, const Rect& rect, unsigned edge, unsigned flags) {
  Record_Call([&] {
    return "DrawEdge " + Rect_Text(rect) + " " + std::to_string(edge) + " " + std::to_string(flags);
  });
  if (!dc || rect.Empty()) return 0;
  // Outer ring first, inner ring one pixel in; each side only when its flag is set.
  struct Ring {
    unsigned raised, sunken;
    Pixel raised_light, raised_dark, sunken_light, sunken_dark;
  };
  // The outer ring stands first because the loop below shrinks the rectangle after each entry.
  const Ring rings[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER, 0xD4D0C8, 0x404040, 0x808080, 0xFFFFFF},
                         {BDR_RAISEDINNER, BDR_SUNKENINNER, 0xFFFFFF, 0x808080, 0x404040, 0xD4D0C8}};
  Rect r = rect;
  for (const Ring& ring : rings) {
    // Should both the raised and the sunken bit of a ring be set, the raised colours win.
    bool raised = edge & ring.raised, sunken = edge & ring.sunken;
    if (raised || sunken) {
      Pixel light = raised ? ring.raised_light : ring.sunken_light;  // top and left
      Pixel dark = raised ? ring.raised_dark : ring.sunken_dark;     // bottom and right
      // The dark lines own the shared corners: the bottom one runs the full width and the right
      // one the full height, while the light lines stop one pixel short. For 0,0,10,10 the bottom
      // covers x 0 to 9 and the top x 0 to 8.
      if (flags & 8) Fill_Rect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, dark);
      if (flags & 4) Fill_Rect(dc, {r.right - 1, r.top, r.right, r.bottom}, dark);
      if (flags & 2) Fill_Rect(dc, {r.left, r.top, r.right - 1, r.top + 1}, light);
      if (flags & 1) Fill_Rect(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, light);
    }
    // The rectangle shrinks even when this ring was not drawn, so an inner ring alone still lies
    // one pixel in. A 2 by 2 rectangle is empty after the first ring and ends the loop.
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (r.Empty()) break;
  }
  return 1;
}

int DrawAnimatedRects(HWND window, int animation, const Rect& from, const Rect& to) {
  Record_Call([&] {
    return "DrawAnimatedRects " + std::to_string((long long)window) + " " +
           std::to_string(animation) + " " + Rect_Text(from) + " " + Rect_Text(to);
  });
  if (animation != IDANI_CAPTION) return 0;
  Current_Backend().Dialogs().Animate_Caption(from, to);
  return 1;
}

intptr_t SendMessageA(HWND window, unsigned message, intptr_t wparam, intptr_t lparam) {
  Record_Call([&] {
    return "SendMessageA " + std::to_string(message) + " " + std::to_string((long long)wparam) +
           " " + std::to_string((long long)lparam);
  });
  // The one message acted on is LB_SETHORIZONTALEXTENT, with the width in pixels in wparam. Other
  // messages, and handles that are not list boxes of the program, change nothing; the answer is 0
  // in each case.
  List_Box* list = List_Of(window);
  if (!list) return 0;
  if (message == LB_SETHORIZONTALEXTENT) list->Set_Horizontal_Extent(int(wparam));
  return 0;
}

int MsgBox(Text_View prompt, int buttons, Text_View title) {
  Record_Call([&] { return "MsgBox " + To_Utf8(prompt); });
  // The owner is the shown form that was loaded last, as the loop keeps overwriting it. With none
  // shown the backend gets null.
  Form* owner = nullptr;
  for (Form* form : Current_Session().loaded_forms)
    if (form->Shown()) owner = form;
  return Current_Backend().Dialogs().Message_Box(owner, prompt, title, buttons);
}

PIDL SHBrowseForFolder(BROWSEINFO& info) {
  Record_Call([&] { return "SHBrowseForFolder " + To_Utf8(info.lpszTitle); });
  Text path;
  if (!Current_Backend().Dialogs().Browse_For_Folder(Form_Of(info.hwndOwner), info.lpszTitle, path))
    return nullptr;
  // The list is shared and constant, so copies of the PIDL refer to one path, which goes with the
  // last of them.
  return std::make_shared<const Item_Id_List>(Item_Id_List{std::move(path)});
}

bool SHGetPathFromIDList(const PIDL& list, Text& buffer) {
  Record_Call([] { return std::string("SHGetPathFromIDList"); });
  // The NUL needs a place too: with MAX_PATH at 260, a path of 259 characters fits and one of 260
  // fails. A failure leaves the buffer untouched.
  if (!list || list->path.empty() || list->path.size() >= size_t(MAX_PATH)) return false;
  // The buffer is replaced by one of full length filled with NULs, so the copied path is already
  // terminated.
  buffer = Text(size_t(MAX_PATH), u'\0');
  std::copy(list->path.begin(), list->path.end(), buffer.begin());
  return true;
}

int GetOpenFileNameA(OPENFILENAME& record) {
  Record_Call([&] { return "GetOpenFileNameA " + To_Utf8(record.lpstrTitle); });
  // A record of another size, or one without room for a path, is refused before any dialog opens.
  if (record.lStructSize != OPENFILENAME_SIZE_VERSION_400 || record.nMaxFile == 0) return 0;
  // The filter pairs: name, NUL, patterns separated by ";", NUL; a second NUL ends them.
  std::vector<System_Dialogs::File_Filter> filters;
  std::vector<Text> parts;
  size_t start = 0;
  const Text& filter = record.lpstrFilter;
  while (start < filter.size()) {
    size_t nul = filter.find(u'\0', start);
    // A last part without its NUL ends at the end of the text.
    if (nul == Text::npos) nul = filter.size();
    // An empty part is the second NUL of the end mark. "Text", NUL, "*.txt;*.log", NUL, NUL gives
    // the two parts "Text" and "*.txt;*.log".
    if (nul == start) break;
    parts.push_back(filter.substr(start, nul - start));
    start = nul + 1;
  }
  // Parts are taken two by two, and a last name without patterns is left out.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    System_Dialogs::File_Filter one{parts[i], {}};
    size_t from = 0;
    const Text& patterns = parts[i + 1];
    // After the last pattern from becomes size + 1, which ends the loop. "*.txt;*.log" is 11 long:
    // from goes 0, 6, 12. Empty patterns, as between two semicolons, are skipped.
    while (from <= patterns.size()) {
      size_t semi = patterns.find(u';', from);
      if (semi == Text::npos) semi = patterns.size();
      if (semi > from) one.patterns.push_back(patterns.substr(from, semi - from));
      from = semi + 1;
    }
    filters.push_back(std::move(one));
  }
  // nFilterIndex 0 puts the first pair in force, as 1 does.
  if (record.nFilterIndex > 1 && record.nFilterIndex <= filters.size())
    std::rotate(filters.begin(), filters.begin() + (record.nFilterIndex - 1), filters.end());
  Text path;
  if (!Current_Backend().Dialogs().Open_File_Name(Form_Of(record.hwndOwner), record.lpstrTitle, filters, path))
    return 0;
  // The path and its NUL must fit the buffer in the system code page.
  std::optional<std::string> ansi = To_Ansi(path);
  // A path with characters outside the code page is counted at two bytes for each character, so
  // ten characters need a buffer of 21 with the NUL.
  size_t bytes = ansi ? ansi->size() : path.size() * 2;
  if (bytes + 1 > record.nMaxFile) return 0;
  // The record's text holds UTF-16 although the limit was checked in bytes. The path has no more
  // units than bytes counted, so the copy fits and a NUL follows it.
  record.lpstrFile = Text(size_t(record.nMaxFile), u'\0');
  std::copy(path.begin(), path.end(), record.lpstrFile.begin());
  if (record.nMaxFileTitle > 0) {
    size_t slash = path.find_last_of(u"/\\");
    Text title = slash == Text::npos ? path : path.substr(slash + 1);
    record.lpstrFileTitle = Text(size_t(record.nMaxFileTitle), u'\0');
    // Unlike the path, a title that is too long is cut: with room for 5, "song.mid" becomes "song"
    // and a NUL.
    std::copy_n(title.begin(), std::min(title.size(), size_t(record.nMaxFileTitle - 1)),
                record.lpstrFileTitle.begin());
  }
  return 1;
}

intptr_t App_Instance() { return 0x400000; }

intptr_t ShellExecuteA(HWND owner, Text_View operation, Text_View file, Text_View parameters,
                       Text_View directory, int show) {
  Record_Call([&] { return "ShellExecuteA " + To_Utf8(operation) + " " + To_Utf8(file); });
  // The operation must be exactly "open", in lower case. A file that is empty up to its first NUL
  // gives the same answer as any other operation.
  if (operation != u"open" || Up_To_Nul(Text(file)).empty()) return 2;  // file not found
  // By the Windows convention a result above 32 means success, which is all that 42 tells the
  // caller.
  return Current_Backend().Dialogs().Open_Address(file) ? 42 : 31;  // 31: no program is associated
}

}  // namespace platform
