// The settings file Vortan.ini beside the program: reading it into the shared state at
// start, writing it when the dialog is confirmed.
#pragma once
#include "../platform/text.h"

namespace vortan {

void Load_Settings();
// Writes every key from the shared state and the three dialog controls it reads; answers
// whether every key reached the file.
bool Save_Settings(const platform::Text& folder_path, const platform::Text& bgm_repeat, int hs_speed);

}  // namespace vortan
