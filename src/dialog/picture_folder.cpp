// The picture folder: choosing it in the folder browser with the running count, clearing
// it, and the preview of the selected picture.
#include "platform/codepage.h"
#include "platform/dialog_services.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/pictures.h"
#include "catalogue/catalogue.h"
#include "startup/vortan_b.h"
#include "window_helpers.h"
#include "vortan_p.h"

namespace vortan {

using namespace platform;

namespace {

// A pick runs from the folder browser through the name check to Find_Files, which gathers full
// paths in Found_Files for each enabled kind; the list is then filled with their names. The
// preview joins the folder caption and the selected name back into a path, so caption and list
// have to belong to the same folder. Most steps sit in a Resume_Next of their own, so that one
// failing step does not stop those after it.
const char16_t* const Kind_Patterns[4] = {u"*.bmp", u"*.gif", u"*.jpg", u"*.wmf"};

Text Up_To_Nul(const Text& buffer) { return buffer.substr(0, buffer.find(u'\0')); }

}  // namespace

// An empty answer means the name is acceptable; otherwise the text goes straight into the message
// box.
Text Unsafe_Name_Reason(const Text& name, bool music_file) {
  if (name.find_first_of(u"\r\n") != Text::npos)
    return u"名前に改行が含まれているため、設定ファイルに保存できません。";
  // The length limit below counts bytes, not characters: 128 two-byte characters make 256 and are
  // refused.
  std::optional<std::string> ansi = To_Ansi(name);
  if (!ansi) return u"名前にシフトJISで表せない文字が含まれているため、設定ファイルに保存できません。";
  // The settings file gives back at most 255 bytes of a value.
  if (ansi->size() > 255) return u"名前が長すぎるため（255バイトまで）、設定ファイルに保存できません。";
  if (music_file && name.find(u'"') != Text::npos)
    return u"名前に「\"」が含まれているため、この音楽ファイルは再生できません。";
  return Text();
}

void Vortan_P::Pick_Folder() {
  BROWSEINFO info;
  PIDL picked;
  // Filled with NULs, so a buffer that no call has written to yields an empty path.
  Text buffer(size_t(MAX_PATH), u'\0');
  Text path;
  Resume_Next([&] {
    info.hwndOwner = hWnd();
    info.pszDisplayName = Text(260, u'\0');
    info.lpszTitle = u"ﾌｫﾙﾀﾞをｸﾘｯｸして選択状態にしてから ＯＫ を押してください";
    info.ulFlags = 0;
  });
  Resume_Next([&] { picked = SHBrowseForFolder(info); });
  Resume_Next([&] { SHGetPathFromIDList(picked, buffer); });
  Resume_Next([&] { path = Up_To_Nul(buffer); });
  // A folder the settings file cannot hold is refused now, not lost on the next start.
  if (Text reason = Unsafe_Name_Reason(path, false); !path.empty() && !reason.empty()) {
    MsgBox(u"このフォルダは選べません。\n\n" + path + u"\n\n" + reason, vbExclamation, u"Vortan");
    return;
  }
  Resume_Next([&] { Folder_Path().Set_Caption(path); });
  Found_Count = 0;
  // An empty path skips only the search: the caption is already blank, and the list is still
  // cleared below.
  if (!path.empty()) {
    // Find_Files wants the whole attribute value to match, so no file is taken in two passes, and
    // one both archive and read-only is taken in none.
    for (int16_t attr : {Attr_Normal, Attr_Archive, Attr_Read_Only}) {
      Vortan_B.File_Attr = attr;
      for (int i = 0; i <= 3; ++i)
        if (Vortan_B.Pic_Kind[i] == 1)
          Resume_Next([&] { Find_Files(path + Path_Separator + Kind_Patterns[i], Vortan_B.File_Attr); });
    }
  }
  Resume_Next([&] { List_1().Clear(); });
  for (int j = 0; j < Found_Count; ++j) Resume_Next([&] { List_1().Add_Item(Entry_Name(Found_Files(j))); });
  Resume_Next([&] { Show_Count(Decimal(List_1().List_Count())); });
}

void Vortan_P::Find_Files(const Text& pattern, int16_t attr) {
  // The try encloses the whole loop: an error ends this pattern's search, but the files already
  // found stay and Pick_Folder goes on to the next pattern.
  try {
    Text prefix = Dir_Part(pattern) + Path_Separator;
    Dir_Search search;
    Text name = search.First(pattern, attr);
    while (!name.empty()) {
      if (GetAttr(prefix + name) == attr) {
        Found_Files.ReDim_Preserve(Found_Count);
        Found_Files(Found_Count) = prefix + name;
        Found_Count = Add_16(Found_Count, 1);
        Show_Count(Decimal(Found_Count));
        Do_Events();  // the count runs up while a large folder is searched
      }
      name = search.Next();
    }
  } catch (const Run_Time_Error& error) {
    MsgBox(u"画像ファイルの検索中にエラーが発生しました。\n\nエラー番号: " + Decimal(error.Number()) +
               u"\n" + pattern,
           vbOKOnly | vbExclamation, u"Vortan");
  }
}

// Only the controls change here; Confirm saves the caption, so the cleared folder takes effect
// with OK.
void Vortan_P::Clear_Folder() {
  Resume_Next([&] { List_1().Clear(); });
  Resume_Next([&] { Folder_Path().Set_Caption(u""); });
  Resume_Next([&] { Show_Count(u""); });
}

void Vortan_P::List_1_Click() {
  if (List_1().List_Index() == -1) return;
  double width = 0, height = 0, preview_width = 0, preview_height = 0;
  Text path;
  Resume_Next([] { Set_Screen_Mouse_Pointer(Pointer_Hourglass); });
  Resume_Next([&] { Pic_K().Set_Visible(false); });
  Resume_Next([&] { path = Folder_Path().Caption() + Path_Separator + List_1().List(List_1().List_Index()); });
  // Set in the same step as the load, after it, so an error in loading leaves it false.
  bool loaded = false;
  Resume_Next([&] {
    Pic_F.Set_Picture(Load_Picture(path));
    loaded = true;
  });
  // A file that cannot be loaded has no preview: neither the last picture nor its size
  // stands for it. The next good one shows again.
  if (!loaded) {
    Resume_Next([&] { lbl_PreSize().Set_Caption(u""); });
    Resume_Next([] { Set_Screen_Mouse_Pointer(Pointer_Default); });
    return;
  }
  Resume_Next([&] { width = Pic_F.Scale_Width(); });
  Resume_Next([&] { height = Pic_F.Scale_Height(); });
  Resume_Next([&] { lbl_PreSize().Set_Caption(Decimal((long long)width) + u" * " + Decimal((long long)height)); });
  // The longer side becomes 100 and the other follows in proportion: 800 x 600 gives 100 x 75, and
  // 50 x 25 is enlarged to 100 x 50.
  Resume_Next([&] {
    if (width > height) {
      preview_width = 100;
      preview_height = height * 100 / width;
    } else {
      preview_width = width * 100 / height;
      preview_height = 100;
    }
  });
  Resume_Next([&] { Pic_K().Move(Pic_K().Left(), Pic_K().Top(), CInt(preview_width), CInt(preview_height)); });
  Resume_Next([&] { SetStretchBltMode(Pic_K().hDC(), COLORONCOLOR); });
  Resume_Next([&] {
    StretchBlt(Pic_K().hDC(), 0, 0, CLng(preview_width), CLng(preview_height), Pic_F.hDC(), 0, 0,
               CLng(width), CLng(height), SRCCOPY);
  });
  // Drawn after the stretch, which fills the box and would paint over the edge.
  Resume_Next([&] { Draw_Bevel(Pic_K(), EDGE_RAISED); });
  Resume_Next([&] { Pic_K().Refresh(); });
  Resume_Next([&] { Pic_K().Set_Visible(true); });
  Resume_Next([] { Set_Screen_Mouse_Pointer(Pointer_Default); });
}

}  // namespace vortan
