// The profile file services: code page 932, the reading rules, edits that keep every other
// line, and refusals that leave the file alone (replacement: linux_profile_file_test.cpp and
// the Windows tests).
#include <gtest/gtest.h>
#include "support/temp_folder.h"
#include "platform/codepage.h"
#include "platform/profile.h"

using namespace platform;
using vortan::testing::Make_Fifo;
using vortan::testing::Temp_Folder;

namespace {

// What Ini_Read does with the service: a NUL-filled buffer of 256, cut at its first NUL.
Text Read_Key(const Text& section, const Text& key, const Text& file, int32_t size = 256,
              int32_t* copied = nullptr) {
  // The default passed below is empty, so a missing key and a key with an empty value look the
  // same to callers. The count is in code page bytes, not in units of the returned text: 127 kana
  // give 254.
  Text buffer(size_t(size), u'\0');
  int32_t count = GetPrivateProfileStringA(section, key, u"", buffer, size, file);
  if (copied) *copied = count;
  return buffer.substr(0, buffer.find(u'\0'));
}

std::string Narrow(const Text& text) { return To_Utf8(text); }

}  // namespace

TEST(Code_Page, Cp932TableAndRefusals) {
  struct Case { const char16_t* text; const char* bytes; };
  // The second byte of 表 is 5C, the same as a backslash, so the pair 95 5C must be taken as one
  // character and only the 5C after it as a real backslash.
  for (Case c : {Case{u"～", "\x81\x60"}, {u"－", "\x81\x7C"}, {u"①", "\x87\x40"}, {u"ｶﾅ", "\xB6\xC5"},
                 {u"表\\", "\x95\x5C\x5C"}, {u"画像ﾁｪﾝｼﾞ", "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE"}}) {
    EXPECT_EQ(To_Ansi(c.text).value_or("?"), c.bytes) << Narrow(c.text);
    EXPECT_EQ(From_Ansi(c.bytes), c.text) << Narrow(c.text);
  }
  // No look-alike stands in: ¥ and 〜 would come back as \ and ～.
  for (const char16_t* lacking : {u"é", u"😀", u"a¥b", u"〜", u"\xD800"})
    EXPECT_FALSE(To_Ansi(lacking)) << Narrow(lacking);
  // A lead byte with nothing after it becomes U+FFFD; it is neither dropped nor read past the end.
  EXPECT_EQ(From_Ansi("a\x81"), u"a\uFFFD");
}

TEST(Profile_Read, WindowsReadingRules) {
  Temp_Folder folder;
  // Line endings are mixed and the last line has none, so the reader has to cope with CRLF, bare
  // LF and the end of the file.
  std::string file =
      "key=before any section\r\n"
      "; comment=not a key\r\n"
      "[Other]\r\n"
      "Speed=other section\r\n"
      "  [ section ]  trailing words\n"
      "  SPEED  =  12  \n"
      "speed=second of the same name\r\n"
      "Quoted=\"  in quotes  \"\r\n"
      "Single='x'\r\n"
      "Half=\"only one\r\n"
      "Empty=\r\n"
      "no equals sign\r\n"
      "[\x81\x5D]\r\n"  // "‐", whose second byte is ']'
      "Dash=found\r\n"
      "[SECTION]\r\n"
      "Later=from a second header of the name";
  Text path = From_Utf8(folder.Write("a.ini", file));
  struct Case { Text section, key, value; };
  // The explicit lengths keep the NUL inside the text: section\0junk is 12 units and must match as
  // "section". Of two equal keys the first wins, giving 12, yet a key absent from the first
  // [section] is still found under the later [SECTION]. One pair of quotes around a value is
  // removed, while a lone quote stays.
  for (const Case& c : {Case{u"Section", u"speed", u"12"}, {Text(u"section\0junk", 12), Text(u"Speed\0", 6), u"12"},
                 {u" Section ", u" speed", u"12"}, {u"Section", u"quoted", u"  in quotes  "},
                 {u"Section", u"single", u"x"}, {u"Section", u"half", u"\"only one"},
                 {u"Section", u"empty", u""}, {u"Section", u"key", u""}, {u"Section", u"; comment", u""},
                 {u"Section", u"no equals sign", u""}, {u"Other", u"speed", u"other section"},
                 {u"‐", u"dash", u"found"}, {u"Section", u"later", u"from a second header of the name"},
                 {u"Missing", u"speed", u""}})
    EXPECT_EQ(Read_Key(c.section, c.key, path), c.value) << Narrow(c.section) << "/" << Narrow(c.key);
  Text buffer(8, u'\0');
  // The file has no section s, so the default is copied. A buffer of 8 takes 7 characters and the
  // closing NUL, and the returned count leaves out the NUL.
  EXPECT_EQ(GetPrivateProfileStringA(u"s", u"k", u"fallback", buffer, 8, path), 7);
  EXPECT_EQ(buffer, Text(u"fallbac\0", 8));
  EXPECT_EQ(Read_Key(u"Section", u"speed", folder.Text_Of("missing.ini")), u"");
}

