// Profile files in the code page, UTF-8 with a mark and UTF-16 with a mark: read through the
// ANSI entry points, and saved whole in the encoding each had, damaged ones included.
#include <gtest/gtest.h>
#include "support/temp_folder.h"
#include "platform/codepage.h"
#include "platform/profile.h"

using namespace platform;
using vortan::testing::Temp_Folder;

namespace {

enum class Form { Cp932, Utf8_Bom, Utf16_Le_Bom, Utf16_Be_Bom };

std::string Utf16(Text_View text, bool little_endian) {
  std::string bytes;
  for (char16_t unit : text) {
    char low = char(unit & 0xFF), high = char(unit >> 8);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// The file's bytes as an editor saves the text in that form.
std::string Saved_As(Form form, Text_View text) {
  switch (form) {
    case Form::Cp932: return To_Ansi(text).value();
    case Form::Utf8_Bom: return "\xEF\xBB\xBF" + To_Utf8(text);
    case Form::Utf16_Le_Bom: return "\xFF\xFE" + Utf16(text, true);
    case Form::Utf16_Be_Bom: return "\xFE\xFF" + Utf16(text, false);
  }
  return {};
}

Text Read_Key(const Text& section, const Text& key, const Text& file, const Text& fallback = u"") {
  Text buffer(256, u'\0');
  GetPrivateProfileStringA(section, key, fallback, buffer, 256, file);
  return buffer.substr(0, buffer.find(u'\0'));
}

}  // namespace

// Keys and values in Japanese, a comment the code page cannot hold (kept as it was), a
// value the code page cannot hold (read as missing: no '?' or look-alike stands in).
TEST(ProfileEncoding, ReadAndSavedWholeInTheFilesOwnEncoding) {
  const Text before_unicode =
      u"; Notepad's café ☕ 😀\r\n"
      u"[Section]\r\n"
      u"北上する速さ= 25\r\n"
      u"画像のﾌｫﾙﾀﾞ=C:\\Música\r\n"
      u"BGMﾌｧｲﾙ=C:\\音楽\\曲.mp3";
  const Text after_unicode =
      u"; Notepad's café ☕ 😀\r\n"
      u"[Section]\r\n"
      u"北上する速さ= 50\r\n"
      u"画像のﾌｫﾙﾀﾞ=C:\\写真\r\n"
      u"BGMﾌｧｲﾙ=C:\\音楽\\曲.mp3\r\n"
      u"画像種類_0= 1\r\n"
      u"[他]\r\n"
      u"k=v\r\n";
  const Text before_cp932 =
      u"; 表\r\n[Section]\r\n北上する速さ= 25\r\n"
      u"画像のﾌｫﾙﾀﾞ=C:\\～\r\nBGMﾌｧｲﾙ=C:\\音楽\\曲.mp3";
  const Text after_cp932 =
      u"; 表\r\n[Section]\r\n北上する速さ= 50\r\n"
      u"画像のﾌｫﾙﾀﾞ=C:\\写真\r\nBGMﾌｧｲﾙ=C:\\音楽\\曲.mp3\r\n"
      u"画像種類_0= 1\r\n[他]\r\nk=v\r\n";
  struct Case { Form form; Text before, folder, after; };
  for (const Case& c : {Case{Form::Cp932, before_cp932, u"C:\\～", after_cp932},
                        {Form::Utf8_Bom, before_unicode, u"missing", after_unicode},
                        {Form::Utf16_Le_Bom, before_unicode, u"missing", after_unicode},
                        {Form::Utf16_Be_Bom, before_unicode, u"missing", after_unicode}}) {
    SCOPED_TRACE(int(c.form));
    Temp_Folder folder;
    Text path = From_Utf8(folder.Write("Vortan.ini", Saved_As(c.form, c.before)));
    EXPECT_EQ(Read_Key(u"SECTION", u"北上する速さ", path), u"25");
    EXPECT_EQ(Read_Key(u"Section", u"画像のﾌｫﾙﾀﾞ", path, u"missing"), c.folder);
    EXPECT_EQ(Read_Key(u"Section", u"BGMﾌｧｲﾙ", path), u"C:\\音楽\\曲.mp3");

    EXPECT_NE(WritePrivateProfileStringA(u"Section", u"北上する速さ", u" 50", path), 0);
    {
      Profile_Batch batch;  // as the dialog saves
      WritePrivateProfileStringA(u"Section", u"画像のﾌｫﾙﾀﾞ", u"C:\\写真", path);
      WritePrivateProfileStringA(u"Section", u"画像種類_0", u" 1", path);
      WritePrivateProfileStringA(u"他", u"k", u"v", path);
      EXPECT_TRUE(batch.Commit());
    }
    EXPECT_EQ(folder.Read("Vortan.ini"), Saved_As(c.form, c.after));
    EXPECT_EQ(Read_Key(u"Section", u"画像のﾌｫﾙﾀﾞ", path), u"C:\\写真");
    // What the entry points cannot carry is refused in every encoding, the file kept.
    EXPECT_EQ(WritePrivateProfileStringA(u"Section", u"k", u"é", path), 0);
    EXPECT_EQ(folder.Read("Vortan.ini"), Saved_As(c.form, c.after));
  }
}

TEST(ProfileEncoding, NewFileIsCodePage932AndDamagedFilesKeepTheirBytes) {
  Temp_Folder folder;
  EXPECT_NE(WritePrivateProfileStringA(u"Section", u"北上する速さ", u" 25", folder.Text_Of("new.ini")), 0);
  EXPECT_EQ(folder.Read("new.ini"), "[Section]\r\n\x96\x6B\x8F\xE3\x82\xB7\x82\xE9\x91\xAC\x82\xB3= 25\r\n");

  const std::string le_old = "\xFF\xFE" + Utf16(u"[s]\r\nk=old\r\n", true);
  const std::string le_new = "\xFF\xFE" + Utf16(u"[s]\r\nk=new\r\n", true);
  const std::string lone_surrogate = Utf16(Text(1, char16_t(0xD83D)) + u";\r\n", true);
  struct Case { const char* name; std::string before, read, after; };
  for (const Case& c : {
           Case{"lone UTF-16 mark", "\xFF\xFE", "", le_new},
           {"lone UTF-8 mark", "\xEF\xBB\xBF", "", "\xEF\xBB\xBF[s]\r\nk=new\r\n"},
           {"odd byte count", le_old + "\x41", "old", le_new + "\x41"},
           {"lone surrogate", le_old + lone_surrogate, "old", le_new + lone_surrogate},
           {"broken UTF-8", "\xEF\xBB\xBF;\xFF\x81]\r\n[s]\r\nk=old\r\n", "old",
            "\xEF\xBB\xBF;\xFF\x81]\r\n[s]\r\nk=new\r\n"},
           {"mark cut short", "\xEF\xBB", "", "\xEF\xBB\r\n[s]\r\nk=new\r\n"}}) {
    SCOPED_TRACE(c.name);
    Text path = From_Utf8(folder.Write("Vortan.ini", c.before));
    EXPECT_EQ(Read_Key(u"s", u"k", path), From_Utf8(c.read));
    EXPECT_NE(WritePrivateProfileStringA(u"s", u"k", u"new", path), 0);
    EXPECT_EQ(folder.Read("Vortan.ini"), c.after);
    EXPECT_EQ(Read_Key(u"s", u"k", path), u"new");
  }
}
