// The settings dialog on the real Qt backend under the offscreen platform: the native
// widgets mirror the layer's controls, and what the user does to them comes back.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include "dialog/vortan_p.h"
#include "music/sound_02.h"
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/x11/display/backend.h"
#include "platform/pump.h"
#include "startup/vortan_b.h"

namespace vortan {
namespace {

// The lambda runs on the first call alone, so the tests of this process share one backend.
// QT_QPA_PLATFORM is set before Start because Qt reads it when its application object is made.
platform::Backend& Qt_Offscreen() {
  static std::unique_ptr<platform::Backend> backend = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps referring to argc and argv for as long as its application object lives, so these
    // are static and not locals of the lambda.
    static int argc = 1;
    static char name[] = "vortan_widget_tests";
    static char* argv[] = {name, nullptr};
    return platform::x11_display::Start(argc, argv);
  }();
  return *backend;
}

// Gives each test a newly made dialog, shown on the shared backend. The tests work from both
// sides: through `window` they act as the user on the Qt widgets, through `dialog` they read or
// change the layer's controls.
class DialogWidgets : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Install_Backend(&Qt_Offscreen());
    platform::Reset_Session();
    // These globals outlive a test, so they start over here. The values are set before the dialog
    // is made: the first test expects 40 back as the scroll bar's value and 12 as the combo box's
    // text.
    Vortan_B = Vortan_B_Module();
    Sound_02 = Sound_02_Module();
    Vortan_B.Pic_Size = 1;
    for (auto& kind : Vortan_B.Pic_Kind) kind = 1;
    Vortan_B.North_Speed = 40;
    Sound_02.BGM_Kind = 1;
    Sound_02.BGM_Rpt = 12;
    dialog = std::make_unique<Vortan_P>();
    dialog->Show();
    platform::Do_Events();
    // A fatal failure below skips the test's body, but TearDown still runs; `dialog` is already
    // set by then, so Unload has an object to work on.
    window = QWidget::find(WId(dialog->Handle_If_Made()));
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    dialog->Unload();
    dialog.reset();
    platform::Do_Events();
  }
  // Null for several matches as well as for none, so a widget made twice fails a test too. Looking
  // at direct children leaves out what Qt nests inside other widgets, such as a list's own scroll
  // bars.
  template <class Widget>
  Widget* Only() {
    auto found = window->findChildren<Widget*>(Qt::FindDirectChildrenOnly);
    return found.size() == 1 ? found.front() : nullptr;
  }
  // Finds a label by its exact text, so it has to be looked up again with the new text once a
  // caption changes.
  QLabel* Label_Showing(const QString& text) {
    for (QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
      if (label->text() == text) return label;
    return nullptr;
  }
  std::unique_ptr<Vortan_P> dialog;
  QWidget* window = nullptr;
};

TEST_F(DialogWidgets, TheWindowAndItsWidgetsSitWhereTheControlTableSays) {
  EXPECT_EQ(window->size(), QSize(557, 540));
  EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
  // Qt::Tool is made of several bits that it shares with other window types such as Qt::Dialog, so
  // the whole type field is compared instead of testing for a bit.
  EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);  // not in the task bar
  EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Vortanの設定"));
  EXPECT_FALSE(window->windowIcon().isNull());
  // Client point + the frame (4, 23); the list sits inside the layer's two-pixel border.
  QListWidget* list = Only<QListWidget>();
  ASSERT_NE(list, nullptr);
  // The list's outer box is 169 by 225 at (32, 107); two pixels off each side leave 165 by 221 at
  // (34, 109).
  EXPECT_EQ(list->geometry(), QRect(4 + 16 + 12 + 2, 23 + 16 + 68 + 2, 169 - 4, 225 - 4));
  QScrollBar* bar = nullptr;
  for (QScrollBar* b : window->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) bar = b;
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->geometry(), QRect(4 + 340 + 32, 23 + 16 + 192, 97, 17));
  EXPECT_EQ(bar->minimum(), 10);
  EXPECT_EQ(bar->maximum(), 100);
  EXPECT_EQ(bar->pageStep(), 10);
  EXPECT_EQ(bar->singleStep(), 1);
  EXPECT_EQ(bar->value(), 40);
  EXPECT_EQ(bar->cursor().shape(), Qt::BitmapCursor);  // the hand
  QComboBox* combo = Only<QComboBox>();
  ASSERT_NE(combo, nullptr);
  EXPECT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->count(), 31);
  EXPECT_EQ(combo->currentText(), "12");
  EXPECT_TRUE(combo->isEnabled());
  QLabel* ok = Label_Showing(QString::fromUtf8("設定"));
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->testAttribute(Qt::WA_TransparentForMouseEvents));  // the layer routes its clicks
  // QFontInfo tells which font was really matched, while font().family() would only repeat the one
  // asked for.
  EXPECT_EQ(QFontInfo(ok->font()).family(), "IPAPGothic");
  EXPECT_EQ(ok->font().pixelSize(), 13);
  QLabel* file_button = Label_Showing(QString::fromUtf8("ﾌｧｲﾙ名"));
  ASSERT_NE(file_button, nullptr);
  EXPECT_FALSE(file_button->isEnabled());
  EXPECT_EQ(file_button->font().pixelSize(), 12);  // the music panel keeps the form's font
}

