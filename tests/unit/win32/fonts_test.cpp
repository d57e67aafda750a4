// The Windows fonts: a Western face the system lacks is not measured (the font mapper's
// stand-in has other widths), while the faces it has, and the dialog's Japanese one, are.
#include <gtest/gtest.h>
#include "platform/controls.h"
#include "platform/win32/display/fonts.h"

namespace vortan::testing {
namespace {

TEST(Win32Fonts, OnlyFacesTheSystemHasAreMeasured) {
  struct Case { const char16_t* name; int charset; bool measured; };
  for (Case c : {Case{u"Vortan No Such Face", 0, false}, {u"Arial Narrow", 0, false}, {u"Tahoma", 0, true},
                 {u"", 128, true}, {u"Vortan No Such Face", 128, true}}) {
    platform::win32_display::Font_Cache fonts;
    platform::Font font;
    if (*c.name) font.name = c.name;
    font.charset = c.charset;
    font.size = 9.75;
    int width = 0, height = 0;
    EXPECT_EQ(fonts.Measure(font, u"9999", width, height), c.measured) << platform::To_Utf8(c.name);
    if (c.measured) {
      EXPECT_GT(width, 0) << platform::To_Utf8(c.name);
    }
  }
}

}  // namespace
}  // namespace vortan::testing
