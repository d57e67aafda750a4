// The settings file Vortan.ini beside the program: reading it into the shared state at
// start, writing it when the dialog is confirmed.
#pragma once
#include "../platform/text.h"

namespace vortan {

// One key of a profile file: "" when the key or the file is missing; at most 255 bytes.
platform::Text Ini_Read(const platform::Text& section, const platform::Text& key, const platform::Text& file);
// Answers whether the file now holds the value.
bool Ini_Write(const platform::Text& section, const platform::Text& key, const platform::Text& value,
               const platform::Text& file);

// The program's folder followed by the file's name.
platform::Text Settings_File();

void Load_Settings();
// Writes every key from the shared state and the three dialog controls it reads, in one
// replace of the file: all of them or, when one cannot be written, none. Answers whether
// every key reached the file.
bool Save_Settings(const platform::Text& folder_path, const platform::Text& bgm_repeat, int hs_speed);

}  // namespace vortan