TEST_F(DialogWidgets, TheCreditLineSizesItselfAndEndsBeforeTheLink) {
  EXPECT_LE(dialog->lbl(9).Form_Area().right, dialog->lbl_URL().Form_Area().left);
  QLabel* link = Label_Showing(QString::fromUtf16(Home_Page_Address));
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->font().underline());
}

// The picture count shows all its digits at every count a list holds, in the label's place:
// the substitute font's digits run wider than the layout's 33 pixels were drawn for.
TEST_F(DialogWidgets, ThePictureCountShowsAllItsDigits) {
  // "12" comes last so that a short count follows the five-digit ones: the checks after the loop
  // find that label and expect the usual font and size again.
  for (const char16_t* count : {u"7", u"99", u"999", u"9999", u"10000", u"32767", u"12"}) {
    dialog->Show_Count(count);
    QLabel* label = Label_Showing(QString::fromUtf16(count));
    ASSERT_NE(label, nullptr) << QString::fromUtf16(count).toStdString();
    EXPECT_EQ(label->geometry(), QRect(4 + 16 + 128, 23 + 16 + 44, 33, 17));
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->contentsRect().width())
        << label->text().toStdString() << " in " << QFontInfo(label->font()).family().toStdString();
  }
  // A count that fits is in the dialog's own font.
  EXPECT_EQ(QFontInfo(Label_Showing("12")->font()).family(), "IPAPGothic");
  EXPECT_EQ(Label_Showing("12")->font().pixelSize(), 13);
}

TEST_F(DialogWidgets, ListEntriesAreShownOnceInTheListsOrder) {
  for (const char16_t* name : {u"b.jpg", u"A.bmp", u"c.gif"}) dialog->List_1().Add_Item(name);
  // Nothing is pumped before the checks: additions and Clear must reach the native list at once.
  QListWidget* list = Only<QListWidget>();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "A.bmp");
  EXPECT_EQ(list->item(2)->text(), "c.gif");
  EXPECT_EQ(list->item(0)->sizeHint().width(), 311);  // the horizontal extent
  dialog->List_1().Clear();
  EXPECT_EQ(list->count(), 0);
}

TEST_F(DialogWidgets, DraggingTheThumbAndTypingComeBackInThePump) {
  QScrollBar* bar = nullptr;
  for (QScrollBar* b : window->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) bar = b;
  ASSERT_NE(bar, nullptr);
  // While the slider is down, setSliderPosition also emits sliderMoved, as a real drag does.
  bar->setSliderDown(true);
  std::vector<std::u16string> shown;
  for (int value : {41, 42, 60}) {
    bar->setSliderPosition(value);
    platform::Do_Events();
    // Read after each pump and before the release, so the caption has to follow the thumb during
    // the drag.
    shown.push_back(dialog->lbl_Speed().Caption());
  }
  bar->setSliderDown(false);
  platform::Do_Events();
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"41", u"42", u"60"}));
  EXPECT_EQ(dialog->HS_Speed().Value(), 60);
  // Layer changes do not echo back as user changes.
  dialog->HS_Speed().Set_Value(70);
  platform::Do_Events();
  EXPECT_EQ(bar->value(), 70);
  EXPECT_EQ(dialog->lbl_Speed().Caption(), u"70");
  QComboBox* combo = Only<QComboBox>();
  combo->setEditText("3");
  platform::Do_Events();
  EXPECT_EQ(dialog->BGM_Repeat().Get_Text(), u"3");
  combo->setCurrentIndex(5);
  platform::Do_Events();
  EXPECT_EQ(dialog->BGM_Repeat().Get_Text(), u"5");
}

TEST_F(DialogWidgets, TheListTakesTheFocusWithoutChoosingAnEntry) {
  for (const char16_t* name : {u"a.jpg", u"b.gif"}) dialog->List_1().Add_Item(name);
  QListWidget* list = Only<QListWidget>();
  // A list view that gains the focus with no current entry may make its first one current; that
  // must not reach the layer as a choice.
  QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
  QCoreApplication::sendEvent(list, &focus);
  platform::Do_Events();
  EXPECT_EQ(dialog->List_1().List_Index(), -1);
  EXPECT_EQ(dialog->lbl_PreSize().Caption(), u"");  // no preview ran
}

TEST_F(DialogWidgets, ASelectionInTheListRunsTheClick) {
  // The folder does not exist, so the load must fail. The old size caption is put there so that
  // finding it empty shows the click's code ran.
  dialog->Folder_Path().Set_Caption(u"/nowhere");
  dialog->List_1().Add_Item(u"gone.jpg");
  dialog->lbl_PreSize().Set_Caption(u"640 * 480");
  QListWidget* list = Only<QListWidget>();
  list->setCurrentRow(0);
  platform::Do_Events();
  EXPECT_EQ(dialog->List_1().List_Index(), 0);
  EXPECT_EQ(dialog->lbl_PreSize().Caption(), u"");  // the load failed: no preview
  EXPECT_FALSE(dialog->Pic_K().Visible());
}

}  // namespace
}  // namespace vortan
