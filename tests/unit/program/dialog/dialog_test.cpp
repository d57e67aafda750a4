// The settings dialog on the recording backend: loading from the settings, the label
// buttons, the option groups, the kinds and the folder listing, the preview, the music
// panel, the colour walk, and the names that are refused.
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include "catalogue/catalogue.h"
#include "support/temp_folder.h"
#include "dialog/vortan_p.h"
#include "platform/random.h"
#include "settings/settings.h"
#include "support/fake_program.h"

namespace vortan::testing {
namespace {

using platform::Text;

// A 24-bit bitmap of the given size, grey.
std::string Bitmap(int width, int height) {
  // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
  // 16, while 640 gives 1920 and needs no padding.
  int row = (width * 3 + 3) & ~3;
  int pixels = row * height;
  // Every byte starts as 0x80, which makes the pixels grey. The header bytes start that way too,
  // so the writes below have to cover all 54 of them, zero fields included.
  std::string b(size_t(54 + pixels), '\x80');
  // Writes the value lowest byte first, as the bitmap format wants it: 54 in four bytes becomes 36
  // 00 00 00 in hex.
  auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
  };
  b[0] = 'B', b[1] = 'M';
  // The file size is the 54 header bytes plus the pixels. For 640 by 480 that is 1920 * 480 =
  // 921600, so 921654 is stored here and 921600 in the image size field at offset 34.
  put(2, uint32_t(54 + pixels), 4), put(6, 0, 4), put(10, 54, 4), put(14, 40, 4);
  put(18, uint32_t(width), 4), put(22, uint32_t(height), 4), put(26, 1, 2), put(28, 24, 2);
  put(30, 0, 4), put(34, uint32_t(pixels), 4), put(38, 2835, 4), put(42, 2835, 4), put(46, 0, 4), put(50, 0, 4);
  return b;
}

// The fixture for the settings dialog. A test first fills Vortan_B, Sound_02 and the fake's
// prepared answers, then calls Open, because loading copies the settings into the controls. It
// then drives the controls through form coordinates and checks captions, the globals, the fake's
// log or the stored file.
class Dialog : public Fake_Program {
 protected:
  // Also called by hand inside tests that loop over cases, so that each case starts from these
  // defaults again. The assignments follow the base set-up so that they have the last word.
  void SetUp() override {
    Fake_Program::SetUp();
    // The settings file is written under the application path, so pointing that at a temporary
    // folder gives each test its own Vortan.ini.
    fake.app_path = program.Text();
    // What Load_Settings gives without a file.
    Vortan_B.Pic_Size = 1;
    for (auto& kind : Vortan_B.Pic_Kind) kind = 1;
    Vortan_B.North_Speed = 25;
  }
  // The dialog goes first, while the fake backend and the temporary folders it may still refer to
  // exist.
  void TearDown() override { dialog.reset(); }

  // The reference stays valid until the dialog is reset or Open is called again. A second Open
  // would build the new dialog before destroying the old one, which is why the looping tests reset
  // it at the end of each round.
  Vortan_P& Open() {
    dialog = std::make_unique<Vortan_P>();
    dialog->Show();  // loads, zooms open and composes, without the modal loop
    return *dialog;
  }
  // A press and a release of a control, both at its top-left corner unless told otherwise.
  void Press(platform::Control& c, int button = platform::Left_Button) {
    // Deliver_Mouse_Down takes form coordinates, so the control's own area is turned into a point
    // one pixel inside its corner. Another control lying on top at that point would get the press
    // instead.
    platform::Rect a = c.Form_Area();
    dialog->Deliver_Mouse_Down(button, 0, a.left + 1, a.top + 1);
  }
  // A release goes to the control that took the press, so the point may lie anywhere, even outside
  // that control.
  void Release_At(int x, int y, int button = platform::Left_Button) { dialog->Deliver_Mouse_Up(button, 0, x, y); }
  // Unloading the form does not destroy the object, so a test may still ask the dialog whether it
  // is loaded after a click that closed it.
  void Click(platform::Control& c, int button = platform::Left_Button) {
    Press(c, button);
    platform::Rect a = c.Form_Area();
    Release_At(a.left + 1, a.top + 1, button);
  }
  // An empty picture converts to false and means that no mark was drawn at all. That differs from
  // the "off" picture, which is a real picture and converts to true.
  platform::Picture Mark(platform::Image_Control& image) { return image.Get_Picture(); }
  std::vector<Text> Entries() {
    std::vector<Text> out;
    for (int i = 0; i < dialog->List_1().List_Count(); ++i) out.push_back(dialog->List_1().List(i));
    return out;
  }
  // A stored value as the profile reader gives it back: without the number text's blank.
  Text Stored(const char16_t* key) { return Ini_Read(u"Section", key, Settings_File()); }