TEST(Profile_Read, ResultBufferHoldsAtMost255BytesAndWholeCharacters) {
  Temp_Folder folder;
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\x82\xA0";  // あ
  Text path = From_Utf8(folder.Write("a.ini", "[s]\r\nascii=" + std::string(300, 'a') + "\r\nwide=" + wide));
  int32_t copied = 0;
  EXPECT_EQ(Read_Key(u"s", u"ascii", path, 256, &copied), Text(255, u'a'));
  EXPECT_EQ(copied, 255);
  // 128 of them would be 256 bytes; the 255th byte alone would be half of one.
  EXPECT_EQ(Read_Key(u"s", u"wide", path, 256, &copied), Text(127, u'あ'));
  EXPECT_EQ(copied, 254);
  // Five bytes less the NUL leave four, which is two characters of two bytes. With a size of 4
  // only three are left, so one character fits and the count is 2.
  EXPECT_EQ(Read_Key(u"s", u"wide", path, 5, &copied), u"ああ");
  EXPECT_EQ(Read_Key(u"s", u"wide", path, 4, &copied), u"あ");
  EXPECT_EQ(copied, 2);
}

TEST(Profile_Write, EditsKeepEveryOtherLine) {
  Temp_Folder folder;
  std::string original =
      "; kept comment\n"
      "\n"
      "[Section]\n"
      "  Speed = 10  \n"
      "Other=1\n"
      "\n"
      "[Next]\n"
      "x=y";
  Text path = From_Utf8(folder.Write("a.ini", original));
  // Section and key match without regard to case, but the line keeps its indentation and its
  // spelling "Speed". The blanks after the old value go, and the rewritten line ends in CRLF
  // although its neighbours use LF.
  EXPECT_NE(WritePrivateProfileStringA(u"section", u"SPEED", u" 25", path), 0);
  // A new key goes after the section's last line that is not blank, so the empty line before
  // [Next] stays where it was.
  EXPECT_NE(WritePrivateProfileStringA(u"Section", u"New", u"v", path), 0);
  // The last line, x=y, has no line ending and must get one first, or the new key would run on
  // into it. An empty value is written as "z=" and does not remove the key.
  EXPECT_NE(WritePrivateProfileStringA(u"Next", u"z", u"", path), 0);
  EXPECT_NE(WritePrivateProfileStringA(u"画像", u"北", u"表", path), 0);
  EXPECT_EQ(folder.Read("a.ini"),
            "; kept comment\n"
            "\n"
            "[Section]\n"
            "  Speed = 25\r\n"
            "Other=1\n"
            "New=v\r\n"
            "\n"
            "[Next]\n"
            "x=y\r\n"
            "z=\r\n"
            "[\x89\xE6\x91\x9C]\r\n"
            "\x96\x6B=\x95\x5C\r\n");
  EXPECT_EQ(Read_Key(u"SECTION", u"speed", path), u"25");
  EXPECT_EQ(Read_Key(u"画像", u"北", path), u"表");

  Text fresh = folder.Text_Of("fresh.ini");
  // A file that does not exist yet is created with just the section and the key.
  EXPECT_NE(WritePrivateProfileStringA(u"Section", u"k", u"v", fresh), 0);
  EXPECT_EQ(folder.Read("fresh.ini"), "[Section]\r\nk=v\r\n");
}

TEST(Profile_Write, RefusalsLeaveTheFileAsItWas) {
  Temp_Folder folder;
  const std::string original = "[s]\r\nk=old\r\n";
  Text path = From_Utf8(folder.Write("a.ini", original));
  struct Case { const char16_t* section; const char16_t* key; const char16_t* value; };
  // A line break in any of the three texts would add lines to the file, and a lone CR counts as
  // one. A character that code page 932 lacks refuses the whole write instead of being replaced.
  // The file is compared after each case, so a partial write shows at the case that caused it.
  for (Case c : {Case{u"s", u"k", u"two\r\nlines"}, {u"s", u"k", u"cr\r"}, {u"s", u"k\n", u"v"},
                 {u"s\r", u"k", u"v"}, {u"s", u"k", u"café"}, {u"s", u"k", u"¥100"}, {u"s", u"é", u"v"}}) {
    EXPECT_EQ(WritePrivateProfileStringA(c.section, c.key, c.value, path), 0) << Narrow(c.value);
    EXPECT_EQ(folder.Read("a.ini"), original);
  }
  // Something other than a regular file in the file's place: refused at once, never waited on.
  if (Make_Fifo(folder.Path_Of("pipe.ini"))) {  // where the file system has named pipes
    EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"v", folder.Text_Of("pipe.ini")), 0);
    EXPECT_EQ(Read_Key(u"s", u"k", folder.Text_Of("pipe.ini")), u"");
  }
  folder.Folder("dir.ini");
  EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"v", folder.Text_Of("dir.ini")), 0);
  // Missing parent folders make the write fail.
  EXPECT_EQ(WritePrivateProfileStringA(u"s", u"k", u"v", folder.Text_Of("no/such/folder.ini")), 0);
}
