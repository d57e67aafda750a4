// The services a settings dialog calls: the pointer, edges and the caption zoom, list
// messages, the message box, the folder browser, the Open dialog and the shell's "open".
#pragma once
#include <cstdint>
#include <memory>
#include "forms.h"
#include "surface.h"
#include "text.h"

namespace platform {

struct Point {
  int32_t x = 0, y = 0;
};
int GetCursorPos(Point& point);  // screen pixels; 0 when the position is unknown

// Screen.MousePointer: a Mouse_Pointer_Kind over every window of the program.
void Set_Screen_Mouse_Pointer(int pointer);

constexpr unsigned BDR_RAISEDOUTER = 1, BDR_SUNKENOUTER = 2, BDR_RAISEDINNER = 4, BDR_SUNKENINNER = 8;
constexpr unsigned EDGE_RAISED = 5, EDGE_SUNKEN = 10, BF_RECT = 15;
int DrawEdge(HDC dc, const Rect& rect, unsigned edge, unsigned flags);

constexpr int IDANI_CAPTION = 3;
int DrawAnimatedRects(HWND window, int animation, const Rect& from, const Rect& to);

constexpr unsigned LB_SETHORIZONTALEXTENT = 0x194;
intptr_t SendMessageA(HWND window, unsigned message, intptr_t wparam, intptr_t lparam);

// MsgBox: buttons and icon flags as the runtime has them; answers the button pressed.
constexpr int vbOKOnly = 0, vbCritical = 16, vbExclamation = 48, vbInformation = 64;
constexpr int vbOK = 1;
int MsgBox(Text_View prompt, int buttons = vbOKOnly, Text_View title = u"Vortan");

// The folder browser. The item list stands for what the user picked; none when cancelled.
struct Item_Id_List {
  Text path;  // empty for a pick that is no file-system folder
};
using PIDL = std::shared_ptr<const Item_Id_List>;
struct BROWSEINFO {
  HWND hwndOwner = 0;
  PIDL pidlRoot;         // none: the whole name space from the desktop
  Text pszDisplayName;   // a buffer; its content is not used afterwards
  Text lpszTitle;
  uint32_t ulFlags = 0;
};
PIDL SHBrowseForFolder(BROWSEINFO& info);
constexpr int MAX_PATH = 260;
// Fills the buffer (MAX_PATH characters) with the path and a NUL; false for no folder.
bool SHGetPathFromIDList(const PIDL& list, Text& buffer);

// The Open dialog in its 76-byte ANSI record. The filter is name, NUL, patterns pairs ended
// by a second NUL; the file buffer receives the path and a NUL, which must fit nMaxFile
// bytes of the system code page.
struct OPENFILENAME {
  uint32_t lStructSize = 0;
  HWND hwndOwner = 0;
  intptr_t hInstance = 0;
  Text lpstrFilter;
  Text lpstrCustomFilter;
  uint32_t nMaxCustFilter = 0;
  uint32_t nFilterIndex = 0;
  Text lpstrFile;
  uint32_t nMaxFile = 0;
  Text lpstrFileTitle;
  uint32_t nMaxFileTitle = 0;
  Text lpstrInitialDir;
  Text lpstrTitle;
  uint32_t Flags = 0;
};
constexpr uint32_t OPENFILENAME_SIZE_VERSION_400 = 76;
int GetOpenFileNameA(OPENFILENAME& record);
intptr_t App_Instance();

constexpr int SW_SHOWNORMAL = 1;
// Opens a file or address with its default program; above 32 when it started.
intptr_t ShellExecuteA(HWND owner, Text_View operation, Text_View file, Text_View parameters,
                       Text_View directory, int show);

}  // namespace platform
