// The dialog on a display that shows it at twice the size: the buttons' faces come from
// their sharp versions pixel for pixel, not from the magnified small ones.
#include <gtest/gtest.h>
#include <QImage>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include "dialog/vortan_p.h"
#include "music/sound_02.h"
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/common/sharp_pictures.h"
#include "platform/x11/display/backend.h"
#include "platform/pump.h"
#include "startup/vortan_b.h"

namespace vortan {
namespace {

// A program of its own: the test list runs it with the scale factor at 2.
TEST(SharpArtwork, ButtonFacesAreDrawnFromTheirSharpVersions) {
  const char* scale = std::getenv("QT_SCALE_FACTOR");
  ASSERT_TRUE(scale && std::string(scale) == "2") << "needs QT_SCALE_FACTOR=2";
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "vortan_widget_tests";
  static char* argv[] = {name, nullptr};
  // Kept to the process's end: the toolkit is not taken down between the exit handlers.
  static platform::Backend* backend = platform::x11_display::Start(argc, argv).release();
  platform::Install_Backend(backend);
  platform::Reset_Session();
  Vortan_B = Vortan_B_Module();
  Sound_02 = Sound_02_Module();
  auto dialog = std::make_unique<Vortan_P>();
  dialog->Show();
  platform::Do_Events();
  QWidget* window = QWidget::find(WId(dialog->Handle_If_Made()));
  ASSERT_NE(window, nullptr);
  QImage shown = window->grab().toImage();
  ASSERT_EQ(shown.width(), window->width() * 2);

  const platform::Image_Control& button = dialog->Img_Button(0);
  platform::Picture sharp = platform::Sharp_Version(button.Get_Picture().get());
  ASSERT_TRUE(sharp);
  ASSERT_EQ(sharp->Height(), 2 * button.Get_Picture()->Height());
  // A column of the face beside its rounded corner: the face has only vertical features, so
  // every such column of the sharp face is the same, however wide the button is stretched.
  platform::Rect area = button.Form_Area();
  int x = (dialog->Client_Left() + area.left) * 2 + 12, top = (dialog->Client_Top() + area.top) * 2;
  int rows_alike = 0;
  for (int y = 0; y < sharp->Height(); ++y)
    if ((shown.pixel(x, top + y) & 0xFFFFFF) == (sharp->Row(y)[12] & 0xFFFFFF)) ++rows_alike;
  EXPECT_EQ(rows_alike, sharp->Height());
  // The magnified small face would repeat each row twice; the sharp one has a rim one pixel
  // of the small face thick that is two rows here, and a highlight right under it.
  EXPECT_NE(shown.pixel(x, top + 2) & 0xFFFFFF, shown.pixel(x, top + 1) & 0xFFFFFF);
  dialog->Unload();
  dialog.reset();
  platform::Do_Events();
}

}  // namespace
}  // namespace vortan
