// The runtime's number conversions: rounding ties to even, overflow, number texts.
#include <gtest/gtest.h>
#include <cmath>
#include "platform/errors.h"
#include "platform/numbers.h"

using namespace platform;

TEST(Numbers, RoundToNearestWithTiesToEven) {
  struct Case { double in; int out; };
  // A tie goes to the even neighbour, so 511.5 and 512.5 both give 512, and 1.5 and 2.5 both give
  // 2. The range is judged after rounding: 32767.4 becomes 32767 and passes.
  for (Case c : {Case{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {511.5, 512},
                 {512.5, 512}, {0.49999, 0}, {-2.6, -3}, {32767.4, 32767}, {-32768.4, -32768}})
    EXPECT_EQ(CInt(c.in), c.out) << c.in;
  EXPECT_EQ(CLng(2147483647.4), 2147483647);
  EXPECT_EQ(CLng(-2.5), -2);
}

TEST(Numbers, OverflowOutsideTheRange) {
  // 32767.5 ties up to the even 32768, one past the 16-bit range, and -32768.6 rounds to -32769. A
  // NaN fails every comparison, so a check that only asks whether a value is too large or too
  // small would let it through.
  for (double bad : {32767.5, -32768.6, 1e9, std::nan("")}) {
    try {
      CInt(bad);
      // Reached only when CInt returns instead of throwing; it records the value and lets the loop
      // go on.
      ADD_FAILURE() << bad;
    } catch (const Run_Time_Error& e) {
      EXPECT_EQ(e.Number(), Err_Overflow);
    }
  }
  EXPECT_THROW(CLng(2147483647.5), Run_Time_Error);
  EXPECT_THROW(Add_16(32767, 1), Run_Time_Error);
  EXPECT_EQ(Add_16(-32768, 32767), -1);
}

TEST(Numbers, ValReadsTheLeadingNumber) {
  struct Case { const char16_t* in; double out; };
  // Blanks between digits are skipped, so "1 2 3" reads as 123, while a second point ends the
  // number.
  for (Case c : {Case{u" 1234", 1234}, {u"234", 234}, {u"1 2 3", 123}, {u"12abc", 12}, {u"abc", 0},
                 {u"", 0}, {u"\t-7.5", -7.5}, {u"3.2.1", 3.2}})
    EXPECT_DOUBLE_EQ(Val(c.in), c.out) << std::string(c.in, c.in + std::char_traits<char16_t>::length(c.in));
}

TEST(Numbers, ReadNumberAcceptsOnlyWholeNumberTexts) {
  EXPECT_EQ(Read_Number(u" 25 ").value(), 25);
  EXPECT_EQ(Read_Number(u"7.9").value(), 7.9);
  EXPECT_EQ(Read_Number(u"-1.5").value(), -1.5);
  EXPECT_FALSE(Read_Number(u"abc"));
  EXPECT_FALSE(Read_Number(u""));
  // Val would skip this inner blank; here only blanks around the number are accepted.
  EXPECT_FALSE(Read_Number(u"1 2"));
  EXPECT_FALSE(Read_Number(u"."));
}

TEST(Numbers, NumberTexts) {
  EXPECT_EQ(Str(25), u" 25");
  EXPECT_EQ(Str(0), u" 0");
  EXPECT_EQ(Str(-3), u"-3");
  EXPECT_EQ(Format_Hashes(0), u"");
  EXPECT_EQ(Format_Hashes(12), u"12");
}
