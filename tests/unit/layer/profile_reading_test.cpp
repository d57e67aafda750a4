// How the profile services read a file: sections, keys and values as Windows finds them,
// the default, and the result buffer's limit in whole characters.
#include <gtest/gtest.h>
#include "support/profile_reads.h"
#include "support/temp_folder.h"
#include "platform/codepage.h"
#include "platform/profile.h"

using namespace platform;
using vortan::testing::Narrow;
using vortan::testing::Read_Key;
using vortan::testing::Temp_Folder;

TEST(ProfileRead, WindowsReadingRules) {
  Temp_Folder folder;
  // The lines mix CRLF and bare LF ends, and the last has no line end at all, so the parser must
  // accept each of these.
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
  // Names match without regard to case or outer blanks and stop at an embedded NUL; the explicit
  // lengths 12 and 6 keep that NUL inside the Text. The first of two equal keys wins, yet a later
  // header of the same name still adds its keys. Only a matching pair of quotes is stripped, so
  // Half keeps its single one.
  for (const Case& c : {Case{u"Section", u"speed", u"12"}, {Text(u"section\0junk", 12), Text(u"Speed\0", 6), u"12"},
                 {u" Section ", u" speed", u"12"}, {u"Section", u"quoted", u"  in quotes  "},
                 {u"Section", u"single", u"x"}, {u"Section", u"half", u"\"only one"},
                 {u"Section", u"empty", u""}, {u"Section", u"key", u""}, {u"Section", u"; comment", u""},
                 {u"Section", u"no equals sign", u""}, {u"Other", u"speed", u"other section"},
                 {u"‐", u"dash", u"found"}, {u"Section", u"later", u"from a second header of the name"},
                 {u"Missing", u"speed", u""}})
    EXPECT_EQ(Read_Key(c.section, c.key, path), c.value) << Narrow(c.section) << "/" << Narrow(c.key);
  // The file has no section s, so the fallback is copied: its 8 letters are cut to 7 to leave room
  // for the terminator, which the returned length leaves out.
  Text buffer(8, u'\0');
  EXPECT_EQ(GetPrivateProfileStringA(u"s", u"k", u"fallback", buffer, 8, path), 7);
  EXPECT_EQ(buffer, Text(u"fallbac\0", 8));
  EXPECT_EQ(Read_Key(u"Section", u"speed", folder.Text_Of("missing.ini")), u"");
}

TEST(ProfileRead, ResultBufferHoldsAtMost255BytesAndWholeCharacters) {
  Temp_Folder folder;
  std::string wide;
  for (int i = 0; i < 200; ++i) wide += "\x82\xA0";  // あ
  Text path = From_Utf8(folder.Write("a.ini", "[s]\r\nascii=" + std::string(300, 'a') + "\r\nwide=" + wide));
  // Counts bytes in the code page, not characters: 127 two-byte characters give 254.
  int32_t copied = 0;
  EXPECT_EQ(Read_Key(u"s", u"ascii", path, 256, &copied), Text(255, u'a'));
  EXPECT_EQ(copied, 255);
  // 128 of them would be 256 bytes; the 255th byte alone would be half of one.
  EXPECT_EQ(Read_Key(u"s", u"wide", path, 256, &copied), Text(127, u'あ'));
  EXPECT_EQ(copied, 254);
  // Size 5 leaves 4 bytes beside the terminator, two whole characters; size 4 leaves 3, so one
  // character fits and a byte stays unused.
  EXPECT_EQ(Read_Key(u"s", u"wide", path, 5, &copied), u"ああ");
  EXPECT_EQ(Read_Key(u"s", u"wide", path, 4, &copied), u"あ");
  EXPECT_EQ(copied, 2);
}
