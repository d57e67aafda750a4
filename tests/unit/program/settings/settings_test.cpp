// Vortan.ini: the file written from scratch byte for byte, the reading rules of each key,
// hand-edited files that survive a write, writes that fail without harming the file, and
// values the code page cannot hold kept while their settings are unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include "support/temp_folder.h"
#include "settings/settings.h"
#include "settings/settings_file.h"
#include "support/fake_program.h"

namespace vortan::testing {
namespace {

using platform::Text;

// The keys as code page 932 bytes.
const std::string K_Change = "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE";
const std::string K_Size = "\x89\xE6\x91\x9C\x82\xCC\xBB\xB2\xBD\xDE";
const std::string K_Folder = "\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE";
const std::string K_Kind = "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F";  // and the digit
// The first three bytes are the ASCII letters BGM, so substr(3) leaves just the code page part and
// a test can put lower case letters in front of it.
const std::string K_BGM_Kind = "\x42\x47\x4D\x8B\xE6\x95\xAA";
const std::string K_BGM_Rpt = "\x42\x47\x4D\xD8\xCB\xDF\xB0\xC4";
const std::string K_BGM_File = "\x42\x47\x4D\xCC\xA7\xB2\xD9";
const std::string K_Speed = "\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3";

// Each test has its own program folder holding Vortan.ini. The folders belong to the fixture
// object, so calling SetUp again inside a test acts as a new program start that still finds the
// file the test wrote earlier.
class Settings : public Fake_Program {
 protected:
  // The path is set after the base set-up, so it holds whatever the base does to fake.
  // Settings_File() builds on it, which keeps each test's file inside its temporary folder.
  void SetUp() override {
    Fake_Program::SetUp();
    fake.app_path = program.Text();
  }
  void Write_Ini(const std::string& bytes) { program.Write("Vortan.ini", bytes); }
  std::string Ini() const { return program.Read("Vortan.ini"); }
  // Covers settings that Save_Settings takes from the globals. The folder, the repeat track text
  // and the speed are handed to it as arguments instead.
  void Set_Defaults() {
    Vortan_B.Pic_Change = 0;
    Vortan_B.Pic_Size = 1;
    for (auto& kind : Vortan_B.Pic_Kind) kind = 1;
    Sound_02.BGM_Kind = 0;
    Sound_02.BGM_File.clear();
  }
  Temp_Folder program, pictures;
};

TEST_F(Settings, FileWrittenFromScratchIsTheTwelveLines) {
  Set_Defaults();
  EXPECT_EQ(Settings_File(), program.Text() + platform::Path_Separator + u"Vortan.ini");
  EXPECT_TRUE(Save_Settings(u"C:\\Pictures", u"", 25));
  // Numbers are stored with a blank after the equals sign and texts without one. The empty repeat
  // text is stored as 0.
  EXPECT_EQ(Ini(), "[Section]\r\n" + K_Change + "= 0\r\n" + K_Size + "= 1\r\n" + K_Folder + "=C:\\Pictures\r\n" +
                       K_Kind + "0= 1\r\n" + K_Kind + "1= 1\r\n" + K_Kind + "2= 1\r\n" + K_Kind + "3= 1\r\n" +
                       K_BGM_Kind + "= 0\r\n" + K_BGM_Rpt + "= 0\r\n" + K_BGM_File + "=\r\n" + K_Speed +
                       "= 25\r\n");
  EXPECT_EQ(Vortan_B.Pic_Folder, u"C:\\Pictures");
}

TEST_F(Settings, MissingFileGivesEveryDefault) {
  Load_Settings();
  EXPECT_EQ(Vortan_B.Pic_Change, 0);
  EXPECT_EQ(Vortan_B.Pic_Size, 1);
  for (int16_t kind : Vortan_B.Pic_Kind) EXPECT_EQ(kind, 1);
  EXPECT_EQ(Vortan_B.Pic_Folder, u"");
  EXPECT_EQ(Vortan_B.File_Count, 0);
  EXPECT_EQ(Sound_02.BGM_Kind, 0);
  EXPECT_EQ(Sound_02.BGM_Rpt, 0);
  EXPECT_EQ(Sound_02.BGM_File, u"");
  EXPECT_EQ(Vortan_B.North_Speed, 25);
}

// An empty value gives the key's default, and text that is no number gives 0. Fractions round
// down, so 7.9 is 7 and -1.5 is -2. That comes before the range check: 32767.9 still fits as
// 32767, while 100000 does not fit 16 bits and gives 0. Values are not limited to the choices a
// setting has, so -7 is kept.
TEST_F(Settings, NumberKeysReadAsTheFileGivesThem) {
  int16_t* const speed = &Vortan_B.North_Speed;
  // The pointer is taken before SetUp and read after the load, so the globals must stay at the
  // same address throughout.
  struct Row { std::string key; const char* value; int16_t expected; int16_t* variable; };
  for (const Row& row : {Row{K_Speed, "", 25, speed}, {K_Speed, "abc", 0, speed}, {K_Speed, "7.9", 7, speed},
                         {K_Speed, "100000", 0, speed}, {K_Speed, " 25", 25, speed}, {K_Speed, "-1.5", -2, speed},
                         {K_Speed, " 32767.9 ", 32767, speed}, {K_Speed, "0x10", 0, speed},
                         {K_Size, "2", 2, &Vortan_B.Pic_Size}, {K_Size, "", 1, &Vortan_B.Pic_Size},
                         {K_Change, "-7", -7, &Vortan_B.Pic_Change}, {K_Kind + "2", "-1", -1, &Vortan_B.Pic_Kind[2]},
                         {K_Kind + "2", "2", 2, &Vortan_B.Pic_Kind[2]}, {K_Kind + "3", "", 1, &Vortan_B.Pic_Kind[3]},
                         {K_BGM_Rpt, "3", 3, &Sound_02.BGM_Rpt}}) {
    SetUp();
    Write_Ini("[Section]\r\n" + row.key + "=" + row.value + "\r\n");
    Load_Settings();
    EXPECT_EQ(*row.variable, row.expected) << "value '" << row.value << "'";
  }
}

// A folder is kept if it exists as a folder, even with no pictures in it, and a music path must
// name an existing file. A path that fails is read as empty, and a failed music path also sets
// BGM_Kind to 0.
TEST_F(Settings, FolderAndMusicFileChecks) {
  pictures.Write("a.jpg");
  pictures.Write("b.bmp");
  std::string song = pictures.Write("song.mp3");
  struct Case { std::string folder; int16_t jpg_kind; int16_t bgm_kind; std::string bgm_file;
                bool folder_kept; int16_t count; int16_t bgm_kind_after; bool file_kept; };
  // With both kinds on, a.jpg and b.bmp count as 2 and song.mp3 is not counted. A jpg kind of -1
  // leaves b.bmp alone, so 1. The fourth row gives a file as the folder, and the last gives a
  // folder as the music file.
  for (const Case& c : {Case{pictures.Path(), 1, 2, song, true, 2, 2, true},
                        {pictures.Path(), -1, 1, pictures.Path_Of("gone.mp3"), true, 1, 1, false},
                        {pictures.Path_Of("gone"), 1, 2, pictures.Path_Of("gone.mp3"), false, 0, 0, false},
                        {pictures.Path_Of("a.jpg"), 1, 2, "", false, 0, 0, false},
                        {program.Path(), 1, 2, pictures.Path(), true, 0, 0, false}}) {
    SetUp();
    Write_Ini("[Section]\r\n" + K_Folder + "=" + c.folder + "\r\n" + K_Kind + "2=" + std::to_string(c.jpg_kind) +
              "\r\n" + K_BGM_Kind + "=" + std::to_string(c.bgm_kind) + "\r\n" + K_BGM_File + "=" + c.bgm_file + "\r\n");
    Load_Settings();
    EXPECT_EQ(Vortan_B.Pic_Folder, c.folder_kept ? platform::From_Utf8(c.folder) : Text()) << c.folder;
    EXPECT_EQ(Vortan_B.File_Count, c.count) << c.folder;
    EXPECT_EQ(Sound_02.BGM_Kind, c.bgm_kind_after) << c.bgm_file;
    EXPECT_EQ(Sound_02.BGM_File, c.file_kept ? platform::From_Utf8(c.bgm_file) : Text()) << c.bgm_file;
  }
}

TEST_F(Settings, LongValueReadsBackCutTo255Bytes) {
  // Each m is one byte, so the cut at 255 bytes is also 255 characters.
  Write_Ini("[Section]\r\n" + K_BGM_File + "=" + std::string(300, 'm') + "\r\n");
  EXPECT_EQ(Ini_Read(u"Section", u"BGMﾌｧｲﾙ", Settings_File()), Text(255, u'm'));
}

TEST_F(Settings, HandEditedFileReadsAndSurvivesAWrite) {
  pictures.Write("a.jpg");
  const std::string before_section = "; Vortan settings, edited by hand\n\n[Other]\nx=1\n\n";
  // The same speed key stands in another section with 99. Reading 40 below proves that the search
  // stops at the end of the right section.
  const std::string after_section = "\n[Tail]\n" + K_Speed + "=99\n";
  Write_Ini(before_section + "[section]\n" +
            "bgm" + K_BGM_Kind.substr(3) + " = 1\n" +                        // ASCII part in lower case
            K_Folder + " = \"" + pictures.Path() + "\"\n" +                 // quoted
            "; a comment inside\n" + K_Speed + "=   40   \n" + "garbage line\n" + after_section);
  Load_Settings();
  EXPECT_EQ(Sound_02.BGM_Kind, 1);
  EXPECT_EQ(Vortan_B.Pic_Folder, pictures.Text());
  EXPECT_EQ(Vortan_B.File_Count, 1);
  EXPECT_EQ(Vortan_B.North_Speed, 40);

  EXPECT_TRUE(Save_Settings(pictures.Text(), u"2.5", 60));
  std::string after = Ini();
  // The repeat key was not in the file, so the save has to add it. The unchanged head and tail
  // show that it goes in before [Tail] and not at the end of the file.
  EXPECT_EQ(after.substr(0, before_section.size()), before_section);
  EXPECT_EQ(after.substr(after.size() - after_section.size()), after_section);
  // A rewritten line keeps the user's spelling of the key and the blank before the equals sign.
  // Everything after that sign is replaced, so the folder loses its needless quotes, and the line
  // now ends in CR LF. Lines that are not rewritten keep their bare LF.
  for (const std::string& kept : {std::string("[section]\n"), std::string("; a comment inside\n"),
                                  std::string("garbage line\n"), "bgm" + K_BGM_Kind.substr(3) + " = 1\r\n",
                                  K_Folder + " =" + pictures.Path() + "\r\n", K_Speed + "= 60\r\n",
                                  K_BGM_Rpt + "= 2\r\n"})
    EXPECT_NE(after.find(kept), std::string::npos) << kept;
  EXPECT_EQ(Sound_02.BGM_Rpt, 2);
  EXPECT_EQ(Vortan_B.North_Speed, 40);  // the scroll bar's value is stored, not taken

  // Starts the program anew on the same file, where the stored speed of 60 now takes effect.
  SetUp();
  Load_Settings();
  EXPECT_EQ(Vortan_B.North_Speed, 60);
  EXPECT_EQ(Sound_02.BGM_Rpt, 2);
  EXPECT_EQ(Vortan_B.Pic_Folder, pictures.Text());
}

// Unlike numbers read from the file, which round down, 2.5 gives 2 and 3.5 gives 4. Text that is
// no number gives 0, but 40000 is too large for 16 bits and leaves the earlier 9 in place. The
// save still succeeds and writes that 9.
TEST_F(Settings, RepeatTrackTextRoundsHalvesToEven) {
  struct Case { const char16_t* text; int16_t before, after; };
  for (Case c : {Case{u"2.5", 9, 2}, {u"3.5", 9, 4}, {u"", 9, 0}, {u"abc", 9, 0}, {u" 7 ", 9, 7}, {u"40000", 9, 9}}) {
    Sound_02.BGM_Rpt = c.before;
    EXPECT_TRUE(Save_Settings(u"", c.text, 25));
    EXPECT_EQ(Sound_02.BGM_Rpt, c.after) << platform::To_Utf8(c.text);
    EXPECT_EQ(Ini_Read(u"Section", u"BGMﾘﾋﾟｰﾄ", Settings_File()), platform::Decimal(c.after));
  }
}

TEST_F(Settings, TextTheCodePageLacksIsReportedAndNotWrittenMangled) {
  Set_Defaults();
  ASSERT_TRUE(Save_Settings(u"/old", u"", 25));
  Sound_02.BGM_File = u"/music/café.mp3";
  // Code page 932 has neither the é nor the yen sign U+00A5. The speed of 30 could be written, yet
  // it must stay 25: a save is all or nothing.
  EXPECT_FALSE(Save_Settings(u"/photos/¥100", u"", 30));
  EXPECT_EQ(Ini_Read(u"Section", u"画像のﾌｫﾙﾀﾞ", Settings_File()), u"/old");
  EXPECT_EQ(Ini_Read(u"Section", u"BGMﾌｧｲﾙ", Settings_File()), u"");
  EXPECT_EQ(Ini_Read(u"Section", u"北上する速さ", Settings_File()), u"25");  // no key went through
}

TEST_F(Settings, ReadOnlyFileIsAFailedSaveAndKept) {
  Set_Defaults();
  const std::string old_file = "[Section]\r\n" + K_Speed + "= 50\r\n";
  program.Write("Vortan.ini", old_file, 0444);
  EXPECT_FALSE(Save_Settings(u"/pics", u"1", 75));
  // Compares the whole file, so a failed save may not leave even a partial write behind.
  EXPECT_EQ(Ini(), old_file);
}

// A folder or music path that starts or ends in a blank is stored in quotes and reads back
// whole; every other text is stored as it is.
TEST_F(Settings, TextsWithBlankEndsReadBackWhole) {
  Set_Defaults();
  // The file must really exist under its name with the trailing blank. If the blank were lost in
  // storing or reading, the load would not find the file and would reset BGM_Kind to 0.
  std::string song = pictures.Write("song.wav ");
  Sound_02.BGM_Kind = 2;
  Sound_02.BGM_File = platform::From_Utf8(song);
  ASSERT_TRUE(Save_Settings(u" pictures", u"", 25));
  EXPECT_NE(Ini().find(K_Folder + "=\" pictures\"\r\n"), std::string::npos);
  EXPECT_NE(Ini().find(K_BGM_File + "=\"" + song + "\"\r\n"), std::string::npos);
  // Read straight from the file, because Load_Settings would empty a folder that does not exist.
  EXPECT_EQ(Ini_Read(u"Section", u"画像のﾌｫﾙﾀﾞ", Settings_File()), u" pictures");
  SetUp();
  Load_Settings();
  EXPECT_EQ(Sound_02.BGM_File, platform::From_Utf8(song));
  EXPECT_EQ(Sound_02.BGM_Kind, 2);

  // Blanks and quotes inside a text do not call for quoting, nor does a quote at its end.
  Sound_02.BGM_File = u"/music/a b.wav";
  ASSERT_TRUE(Save_Settings(u"/a \"b\"", u"", 25));
  EXPECT_NE(Ini().find(K_Folder + "=/a \"b\"\r\n"), std::string::npos);
  EXPECT_NE(Ini().find(K_BGM_File + "=/music/a b.wav\r\n"), std::string::npos);
}

// A hand-edited UTF-8 file may hold a value the code page cannot: it reads as the key's
// default, and an OK that leaves that setting as it was keeps the line as the user wrote it;
// a setting the user changes, and every other key, is written as always.
TEST_F(Settings, ValueTheCodePageCannotHoldKeepsItsLineUntilChanged) {
  using namespace settings_file;
  auto line = [](const Text& key, const std::string& value) { return platform::To_Utf8(key) + "=" + value + "\r\n"; };
  struct Case {
    const char* what;
    Text key;
    std::string stored;
    Text folder;  // what the dialog hands the save
    int speed;
    std::string expected;  // the key's line after the save
  };
  const std::string cafe = "C:\\caf\xC3\xA9", song = "D:\\\xC3\xA9t\xC3\xA9.mp3";
  // A setting counts as kept when the save gets the value the load gave. The stored speed 25é
  // reads as the default 25, so saving 25 leaves the line alone, while 60 replaces it. An
  // unreadable folder reads as empty, so an empty folder argument keeps it.
  for (const Case& c : {Case{"folder kept", Key_Pic_Folder, cafe, u"", 25, line(Key_Pic_Folder, cafe)},
                        {"folder changed", Key_Pic_Folder, cafe, u"C:\\new", 25, line(Key_Pic_Folder, "C:\\new")},
                        {"music kept", Key_BGM_File, song, u"", 25, line(Key_BGM_File, song)},
                        {"speed kept", Key_North_Speed, "25\xC3\xA9", u"", 25, line(Key_North_Speed, "25\xC3\xA9")},
                        {"speed changed", Key_North_Speed, "25\xC3\xA9", u"", 60, line(Key_North_Speed, " 60")}}) {
    SetUp();
    Set_Defaults();
    // The byte order mark marks the file as UTF-8. The repeat key goes from 4 to 3 in the same
    // save, which shows that a kept line does not hold back the other keys.
    Write_Ini("\xEF\xBB\xBF[Section]\r\n" + line(c.key, c.stored) + line(Key_BGM_Rpt, "4"));
    Load_Settings();
    EXPECT_TRUE(Save_Settings(c.folder, u"3", c.speed)) << c.what;
    std::string after = Ini();
    // The key is searched for in its UTF-8 form, so the file must also have kept its encoding.
    EXPECT_NE(after.find(c.expected), std::string::npos) << c.what << ": " << after;
    EXPECT_NE(after.find(line(Key_BGM_Rpt, " 3")), std::string::npos) << c.what << ": " << after;
  }
  // The next load starts from a plain file, as the other tests expect.
  Write_Ini("");
  Load_Settings();
}

}  // namespace
}  // namespace vortan::testing
