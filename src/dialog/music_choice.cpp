// The music choice: none, the music CD with its repeat track, or an MP3 or WAV file picked
// in the Open dialog.
#include "music/sound_02.h"
#include "platform/dialog_services.h"
#include "platform/errors.h"
#include "vortan_p.h"

namespace vortan {

using namespace platform;

void Vortan_P::Img_BGM_MouseDown(int Index, int, int, float, float) { Choose_Music(Index); }
void Vortan_P::lbl_BGM_MouseDown(int Index, int, int, float, float) { Choose_Music(Index); }

void Vortan_P::Choose_Music(int index) {
  Resume_Next([&] { lbl_Button(4).Set_Enabled(false); });
  Resume_Next([&] { BGM_Repeat().Set_Enabled(false); });
  for (int i = 0; i <= 2; ++i) Resume_Next([&] { Img_BGM(i).Set_Picture(Img_Opt(0).Get_Picture()); });
  Resume_Next([&] { Img_BGM(index).Set_Picture(Img_Opt(1).Get_Picture()); });
  if (index == 1) Resume_Next([&] { BGM_Repeat().Set_Enabled(true); });
  if (index == 2) Resume_Next([&] { lbl_Button(4).Set_Enabled(true); });
  Sound_02.BGM_Kind = int16_t(index);
}

void Vortan_P::Pick_BGMFile() {
  OPENFILENAME record;
  int answer = 0;
  Resume_Next([&] {
    record.lStructSize = OPENFILENAME_SIZE_VERSION_400;
    record.hwndOwner = hWnd();
    record.hInstance = App_Instance();
    record.lpstrFilter = Text(u"BGMﾌｧｲﾙ (MP3 WAV)") + u'\0' + u"*.MP3;*.WAV" + u'\0' + u'\0';
    record.nFilterIndex = 0;
    record.lpstrFile = Text(255, u'\0');
    record.nMaxFile = 255;
    record.lpstrFileTitle = Text(255, u'\0');
    record.nMaxFileTitle = 255;
    record.lpstrTitle = u"ﾌｧｲﾙを開く";
    record.Flags = 0;
  });
  Resume_Next([&] { answer = GetOpenFileNameA(record); });
  if (answer == 0) return;
  Text path = record.lpstrFile.substr(0, record.lpstrFile.find(u'\0'));
  // A name the settings file or the multimedia command cannot carry is refused now.
  if (Text reason = Unsafe_Name_Reason(path, true); !reason.empty()) {
    MsgBox(u"このファイルは選べません。\n\n" + path + u"\n\n" + reason, vbExclamation, u"Vortan");
    return;
  }
  Resume_Next([&] { Sound_02.BGM_File = path; });
  Resume_Next([&] { lbl_Fname().Set_Caption(Sound_02.BGM_File); });
}

}  // namespace vortan
