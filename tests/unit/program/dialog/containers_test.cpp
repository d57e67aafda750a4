// The forms layer under the dialog: controls inside bordered picture boxes are composed and
// hit inside the inner area only, and DrawEdge's raised edge.
#include <gtest/gtest.h>
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/dialog_services.h"
#include "platform/fake/display/backend.h"
#include "platform/forms.h"

using namespace platform;

namespace {

class Containers : public ::testing::Test {
 protected:
  void SetUp() override { Install_Backend(&fake); Reset_Session(); }
  fake::Fake_Backend fake;
};

struct Test_Form : Form {
  Test_Form() : Form(u"test") {
    Move_Twips(0, 0, 200 * 15, 100 * 15);
    box.Set_Border_Style(1);
    box.Move(10, 10, 50, 40);
    child.Move(-5, 30, 20, 20);  // sticks out of the box's inner area at the left and bottom
    child.Set_Picture(Snapshot(Surface(20, 20, 0x00FF00)));
  }
  Picture_Box box{*this, 0x0000FF};
  Image_Control child{*this, box};
};

TEST_F(Containers, ChildrenAreComposedInsideTheBordersInnerAreaOnly) {
  Test_Form form;
  form.Show();
  const Surface& s = form.Target();
  EXPECT_EQ(form.box.Scale_Width(), 46);
  EXPECT_EQ(form.child.Form_Area().left, 10 + 2 - 5);
  EXPECT_EQ(s.At(12, 42), 0x00FF00u);   // the child at the inner area's left edge
  EXPECT_EQ(s.At(12, 47), 0x00FF00u);   // its last row inside
  EXPECT_NE(s.At(12, 48), 0x00FF00u);   // the bottom border is not painted over
  EXPECT_NE(s.At(11, 42), 0x00FF00u);   // nor the left border
  EXPECT_EQ(s.At(30, 20), 0x0000FFu);   // the box's back colour inside
  EXPECT_EQ(s.At(10, 10), 0x808080u);   // the sunken border's shadow
  EXPECT_EQ(s.At(59, 49), 0xFFFFFFu);   // and its highlight
  // Hits: the child where it shows, the box on its border, nothing outside.
  EXPECT_EQ(form.Control_At(13, 43), &form.child);
  EXPECT_EQ(form.Control_At(10, 43), &form.box);
  EXPECT_EQ(form.Control_At(8, 43), nullptr);
  form.child.Set_Enabled(false);
  EXPECT_EQ(form.Control_At(13, 43), &form.box);  // a disabled control lets the mouse through
}

TEST_F(Containers, ReleaseGoesToTheControlThatTookThePress) {
  Test_Form form;
  form.Show();
  int downs = 0, ups = 0;
  float up_x = 0;
  form.child.On_Mouse_Down = [&](int, int, float, float) { ++downs; };
  form.child.On_Mouse_Up = [&](int, int, float x, float) { ++ups, up_x = x; };
  form.Deliver_Mouse_Down(Right_Button, 0, 13, 43);
  form.Deliver_Mouse_Up(Right_Button, 0, 150, 90);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(up_x, 150 - 7);  // relative to the child, wherever the pointer went
  form.Deliver_Mouse_Up(Left_Button, 0, 150, 90);  // no press before: nobody
  EXPECT_EQ(ups, 1);
}

TEST_F(Containers, RaisedEdgeIsLightAboveAndLeftDarkBelowAndRight) {
  Surface s(6, 5, 0x123456);
  Device_Context dc{&s, 0, 0, s.Bounds()};
  EXPECT_EQ(DrawEdge(&dc, {0, 0, 6, 5}, EDGE_RAISED, BF_RECT), 1);
  EXPECT_EQ(s.At(0, 0), 0xD4D0C8u);  // outer light
  EXPECT_EQ(s.At(5, 4), 0x404040u);  // outer dark
  EXPECT_EQ(s.At(1, 1), 0xFFFFFFu);  // inner light
  EXPECT_EQ(s.At(4, 3), 0x808080u);  // inner dark
  EXPECT_EQ(s.At(2, 2), 0x123456u);  // the picture inside stays
}

}  // namespace
