// A form shown at a display's scale: magnified layout pixels, the sharp artwork where the
// scale is above one and a half, and only where nothing windowed lies over the image.
#include <gtest/gtest.h>
#include <memory>
#include "platform/port/backend.h"
#include "platform/common/scaled_view.h"
#include "platform/common/session.h"
#include "platform/common/sharp_pictures.h"
#include "platform/fake/display/backend.h"

using namespace platform;

namespace {

class ScaledView : public ::testing::Test {
 protected:
  void SetUp() override { Install_Backend(&fake); Reset_Session(); }
  fake::Fake_Backend fake;
};

constexpr Pixel Plain = 0x111111, Cover = 0x00FF00;
// Each value tells its own position: x 3, y 1 gives 0x20000B, so a wrong pixel in a failure shows
// where it was taken from.
Pixel Sharp_At(int x, int y) { return Pixel(0x200000 + y * 8 + x); }

struct Test_Form : Form {
  Test_Form() : Form(u"test") {
    // Twips at 15 to a pixel make the form 40 by 30 pixels, the size given to the box below.
    Move_Twips(0, 0, 40 * 15, 30 * 15);
    box.Move(0, 0, 40, 30);
    mark.Move(4, 4, 4, 4);
    Surface sharp(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) sharp.Row(y)[x] = Sharp_At(x, y);
    Picture plain = Snapshot(Surface(4, 4, Plain));
    Set_Sharp_Version(plain, Snapshot(sharp));
    mark.Set_Picture(plain);
    cover.Move(6, 4, 10, 10);  // windowed, after the image: hides its right half
  }
  // Members are built in the order declared, so the box must stay ahead of the image and the cover
  // that take it as their container.
  Picture_Box box{*this, 0x0000FF};
  Image_Control mark{*this, box};
  Picture_Box cover{*this, box, Cover};
};

TEST_F(ScaledView, LayoutPixelsMapToTheDevicePixelsTheyCover) {
  Display_Scale scale{144};
  EXPECT_EQ(scale.To_Device(1), 2);  // 1.5 rounded up: pixel 0 covers device 0 and 1
  EXPECT_EQ(scale.To_Layout(1), 0);
  EXPECT_EQ(scale.To_Layout(2), 1);
  // Device pixel -1 divided by 1.5 is -0.67 and must round down to -1; cutting off the fraction
  // would put it in layout pixel 0.
  EXPECT_EQ(scale.To_Layout(-1), -1);
  // 144 / 96 is exactly one and a half, which is not yet above the limit.
  EXPECT_FALSE(scale.Sharp_Artwork());
  EXPECT_TRUE(Display_Scale{192}.Sharp_Artwork());
}

TEST_F(ScaledView, SharpArtworkAboveOneAndAHalfWhereNothingCoversIt) {
  Test_Form form;
  form.Show();
  struct Case { int dpi, x, y; Pixel expected; };
  // At 192 dpi the image starts at device 8, so 11,9 is sharp pixel 3,1, and the cover begins at 6
  // * 2 = 12. At 288 dpi the image starts at 12 and spreads 8 sharp pixels over 12 device pixels:
  // 14 is 2 in, and 2 * 8 / 12 gives sharp column 1.
  for (Case c : {Case{96, 4, 4, Plain}, {96, 6, 4, Cover}, {144, 6, 6, Plain}, {144, 8, 8, Plain},
                 {192, 8, 8, Sharp_At(0, 0)}, {192, 11, 9, Sharp_At(3, 1)}, {192, 12, 8, Cover},
                 {192, 7, 8, 0x0000FF}, {288, 14, 12, Sharp_At(1, 0)}}) {
    Rect pixel{c.x, c.y, c.x + 1, c.y + 1};
    std::vector<Pixel> seen = Scaled_Pixels(form, Display_Scale{c.dpi}, pixel);
    // Must stop the test on a wrong size, since the next line reads the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], c.expected) << c.dpi << " dpi at " << c.x << "," << c.y;
  }
}

TEST_F(ScaledView, AnAreaComesRowByRow) {
  Test_Form form;
  form.Show();
  // Right and bottom are exclusive: 4 columns by 2 rows, so index 4 starts the second row.
  std::vector<Pixel> seen = Scaled_Pixels(form, Display_Scale{192}, {8, 8, 12, 10});
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen[3], Sharp_At(3, 0));
  EXPECT_EQ(seen[4], Sharp_At(0, 1));
}

}  // namespace
