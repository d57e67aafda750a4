// Reading and writing Vortan.ini: one section, eleven keys with Japanese names, numbers
// written with the runtime's leading blank. A key that does not read leaves its variable;
// a stored value the code page cannot hold keeps its line while its setting is unchanged.
#include "settings.h"
#include "settings_file.h"
#include <cstdint>
#include <map>
#include "catalogue/catalogue.h"
#include "music/sound_02.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/profile.h"
#include "platform/runtime.h"
#include "startup/vortan_b.h"

namespace vortan {

using namespace platform;

namespace {

using namespace settings_file;

Text Kind_Key(int kind) { return Key_Pic_Kind + Decimal(kind); }

// A stored number: decimal, blanks and a fraction allowed, rounded down, 16 bits.
int16_t Whole_Number(const Text& value) {
  std::optional<double> number = Read_Number(value);
  if (!number) Raise(Err_Type_Mismatch);
  return CInt(Floor(*number));
}

// A number key: its default when empty; a value that does not read leaves the variable.
void Read_Number_Key(const Text& key, int16_t fallback, int16_t& variable, const Text& file) {
  Resume_Next([&] {
    Text value = Ini_Read(Section, key, file);
    variable = value.empty() ? fallback : Whole_Number(value);
  });
}

// Reading takes the blanks around a value away and one pair of quotes with them: a text
// that starts or ends in a blank is stored in quotes, so that it reads back whole.
Text Stored_Text(const Text& value) {
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  if (!value.empty() && (blank(value.front()) || blank(value.back()))) return u'"' + value + u'"';
  return value;
}

// The module's state: the keys whose stored values the code page cannot hold, each with the
// text a save would write for the setting as loading left it.
struct Unreadable_Keys {
  std::map<Text, Text> as_loaded;
};

Unreadable_Keys& Unreadable() {
  static Unreadable_Keys keys;
  return keys;
}

// Loading gave such a key its default: storing that default unasked would lose the user's
// own value, so the line stays until the setting changes.
void Note_Unreadable_Keys(const Text& file) {
  std::map<Text, Text>& kept = Unreadable().as_loaded;
  kept.clear();
  auto note = [&](const Text& key, const Text& as_saved) {
    Resume_Next([&] {
      if (Profile_Value_Unreadable(Section, key, file)) kept[key] = as_saved;
    });
  };
  note(Key_Pic_Change, Str(Vortan_B.Pic_Change));
  note(Key_Pic_Size, Str(Vortan_B.Pic_Size));
  note(Key_Pic_Folder, Stored_Text(Vortan_B.Pic_Folder));
  for (int k = 0; k <= 3; ++k) note(Kind_Key(k), Str(Vortan_B.Pic_Kind[k]));
  note(Key_BGM_Kind, Str(Sound_02.BGM_Kind));
  note(Key_BGM_Rpt, Str(Sound_02.BGM_Rpt));
  note(Key_BGM_File, Stored_Text(Sound_02.BGM_File));
  note(Key_North_Speed, Str(Vortan_B.North_Speed));
}

bool Kept_As_Stored(const Text& key, const Text& value) {
  auto kept = Unreadable().as_loaded.find(key);
  return kept != Unreadable().as_loaded.end() && kept->second == value;
}

void Clear_Music_File() {
  Sound_02.BGM_File.clear();
  if (Sound_02.BGM_Kind == 2) Sound_02.BGM_Kind = 0;
}

}  // namespace

Text Ini_Read(const Text& section, const Text& key, const Text& file) {
  Text buffer(256, u'\0');
  GetPrivateProfileStringA(section + u'\0', key + u'\0', u"", buffer, 256, file);
  return buffer.substr(0, buffer.find(u'\0'));
}

bool Ini_Write(const Text& section, const Text& key, const Text& value, const Text& file) {
  return WritePrivateProfileStringA(section, key, value, file) != 0;
}

Text Settings_File() { return Settings_Folder() + Path_Separator + u"Vortan.ini"; }

void Load_Settings() {
  Text file;
  Resume_Next([&] { file = Settings_File(); });
  Read_Number_Key(Key_Pic_Change, 0, Vortan_B.Pic_Change, file);
  Read_Number_Key(Key_Pic_Size, 1, Vortan_B.Pic_Size, file);
  for (int k = 0; k <= 3; ++k) Read_Number_Key(Kind_Key(k), 1, Vortan_B.Pic_Kind[k], file);
  Vortan_B.File_Count = 0;
  Resume_Next([&] {
    Text folder = Ini_Read(Section, Key_Pic_Folder, file);
    if (folder.empty()) {
      Vortan_B.Pic_Folder.clear();
      return;
    }
    Vortan_B.Pic_Folder = folder;
    if (Folder_Check(Vortan_B.Pic_Folder) == False) Vortan_B.Pic_Folder.clear();
    else Make_FileList(Vortan_B.Pic_Folder);
  });
  Read_Number_Key(Key_BGM_Kind, 0, Sound_02.BGM_Kind, file);
  Read_Number_Key(Key_BGM_Rpt, 0, Sound_02.BGM_Rpt, file);
  Resume_Next([&] {
    Text music = Ini_Read(Section, Key_BGM_File, file);
    if (music.empty()) {
      Clear_Music_File();
      return;
    }
    Sound_02.BGM_File = music;
    if (File_Check(Sound_02.BGM_File) != True) Clear_Music_File();
  });
  Read_Number_Key(Key_North_Speed, 25, Vortan_B.North_Speed, file);
  Note_Unreadable_Keys(file);
}

bool Save_Settings(const Text& folder_path, const Text& bgm_repeat, int hs_speed) {
  Profile_Batch batch;  // the keys reach the file in one change, all of them or none
  Text file;
  Resume_Next([&] { file = Settings_File(); });
  bool all_written = true;
  auto write = [&](const Text& key, auto value) {
    bool written = false;
    Resume_Next([&] {
      Text text = value();
      written = Kept_As_Stored(key, text) || Ini_Write(Section, key, text, file);
    });
    all_written = all_written && written;
  };
  write(Key_Pic_Change, [] { return Str(Vortan_B.Pic_Change); });
  write(Key_Pic_Size, [] { return Str(Vortan_B.Pic_Size); });
  Vortan_B.Pic_Folder = folder_path;
  write(Key_Pic_Folder, [] { return Stored_Text(Vortan_B.Pic_Folder); });
  for (int k = 0; k <= 3; ++k) write(Kind_Key(k), [k] { return Str(Vortan_B.Pic_Kind[k]); });
  write(Key_BGM_Kind, [] { return Str(Sound_02.BGM_Kind); });
  Resume_Next([&] {
    std::optional<double> track = Read_Number(bgm_repeat);
    Sound_02.BGM_Rpt = track ? CInt(*track) : 0;
  });
  write(Key_BGM_Rpt, [] { return Str(Sound_02.BGM_Rpt); });
  write(Key_BGM_File, [] { return Stored_Text(Sound_02.BGM_File); });
  write(Key_North_Speed, [&] { return Str(hs_speed); });
  return all_written && batch.Commit();
}

}  // namespace vortan
