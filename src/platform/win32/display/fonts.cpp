// The program's fonts found among the system's and kept by size and scale.
#ifndef UNICODE
#define UNICODE
#endif
#include "fonts.h"
#include "platform/win32/system/wide_text.h"
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace platform::win32_display {
namespace {

using win32_system::Wide;

// Turns a font description into a GDI font handle and measures text with it. Handle looks the
// description up together with the dpi; on a miss Make_Font builds the font, after Face_For has
// settled on a face by enumerating what the system has installed. Measure goes through Handle too,
// so measured and drawn text share one font object. The cache owns the handles until its
// destructor deletes them, so callers must not delete them.
int CALLBACK Note_Found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration: one match answers the question.
  return 0;
}

bool Font_Installed(const std::wstring& face, BYTE charset) {
  LOGFONTW query{};
  query.lfCharSet = charset;
  // The zeroed structure and the limit of one less than the array keep the name terminated; a
  // longer name is cut.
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
  // The low two bits hold the pitch, the higher ones the font family, hence the mask.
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
  // Taking the smallest name makes the choice independent of the order in which the system
  // enumerates.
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
  // A name outside the table counts as proportional. A missing "MS Gothic" matches no local name
  // either, so it too goes on to the interface fonts, while its Japanese name skips them.
  for (const Known& face : known)
    if (name == face.local) candidates.push_back(face.english), proportional = face.proportional;
  if (proportional)
    for (const wchar_t* ui : {L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI", L"MS PGothic"}) candidates.push_back(ui);
  for (const std::wstring& face : candidates)
    if (!face.empty() && Font_Installed(face, charset)) return face;
  return Any_Face(charset, proportional);
}

// A face of the Western character set that the system lacks has no stand-in worth measuring:
// the font mapper's pick has other widths (and strokes) than the face the program asked for.
bool Stands_In(const Font& font) {
  return font.charset == 0 && !font.name.empty() && !Font_Installed(Wide(font.name), 0);
}

HFONT Make_Font(const Font& font, int dpi) {
  LOGFONTW description{};
  // A negative height asks for the character height without internal leading; a positive one would
  // mean the whole cell.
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

}  // namespace

// A point is 1/72 inch: 9 points give 12 pixels at 96 dpi and 18 at 144. The minimum of 1 matters
// because GDI reads a height of 0 as its default size.
int Pixel_Height(double points, int dpi) { return std::max(1, int(std::lround(points * dpi / 72.0))); }

Font_Cache::~Font_Cache() {
  for (auto& [key, font] : fonts_) DeleteObject(font);
}

void* Font_Cache::Handle(const Font& font, int dpi) {
  Key key{font.name, font.size, font.bold, font.italic, font.underline, font.charset, dpi};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second;
  HFONT made = Make_Font(font, dpi);
  fonts_[key] = made;
  return made;
}

bool Font_Cache::Measure(const Font& font, Text_View text, int& width, int& height, int dpi) {
  if (Stands_In(font)) return false;
  ::HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, Handle(font, dpi));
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

}  // namespace platform::win32_display
