// Settings (placeholder until the settings file lands): every key takes its default.
#include "settings.h"
#include "../music/sound_02.h"
#include "../startup/vortan_b.h"

namespace vortan {

void Load_Settings() {
  Vortan_B.Pic_Change = 0;
  Vortan_B.Pic_Size = 1;
  for (auto& kind : Vortan_B.Pic_Kind) kind = 1;
  Vortan_B.File_Count = 0;
  Vortan_B.Pic_Folder.clear();
  Sound_02.BGM_Kind = 0;
  Sound_02.BGM_Rpt = 0;
  Sound_02.BGM_File.clear();
  Vortan_B.North_Speed = 25;
}

bool Save_Settings(const platform::Text&, const platform::Text&, int) { return false; }

}  // namespace vortan