  // Members are destroyed in reverse order, so the dialog declared below these folders would go
  // before them even without TearDown.
  Temp_Folder program, pictures;
  std::unique_ptr<Vortan_P> dialog;
};

// ---- the frame ----

TEST_F(Dialog, OpensCentredAtTheFixedOuterSizeAndZoomsFromThePointer) {
  // The pointer has to be placed before Open, since the start of the zoom is taken while the
  // dialog loads.
  fake.cursor_x = 700, fake.cursor_y = 20;
  Vortan_P& d = Open();
  platform::Rect area = d.Screen_Area();
  EXPECT_EQ(area.Width(), 557);
  EXPECT_EQ(area.Height(), 540);
  // (1024 - 557) / 2 is 233.5, so the tolerance accepts 233 as well as 234. The vertical centre is
  // a whole number, 114, and is compared exactly.
  EXPECT_NEAR(area.left, (1024 - 557) / 2.0, 0.5);
  EXPECT_EQ(area.top, (768 - 540) / 2);
  EXPECT_EQ(d.Client_Width(), 549);
  EXPECT_EQ(d.List_Extent, 311);
  EXPECT_EQ(d.List_1().Horizontal_Extent(), 311);
  // The opening zoom is a single animation from an empty rectangle at the pointer to the window's
  // final area.
  ASSERT_EQ(fake.animations.size(), 1u);
  EXPECT_EQ(fake.animations[0].first.left, 700);
  EXPECT_EQ(fake.animations[0].first.Width(), 0);
  EXPECT_EQ(fake.animations[0].second.left, area.left);
  EXPECT_EQ(fake.animations[0].second.bottom, area.bottom);
  // The close box unloads like Cancel and zooms back to where the pointer was at the start.
  fake.cursor_x = 5;
  d.Deliver_Close();
  EXPECT_FALSE(d.Loaded());
  ASSERT_EQ(fake.animations.size(), 2u);
  EXPECT_EQ(fake.animations[1].second.left, 700);
  // Closing must not save: no settings file may have appeared in the program folder.
  EXPECT_FALSE(std::ifstream(program.Path_Of("Vortan.ini")).good());
}

TEST_F(Dialog, UnknownPointerZoomsFromTheScreensCorner) {
  fake.cursor_known = false;
  // A leftover value is planted so that the check for 0 proves the load overwrote it, not just
  // that it was 0 already.
  Vortan_B.Zoom_X = 9;
  Open();
  EXPECT_EQ(Vortan_B.Zoom_X, 0);
  EXPECT_EQ(fake.animations.at(0).first.top, 0);
}

// ---- loading every control from the settings ----

TEST_F(Dialog, LoadShowsTheSettingsAndLeavesOutOfRangeValuesUnmarked) {
  // The first six fields are the stored settings; the rest are what the controls must show for
  // them.
  struct Case {
    int16_t change, size, bgm_kind, rpt, speed, jpg_kind;
    bool change_marks, size_marks, repeat_on, file_button_on;
    int bar;
    const char16_t* speed_text;
    const char16_t* repeat_text;
  };
  // The last two rows hold the out-of-range values. Speeds 5 and 101 leave the bar at 25 while the
  // label still shows the stored number, and a repeat count of 0 is shown as blank text.
  for (Case c : {Case{0, 1, 0, 0, 40, 1, true, true, false, false, 40, u"40", u""},
                 Case{1, 0, 1, 12, 100, 0, true, true, true, false, 100, u"100", u"12"},
                 Case{2, -1, 2, 0, 5, 2, false, false, false, true, 25, u"5", u""},
                 Case{0, 1, 7, 3, 101, -1, true, true, false, false, 25, u"101", u"3"}}) {
    SetUp();
    Vortan_B.Pic_Change = c.change, Vortan_B.Pic_Size = c.size, Vortan_B.North_Speed = c.speed;
    Vortan_B.Pic_Kind[2] = c.jpg_kind;
    Sound_02.BGM_Kind = c.bgm_kind, Sound_02.BGM_Rpt = c.rpt, Sound_02.BGM_File = u"/music/a.mp3";
    Vortan_P& d = Open();
    // Names the failing row in the output; the four rows give 0, 1001, 2002 and 7.
    SCOPED_TRACE(c.change * 1000 + c.bgm_kind);
    EXPECT_EQ(bool(Mark(d.Img_SR(0))), c.change_marks);
    EXPECT_EQ(bool(Mark(d.Img_Size(1))), c.size_marks);
    if (c.change_marks) {
      // The stored order is itself the index of the option image that carries the chosen mark.
      EXPECT_EQ(Mark(d.Img_SR(c.change)), d.Img_Opt(1).Get_Picture());
    }
    EXPECT_EQ(d.BGM_Repeat().Enabled(), c.repeat_on);
    EXPECT_EQ(d.lbl_Button(4).Enabled(), c.file_button_on);
    // Unlike the order and size groups, the music group draws all its marks even for an unknown
    // kind: with 7, all three images show the "off" picture.
    for (int i = 0; i <= 2; ++i)
      EXPECT_EQ(Mark(d.Img_BGM(i)), d.Img_Opt(i == c.bgm_kind ? 1 : 0).Get_Picture()) << i;
    EXPECT_EQ(d.HS_Speed().Value(), c.bar);
    EXPECT_EQ(d.lbl_Speed().Caption(), c.speed_text);
    EXPECT_EQ(d.BGM_Repeat().Get_Text(), c.repeat_text);
    // The list has 31 entries: a blank one at index 0, which stands for no repeat count, and then
    // numbers up to "30" at index 30.
    EXPECT_EQ(d.BGM_Repeat().List_Count(), 31);
    EXPECT_EQ(d.BGM_Repeat().List(0), u"");
    EXPECT_EQ(d.BGM_Repeat().List(30), u"30");
    EXPECT_EQ(d.lbl_Fname().Caption(), u"/music/a.mp3");
    // A kind counts as valid when it is 0 or 1, and both draw a picture. The values 2 and -1 leave
    // the image empty.
    EXPECT_EQ(bool(Mark(d.Img_Kind(2))), c.jpg_kind == 0 || c.jpg_kind == 1);
    EXPECT_EQ(d.lbl_Kei().Caption(), u"");  // no pictures: nothing, not "0"
    EXPECT_EQ(d.lbl_PreSize().Caption(), u"");
    // In the Windows API 5 is EDGE_RAISED and 15 is BF_RECT, so this is a raised edge on all four
    // sides of a 100 by 100 area.
    EXPECT_TRUE(Logged("DrawEdge 0,0,100,100 5 15"));
    dialog.reset();
  }
}

TEST_F(Dialog, LoadListsTheCatalogueByTheNamesOnDisk) {
  pictures.Write("B.jpg");
  pictures.Write("a.bmp");
  Vortan_B.Pic_Folder = pictures.Text();
  // The catalogue is built before Open because loading fills the list from it; Open is not asked
  // to scan the folder here.
  Make_FileList(Vortan_B.Pic_Folder);
  ASSERT_EQ(Vortan_B.File_Count, 2);
  Vortan_P& d = Open();
  EXPECT_EQ(Entries(), (std::vector<Text>{u"a.bmp", u"B.jpg"}));
  EXPECT_EQ(d.lbl_Kei().Caption(), u"2");
  EXPECT_EQ(d.Folder_Path().Caption(), pictures.Text());
  // The lookup ignores case but answers with the spelling on disk. A path whose file does not
  // exist gives an empty name.
  EXPECT_EQ(Entry_Name(pictures.Text_Of("A.BMP")), u"a.bmp");
  EXPECT_EQ(Entry_Name(pictures.Text_Of("gone.bmp")), u"");
}

// Folder layouts on which the list filled from the catalogue's own listing must hold what
// the entry name of each File_List path, asked of the file system, gives: the same entries
// in the same order and the same count, also where the paths changed after the catalogue.
TEST_F(Dialog, ListFromTheCataloguesListingIsWhatEachPathsEntryNameGives) {
  using Setup = std::function<void(const Temp_Folder&)>;
  // The first function fills the folder before the catalogue is made. The second, which may be
  // null, alters File_List afterwards, so that the paths and the catalogue's own listing disagree.
  struct Layout {
    const char* what;
    Setup make, after;
  };
  // The inner function keeps its own copy of the names, since the argument is gone by the time a
  // layout is run.
  auto files = [](std::vector<const char*> names) {
    return [names](const Temp_Folder& folder) {
      for (const char* name : names) folder.Write(name);
    };
  };
  // Declared outside the loop because one of the layouts refers to it when it runs.
  Temp_Folder elsewhere;
  elsewhere.Write("e.jpg");
  const std::vector<Layout> layouts = {
      {"plain names", files({"b.jpg", "A.bmp", "c.GIF", "d.wmf", "e.jpeg"}), nullptr},
      {"names alike but for case", files({"a.jpg", "A.jpg", "B.gif", "b.GIF", "c.bmp"}), nullptr},
      {"alike beyond ASCII", files({"α.jpg", "Α.jpg", "ä.bmp", "Ä.bmp", "ａ.gif", "Ａ.gif", "写真.wmf"}), nullptr},
      {"wildcards in names", files({"a*.jpg", "a1.jpg", "?.gif", "x.gif", "b.bmp"}), nullptr},
      {"hidden, read-only and folders",
       [](const Temp_Folder& folder) {
         folder.Write(".h.jpg");
         folder.Write("r.jpg", "x", 0444);
         folder.Write("n.bmp");
         // A folder whose name ends like a picture file, to show that both ways of filling the
         // list treat it alike.
         folder.Folder("d.gif");
       },
       nullptr},
      {"paths changed after the catalogue", files({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "other.txt"}),
       [&](const Temp_Folder& folder) {
         // File_List counts from 1. This entry now names an existing file in the same folder that
         // the catalogue left out as no picture.
         Vortan_B.File_List(1) = folder.Text_Of("other.txt");
         Vortan_B.File_List(2) = elsewhere.Text_Of("e.jpg");
         Vortan_B.File_List(3) = folder.Text_Of("missing.jpg");
         // The missing path was just put in slot 3. The swap moves it to slot 4 and brings the
         // former fourth path into slot 3, so the order changes as well.
         std::swap(Vortan_B.File_List(4), Vortan_B.File_List(3));
       }},
      {"a path added after the catalogue", files({"a.jpg", "b.txt"}),
       [](const Temp_Folder& folder) {
         // The array grows from one entry to two and keeps the first. File_Count has to be raised
         // with it, because the readers of the list go by that count.
         Vortan_B.File_List.ReDim_Preserve(2);
         Vortan_B.File_List(2) = folder.Text_Of("b.txt");
         Vortan_B.File_Count = 2;
       }},
  };
  for (const Layout& layout : layouts) {
    SetUp();
    Temp_Folder here;
    layout.make(here);
    Vortan_B.Pic_Folder = here.Text();
    Make_FileList(Vortan_B.Pic_Folder);
    if (layout.after) layout.after(here);
    Vortan_P& d = Open();
    // What the dialog listed is copied out before the list is cleared for the comparison.
    std::vector<Text> listed = Entries();
    Text count = d.lbl_Kei().Caption();
    // The expected entries go through the same list control, so whatever it does to items on
    // adding affects both sides equally.
    d.List_1().Clear();
    for (int j = 1; j <= Vortan_B.File_Count; ++j) d.List_1().Add_Item(Entry_Name(Vortan_B.File_List(j)));
    EXPECT_EQ(listed, Entries()) << layout.what;
    // The label must give the number of listed entries, or stay blank when the catalogue is empty.
    Text expected_count = Vortan_B.File_Count ? platform::From_Utf8(std::to_string(listed.size())) : u"";
    EXPECT_EQ(count, expected_count) << layout.what;
    dialog.reset();
  }
}

// ---- the buttons ----

TEST_F(Dialog, RandomThenOkWritesTheOrderAndTheOtherKeysAsTheyWere) {
  Vortan_P& d = Open();
  // This click lands on the label; the one further down lands on the option image. Both belong to
  // the same option.
  Click(d.lbl_Rdm_Seq(1));
  EXPECT_EQ(Vortan_B.Pic_Change, 1);
  EXPECT_EQ(Mark(d.Img_SR(1)), d.Img_Opt(1).Get_Picture());
  EXPECT_EQ(Mark(d.Img_SR(0)), d.Img_Opt(0).Get_Picture());
  Click(d.Img_SR(1));  // the chosen one again: nothing changes
  EXPECT_EQ(Vortan_B.Pic_Change, 1);
  Click(d.lbl_Button(2));
  EXPECT_FALSE(d.Loaded());
  // The change made by the click reaches the file, while the size, speed and repeat count go back
  // as they were loaded.
  EXPECT_EQ(Stored(u"画像ﾁｪﾝｼﾞ"), u"1");
  EXPECT_EQ(Stored(u"画像のｻｲｽﾞ"), u"1");
  EXPECT_EQ(Stored(u"北上する速さ"), u"25");
  EXPECT_EQ(Stored(u"BGMﾘﾋﾟｰﾄ"), u"0");
}

TEST_F(Dialog, APressOnOkReleasedOutsideStillSavesAndAnyButtonActs) {
  Vortan_P& d = Open();
  Press(d.lbl_Button(2), platform::Right_Button);
  // Between press and release the button's face shows the pressed picture; the save waits for the
  // release.
  EXPECT_EQ(Mark(d.Img_Button(2)), d.Img_O_button(0).Get_Picture());
  Release_At(5, 500, platform::Right_Button);  // over the skin, far from the button
  EXPECT_FALSE(d.Loaded());
  EXPECT_EQ(Stored(u"画像ﾁｪﾝｼﾞ"), u"0");
}

TEST_F(Dialog, CancelWritesNothingAndTheFaceRimDoesNothing) {
  Vortan_P& d = Open();
  // The caption label covers just part of the button's face. A press on the face outside the label
  // must not cancel, although it looks like part of the button.
  platform::Rect face = d.Img_Button(3).Form_Area();
  d.Deliver_Mouse_Down(1, 0, face.left + 1, face.top + 1);  // the rim above the caption
  d.Deliver_Mouse_Up(1, 0, face.left + 1, face.top + 1);
  EXPECT_TRUE(d.Loaded());
  Click(d.lbl_Button(3));
  EXPECT_FALSE(d.Loaded());
  EXPECT_FALSE(std::ifstream(program.Path_Of("Vortan.ini")).good());
}

TEST_F(Dialog, OkThatCannotWriteSaysWhatAndWhereAndStaysOpen) {
  // The settings path now lies in a folder that does not exist, so the write must fail.
  fake.app_path = program.Text() + u"/missing/folder";
  Vortan_P& d = Open();
  Click(d.lbl_Button(2));
  EXPECT_TRUE(d.Loaded());
  ASSERT_EQ(fake.message_boxes.size(), 1u);
  // The message has to state both that saving failed and the full path of the settings file.
  EXPECT_NE(fake.message_boxes[0].find(u"保存できませんでした"), Text::npos);
  EXPECT_NE(fake.message_boxes[0].find(Settings_File()), Text::npos);
  // Once the folder is there, the same OK saves and closes.
  std::filesystem::create_directories(program.Path() + "/missing/folder");
  // The dialog was neither closed nor reopened in between, so this shows that a failed save leaves
  // it usable.
  Click(d.lbl_Button(2));
  EXPECT_FALSE(d.Loaded());
}

TEST_F(Dialog, OkAfterClearStoresAnEmptyFolder) {
  pictures.Write("a.jpg");
  Vortan_B.Pic_Folder = pictures.Text();
  Make_FileList(Vortan_B.Pic_Folder);
  Vortan_P& d = Open();
  ASSERT_EQ(d.List_1().List_Count(), 1);
  Click(d.lbl_Button(1));
  EXPECT_EQ(d.List_1().List_Count(), 0);
  EXPECT_EQ(d.Folder_Path().Caption(), u"");
  EXPECT_EQ(d.lbl_Kei().Caption(), u"");
  Click(d.lbl_Button(2));
  EXPECT_EQ(Stored(u"画像のﾌｫﾙﾀﾞ"), u"");
  // An empty string read back is weak evidence on its own, so the file itself must exist too.
  EXPECT_TRUE(std::ifstream(program.Path_Of("Vortan.ini")).good());
}

// ---- the picture options ----

TEST_F(Dialog, SizeOptionRepairsAnOutOfRangeValue) {
  // Neither size option matches 3, so both start without a mark. The click must store a valid
  // value and also draw both marks, the "off" one included.
  Vortan_B.Pic_Size = 3;
  Vortan_P& d = Open();
  EXPECT_FALSE(Mark(d.Img_Size(0)));
  Click(d.lbl_Size(0), platform::Right_Button);
  EXPECT_EQ(Vortan_B.Pic_Size, 0);
  EXPECT_EQ(Mark(d.Img_Size(0)), d.Img_Opt(1).Get_Picture());
  EXPECT_EQ(Mark(d.Img_Size(1)), d.Img_Opt(0).Get_Picture());
}

// The folder caption, not the catalogue, decides what gets listed. For an empty or missing folder
// the old entry and count stay, but the caption is still taken over as the picture folder.
TEST_F(Dialog, SwitchingAKindListsTheFolderOnlyWhenItExists) {
  pictures.Write("a.jpg");
  pictures.Write("b.gif");
  struct Case { Text folder; bool lists; };
  for (Case c : {Case{u"", false}, Case{pictures.Text() + u"/missing", false}, Case{pictures.Text(), true}}) {
    SetUp();
    Vortan_P& d = Open();
    // A planted entry that is in no folder, so a list left alone can be told from one filled anew.
    // The count cannot show this, being "1" in both outcomes.
    d.List_1().Add_Item(u"old.bmp");
    d.lbl_Kei().Set_Caption(u"1");
    d.Folder_Path().Set_Caption(c.folder);
    Click(d.lbl_Kind(1));  // .gif off
    EXPECT_EQ(Vortan_B.Pic_Kind[1], 0);
    EXPECT_EQ(Mark(d.Img_Kind(1)), d.Img_Ra(0).Get_Picture());
    EXPECT_EQ(Vortan_B.Pic_Folder, c.folder);
    if (c.lists) {
      EXPECT_EQ(Entries(), std::vector<Text>{u"a.jpg"});
      EXPECT_EQ(d.lbl_Kei().Caption(), u"1");
    } else {
      EXPECT_EQ(Entries(), std::vector<Text>{u"old.bmp"});
      EXPECT_EQ(d.lbl_Kei().Caption(), u"1");
    }
    dialog.reset();
  }
}

TEST_F(Dialog, TheLastKindOffEmptiesTheListAndTheCount) {
  pictures.Write("a.jpg");
  // Index 2, the jpeg kind, is the one kind left on, so switching it off leaves nothing to list.
  // The count then goes blank rather than to "0".
  Vortan_B.Pic_Kind[0] = Vortan_B.Pic_Kind[1] = Vortan_B.Pic_Kind[3] = 0;
  Vortan_B.Pic_Folder = pictures.Text();
  Make_FileList(Vortan_B.Pic_Folder);
  Vortan_P& d = Open();
  ASSERT_EQ(d.lbl_Kei().Caption(), u"1");
  Click(d.Img_Kind(2));
  EXPECT_EQ(d.List_1().List_Count(), 0);
  EXPECT_EQ(d.lbl_Kei().Caption(), u"");
  // An out-of-range kind stays out of range and unmarked.
  Vortan_B.Pic_Kind[0] = 2;
  Click(d.lbl_Kind(0));
  // Toggling turns 2 into 3, where 1 becomes 0. Neither 2 nor 3 is a valid kind, so the image is
  // not redrawn and keeps the "off" picture loaded for 0.
  EXPECT_EQ(Vortan_B.Pic_Kind[0], 3);
  EXPECT_EQ(Mark(d.Img_Kind(0)), d.Img_Ra(0).Get_Picture());  // left as it was
}

TEST_F(Dialog, DraggingTheBarShowsEveryValueAndOkStoresTheLast) {
  Vortan_P& d = Open();
  std::vector<Text> shown;
  for (int value : {26, 27, 28, 40}) {
    // Movement during a drag arrives as scroll events and the final position as a change event;
    // both have to update the label.
    d.HS_Speed().Deliver_Scroll(value);
    shown.push_back(d.lbl_Speed().Caption());
  }
  EXPECT_EQ(shown, (std::vector<Text>{u"26", u"27", u"28", u"40"}));
  d.HS_Speed().Deliver_Change(41);
  EXPECT_EQ(d.lbl_Speed().Caption(), u"41");
  // Unlike the order and music options, which go into the globals on the click, the speed stays in
  // the bar until OK.
  EXPECT_EQ(Vortan_B.North_Speed, 25);  // only OK takes the speed
  Click(d.lbl_Button(2));
  EXPECT_EQ(Stored(u"北上する速さ"), u"41");
}

// ---- the picture folder and the preview ----

// A file whose attributes the file system cannot hold is left out (Wine's gives every file the
// archive attribute, so there the archive pass is the first to take one).
TEST_F(Dialog, FolderChoiceTakesOnlyNoArchiveAndReadOnlyFilesWithTheCountRunningUp) {
  // Collects the files whose attributes really stuck. In DOS terms 0x20 is archive, 0x1 read-only,
  // 0x0 none and 0x21 archive with read-only; the last combination must not be taken.
  std::set<std::string> held;
  for (auto [name, dos] : {std::pair{"a.jpg", "0x20"}, {"b.gif", "0x1"}, {"c.bmp", "0x0"}, {"d.wmf", "0x21"}})
    if (pictures.Write_With_Dos_Attrib(name, dos)) held.insert(name);
  if (held.empty()) GTEST_SKIP() << "no DOS attributes can be set here";
  std::vector<Text> taken;
  for (const char* name : {"a.jpg", "b.gif", "c.bmp"})
    if (held.count(name)) taken.push_back(platform::From_Utf8(name));
  fake.folder_answers = {pictures.Text()};
  Vortan_P& d = Open();
  // Opening may pump messages too, so the number of pumps before the click is subtracted later.
  size_t pumps_before = fake.Calls_Starting("DoEvents").size();
  Click(d.lbl_Button(0));
  EXPECT_EQ(Entries(), taken);
  EXPECT_EQ(d.lbl_Kei().Caption(), platform::From_Utf8(std::to_string(taken.size())));
  // Found_Files counts from 0 and is in the order the passes took the files. That can differ from
  // the list: c.bmp is listed last but found first, having no attributes.
  EXPECT_EQ(d.Found_Count, int(taken.size()));
  // The first pass to take a file: no attribute, or archive where no file is without one.
  EXPECT_EQ(d.Found_Files(0), pictures.Text_Of(held.count("c.bmp") ? "c.bmp" : "a.jpg"));
  EXPECT_EQ(d.Folder_Path().Caption(), pictures.Text());
  // One pump after the release, then one after every file taken.
  EXPECT_EQ(fake.Calls_Starting("DoEvents").size() - pumps_before, 1u + taken.size());
  EXPECT_TRUE(Logged("SHBrowseForFolder ﾌｫﾙﾀﾞをｸﾘｯｸして選択状態にしてから ＯＫ を押してください"));
  EXPECT_TRUE(Vortan_B.Pic_Folder.empty());  // only OK takes the folder
}

TEST_F(Dialog, CancelledBrowserEmptiesTheFolderAndOnlyGifListsNoJpeg) {
  pictures.Write("a.jpg");
  pictures.Write("b.jpg");
  // Just the gif kind at index 1 stays on, and the folder holds nothing but jpegs.
  Vortan_B.Pic_Kind[0] = Vortan_B.Pic_Kind[2] = Vortan_B.Pic_Kind[3] = 0;
  fake.folder_answers = {pictures.Text()};
  Vortan_P& d = Open();
  Click(d.lbl_Button(0));
  EXPECT_EQ(d.List_1().List_Count(), 0);
  // A browse that finds nothing shows "0", whereas Clear and loading without pictures leave the
  // count blank.
  EXPECT_EQ(d.lbl_Kei().Caption(), u"0");
  d.List_1().Add_Item(u"x.gif");
  // Cancelling is treated as choosing no folder: the caption is emptied and the entry added by
  // hand disappears.
  Click(d.lbl_Button(0));  // no answer left: cancelled
  EXPECT_EQ(d.Folder_Path().Caption(), u"");
  EXPECT_EQ(d.List_1().List_Count(), 0);
  EXPECT_EQ(d.lbl_Kei().Caption(), u"0");
}

TEST_F(Dialog, PreviewFitsTheLongerSideToAHundredWithHalvesToEven) {
  struct Case { int w, h, preview_w, preview_h; };
  // The last case is the rounding one: 625 * 100 / 1000 is 62.5, which goes to the even 62 and not
  // to 63. For 300 by 600 the height is the longer side, so the width becomes 50.
  std::vector<Case> cases = {{640, 480, 100, 75}, {300, 600, 50, 100}, {200, 200, 100, 100}, {1000, 625, 100, 62}};
  for (const Case& c : cases)
    pictures.Write("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".bmp", Bitmap(c.w, c.h));
  Vortan_B.Pic_Folder = pictures.Text();
  Make_FileList(Vortan_B.Pic_Folder);
  Vortan_P& d = Open();
  for (const Case& c : cases) {
    // The list need not be in the order of the cases, so each file is found by its name before it
    // is selected.
    Text name = platform::From_Utf8("p" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".bmp");
    for (int i = 0; i < d.List_1().List_Count(); ++i)
      if (d.List_1().List(i) == name) d.List_1().Deliver_Select(i);
    EXPECT_EQ(d.lbl_PreSize().Caption(), platform::Decimal(c.w) + u" * " + platform::Decimal(c.h));
    EXPECT_EQ(d.Pic_K().Width(), c.preview_w) << c.w;
    EXPECT_EQ(d.Pic_K().Height(), c.preview_h) << c.w;
    EXPECT_TRUE(d.Pic_K().Visible());
    // Whatever pointer is shown during loading, it must be back to the default afterwards.
    EXPECT_EQ(fake.screen_pointer, platform::Pointer_Default);
  }
  EXPECT_TRUE(Logged("StretchBlt 0,0 100x62 from 0,0 1000x625"));
  // Mode 3 is COLORONCOLOR in the Windows API, which drops surplus rows and columns instead of
  // blending them.
  EXPECT_TRUE(Logged("SetStretchBltMode 3"));
  // Clearing keeps the last preview and its size.
  Click(d.lbl_Button(1));
  EXPECT_EQ(d.lbl_PreSize().Caption(), u"1000 * 625");
  EXPECT_EQ(d.Pic_K().Height(), 62);
}

TEST_F(Dialog, APictureThatCannotBeLoadedHasNoPreviewAndTheNextGoodOneShows) {
  pictures.Write("a_good.bmp", Bitmap(640, 480));
  pictures.Write("b_bad.jpg", "not a picture");
  Vortan_B.Pic_Folder = pictures.Text();
  Make_FileList(Vortan_B.Pic_Folder);
  Vortan_P& d = Open();
  ASSERT_EQ(d.List_1().List(1), u"b_bad.jpg");
  // Index 0 is the good bitmap and 1 the broken file. Alternating them shows that a failure hides
  // the earlier preview and size, and that a later success brings them back.
  for (int pick : {1, 0, 1, 0}) {  // the bad one first, and after a good one
    SCOPED_TRACE(pick);
    d.List_1().Deliver_Select(pick);
    bool good = pick == 0;
    EXPECT_EQ(d.Pic_K().Visible(), good);
    EXPECT_EQ(d.lbl_PreSize().Caption(), good ? Text(u"640 * 480") : Text());
    if (good) {
      EXPECT_EQ(d.Pic_K().Height(), 75);
    }
    EXPECT_EQ(fake.screen_pointer, platform::Pointer_Default);
  }
}

TEST_F(Dialog, UnsafeFolderAndMusicNamesAreRefusedWhenPicked) {
  pictures.Folder("line\nbreak");
  fake.folder_answers = {pictures.Text_Of("line\nbreak")};
  // The answers are used up one per dialog: the first name, with quotes, is refused and the second
  // accepted.
  fake.open_file_answers = {u"/music/say \"hi\".mp3", u"/music/ok.mp3"};
  // The file button works just for music kind 2, so this has to be set before loading.
  Sound_02.BGM_Kind = 2;
  Vortan_P& d = Open();
  d.Folder_Path().Set_Caption(u"/kept");
  Click(d.lbl_Button(0));
  // A refused folder leaves the previous caption alone, unlike a cancelled browser, which empties
  // it.
  EXPECT_EQ(d.Folder_Path().Caption(), u"/kept");
  Click(d.lbl_Button(4));
  EXPECT_EQ(Sound_02.BGM_File, u"");
  ASSERT_EQ(fake.message_boxes.size(), 2u);
  EXPECT_NE(fake.message_boxes[0].find(u"改行"), Text::npos);
  EXPECT_NE(fake.message_boxes[1].find(u"\""), Text::npos);
  Click(d.lbl_Button(4));
  EXPECT_EQ(Sound_02.BGM_File, u"/music/ok.mp3");
  EXPECT_EQ(d.lbl_Fname().Caption(), u"/music/ok.mp3");
  struct Case { Text name; bool music, refused; };
  // The Japanese name passes, while the emoji, the Hangul and the 256-character name are refused.
  // A double quote is refused for a music file but allowed in a picture folder.
  for (const Case& c : {Case{u"/pictures/写真", false, false}, Case{u"/pictures/\U0001F600", false, true},
                        Case{u"/pictures/한국", false, true}, Case{Text(256, u'a'), false, true},
                        Case{u"/a\"b", false, false}, Case{u"/a\"b.wav", true, true}})
    EXPECT_EQ(!Unsafe_Name_Reason(c.name, c.music).empty(), c.refused) << platform::To_Utf8(c.name);
}

// ---- the music panel ----

TEST_F(Dialog, MusicOptionsEnableTheirControlsAndOkTurnsTheComboTextIntoTheTrack) {
  Sound_02.BGM_Rpt = 12;
  Vortan_P& d = Open();
  struct Step { int option; bool repeat_on, file_on; };
  // Option 1 enables the repeat box, option 2 the file button and option 0 neither. Option 1 comes
  // last so that the file button is disabled for the click after the loop.
  for (Step s : {Step{2, false, true}, Step{0, false, false}, Step{1, true, false}}) {
    Click(d.lbl_BGM(s.option), platform::Right_Button);
    EXPECT_EQ(Sound_02.BGM_Kind, s.option);
    EXPECT_EQ(d.BGM_Repeat().Enabled(), s.repeat_on);
    EXPECT_EQ(d.lbl_Button(4).Enabled(), s.file_on);
    // Disabling the box must not lose its text; the count is still there when option 1 is chosen
    // again.
    EXPECT_EQ(d.BGM_Repeat().Get_Text(), u"12");
  }
  // A disabled file button takes no clicks.
  Click(d.lbl_Button(4));
  EXPECT_TRUE(fake.Calls_Starting("GetOpenFileNameA").empty());
  // Blank text in the box is stored as 0, the reverse of loading, where 0 is shown as blank.
  d.BGM_Repeat().Deliver_Text(u"");
  Click(d.lbl_Button(2));
  EXPECT_EQ(Stored(u"BGMﾘﾋﾟｰﾄ"), u"0");
  EXPECT_EQ(Stored(u"BGM区分"), u"1");
}

TEST_F(Dialog, OpenDialogFilterAndCancelKeepTheFirstFile) {
  Sound_02.BGM_Kind = 2;
  // With a single answer prepared, the second click finds none and counts as cancelled, which must
  // keep the file already chosen.
  fake.open_file_answers = {u"/music/Song.WAV"};
  Vortan_P& d = Open();
  Click(d.lbl_Button(4));
  Click(d.lbl_Button(4));  // cancelled the second time
  EXPECT_EQ(Sound_02.BGM_File, u"/music/Song.WAV");
  // One filter entry carries both patterns, so the user sees both file types without switching.
  ASSERT_EQ(fake.last_file_filters.size(), 1u);
  EXPECT_EQ(fake.last_file_filters[0].name, u"BGMﾌｧｲﾙ (MP3 WAV)");
  EXPECT_EQ(fake.last_file_filters[0].patterns, (std::vector<Text>{u"*.MP3", u"*.WAV"}));
  EXPECT_TRUE(Logged("GetOpenFileNameA ﾌｧｲﾙを開く"));
  Click(d.lbl_Button(2));
  EXPECT_EQ(Stored(u"BGMﾌｧｲﾙ"), u"/music/Song.WAV");
  EXPECT_EQ(Stored(u"BGM区分"), u"2");
}

// ---- the credit line and the link ----

TEST_F(Dialog, ColourWalkStartsFromBlackAndDrawsAgainEveryTwentyFiveSteps) {
  Vortan_P& d = Open();
  // Starts from the same state as the program's own generator, so it predicts the draws of the
  // first tick. This holds as long as nothing else draws a number before that tick.
  platform::Random_Generator reference;  // the unseeded generator of a fresh run
  int first[3];
  // Scaling by 3 and cutting off the fraction gives a direction of 0, 1 or 2, drawn in the order
  // red, green, blue. A 2 raises the channel by 10; from black, the other two leave it at 0.
  for (int& direction : first) direction = int(reference.Next() * 3);
  d.Timer1_Timer();
  EXPECT_EQ(d.Link_Red, first[0] == 2 ? 10 : 0);
  EXPECT_EQ(d.Link_Green, first[1] == 2 ? 10 : 0);
  EXPECT_EQ(d.Link_Blue, first[2] == 2 ? 10 : 0);
  // A channel needs 250 / 10 = 25 steps from one end to the other, so directions should change
  // just when all three are at an end.
  auto ends = [&] {
    auto end = [](int c) { return c == 0 || c == 250; };
    return end(d.Link_Red) && end(d.Link_Green) && end(d.Link_Blue);
  };
  std::vector<int> at_ends;
  for (int step = 1; step <= 3000; ++step) {
    d.Timer1_Timer();
    // Red is in the lowest byte: red 10 with the others at 0 gives 10, and green 250 alone gives
    // 64000.
    EXPECT_EQ(d.lbl_URL().Fore_Colour(), uint32_t(d.Link_Red + 256 * d.Link_Green + 65536 * d.Link_Blue));
    if (ends()) at_ends.push_back(step);
  }
  std::set<int> gaps;
  // A stretch in which a channel travels puts 25 steps between two moments with all channels at an
  // end. If no channel moves, every step is such a moment and the gap is 1. Another gap would mean
  // a direction changed midway.
  for (size_t i = 1; i < at_ends.size(); ++i) gaps.insert(at_ends[i] - at_ends[i - 1]);
  // Without this a colour that stood still would pass, since all its gaps would be 1.
  EXPECT_TRUE(gaps.count(25));
  for (int gap : gaps) EXPECT_TRUE(gap == 1 || gap == 25) << gap;
}

TEST_F(Dialog, AnyClickOnTheLinkOpensTheAddressAndTheDialogStays) {
  Vortan_P& d = Open();
  EXPECT_EQ(d.lbl_URL().Caption(), Home_Page_Address);
  // The right button is used to show that the link does not depend on which button is pressed.
  Click(d.lbl_URL(), platform::Right_Button);
  EXPECT_EQ(fake.opened_addresses, std::vector<Text>{Home_Page_Address});
  EXPECT_TRUE(Logged("ShellExecuteA open https://vortan.example.com/"));
  EXPECT_TRUE(d.Loaded());
  EXPECT_EQ(d.lbl(9).Caption(), Credit_Line);
}

}  // namespace
}  // namespace vortan::testing
