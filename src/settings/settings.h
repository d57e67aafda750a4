// The settings file Vortan.ini in the settings folder (beside the program unless the program's
// entry chose another): reading it into the shared state at start, writing it when the dialog
// is confirmed.
#pragma once
#include "platform/text.h"

namespace vortan {

// One key of a profile file: "" when the key or the file is missing; at most 255 bytes.
platform::Text Ini_Read(const platform::Text& section, const platform::Text& key, const platform::Text& file);
// Answers whether the file now holds the value.
bool Ini_Write(const platform::Text& section, const platform::Text& key, const platform::Text& value,
               const platform::Text& file);

// The settings folder (the program's, unless its entry chose another) and the file's name.
platform::Text Settings_File();

void Load_Settings();
// Writes every key from the shared state and the three dialog controls it reads, in one
// replace of the file: all of them or, when one cannot be written, none. Answers whether
// every key reached the file.
bool Save_Settings(const platform::Text& folder_path, const platform::Text& bgm_repeat, int hs_speed);

}  // namespace vortan
