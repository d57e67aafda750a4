// The native child windows of the layer's controls (they need the Wine session's display):
// what the user does waits for the pump and arrives once, what the program sets reaches
// the child windows, and the pointer over a control is the one the control asks for.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include "platform/controls.h"
#include "platform/pictures.h"
#include "platform/common/input_queue.h"
#include "platform/win32/display/peers.h"
#include "support/fake_program.h"
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

namespace vortan::testing {
namespace {

using platform::win32_display::Win32_Peers;

// One control of each kind the tests cover, with counters that show how often each handler ran.
// The list is sorted, so the items SetUp adds as b, a, c stand as a, b, c.
struct Panel : platform::Form {
  Panel() : Form(u"panel") {
    list.Set_Sorted(true);
    list.Move(10, 10, 120, 100);
    combo.Move(140, 10, 60, 20);
    bar.Move(10, 120, 100, 17);
    label.Move(140, 40, 60, 13);
    bar.Set_Range(10, 100);
    bar.Set_Large_Change(10);
    bar.Set_Value(25);
    list.On_Click = [this] { ++clicks; };
    combo.On_Change = [this] { ++combo_changes; };
    bar.On_Change = [this] { ++bar_changes; };
  }
  platform::List_Box list{*this};
  platform::Combo_Box combo{*this};
  platform::H_Scroll_Bar bar{*this};
  platform::Label label{*this};
  int clicks = 0, combo_changes = 0, bar_changes = 0;
};

// The tests play both sides. They change a native child window and pass its notification to the
// peers with Send, then let input deliver it to the panel, or they change the panel and read the
// child window back.
class Win32PeersTest : public Fake_Program {
 protected:
  // The items go in before Create_Peers, so the child windows must take over state that already
  // exists. The children can be noted only once they have been created.
  void SetUp() override {
    Fake_Program::SetUp();
    // STATIC is a system class, so none has to be registered. Without WS_VISIBLE the window stays
    // hidden.
    window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr) << "the child windows need the Wine session's display";
    for (const char16_t* item : {u"b", u"a", u"c"}) panel.list.Add_Item(item);
    for (const char16_t* item : {u"", u"1", u"2", u"3"}) panel.combo.Add_Item(item);
    peers.Create_Peers(panel, window);
    EnumChildWindows(window, Note_Child, reinterpret_cast<LPARAM>(&children));
  }
  // Runs even when SetUp stopped at its assertion, hence the check of window. A test may have
  // called Forget already, so a second call has to be harmless.
  void TearDown() override {
    peers.Forget(panel);
    if (window) DestroyWindow(window);
  }
  // Files each handle under its class name in lower case, so lookups don't depend on how the
  // system spells it. A second child of the same class would replace the first.
  static BOOL CALLBACK Note_Child(::HWND child, LPARAM children) {
    wchar_t kind[64] = {};
    GetClassNameW(child, kind, 64);
    (*reinterpret_cast<std::map<std::wstring, ::HWND>*>(children))[CharLowerW(kind)] = child;
    // FALSE would end the enumeration after the first child.
    return TRUE;
  }
  ::HWND Child(const wchar_t* kind) { return children[kind]; }
  // WM_COMMAND and WM_HSCROLL carry the sending control's handle in lparam. The answer is whether
  // the peers took the message.
  bool Send(unsigned message, uintptr_t wparam, ::HWND from) {
    intptr_t result = 0;
    return peers.Handle_Message(window, message, wparam, intptr_t(from), result);
  }
  // Asks the native list box, not panel.list, so it shows what really reached the child.
  std::wstring List_Text(int row) {
    wchar_t text[64] = {};
    SendMessageW(Child(L"listbox"), LB_GETTEXT, WPARAM(row), LPARAM(text));
    return text;
  }
  int Scroll(WORD code) {
    EXPECT_TRUE(Send(WM_HSCROLL, MAKEWPARAM(code, 0), Child(L"scrollbar")));
    input.Deliver_All();
    return panel.bar.Value();
  }

  // Must stay declared before peers, which is constructed from it.
  platform::Input_Queue input;
  Win32_Peers peers{input};
  Panel panel;
  ::HWND window = nullptr;
  std::map<std::wstring, ::HWND> children;
};

TEST_F(Win32PeersTest, EachControlHasItsChildWindowWithTheLayersState) {
  ASSERT_TRUE(Child(L"listbox") && Child(L"combobox") && Child(L"scrollbar") && Child(L"vortan_label"));
  EXPECT_EQ(List_Text(0), L"a");
  EXPECT_EQ(List_Text(2), L"c");
  EXPECT_EQ(SendMessageW(Child(L"listbox"), LB_GETCURSEL, 0, 0), LB_ERR);  // nothing chosen
  EXPECT_EQ(SendMessageW(Child(L"combobox"), CB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(GetScrollPos(Child(L"scrollbar"), SB_CTL), 25);
  RECT place;
  GetWindowRect(Child(L"listbox"), &place);
  // Turns screen coordinates into the parent's; the RECT is passed as its two corner points.
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, 12);  // inside the layer's border
  // The list is 120 wide at 10: two pixels go on each side, leaving 116 from 12.
  EXPECT_EQ(place.right - place.left, 116);
}

TEST_F(Win32PeersTest, WhatTheUserDoesWaitsForThePumpAndArrivesOnce) {
  // LB_SETCURSEL sends the parent no notification, so the test sends LBN_SELCHANGE itself.
  SendMessageW(Child(L"listbox"), LB_SETCURSEL, 2, 0);
  EXPECT_TRUE(Send(WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), Child(L"listbox")));
  SetWindowTextW(Child(L"combobox"), L"12");
  EXPECT_TRUE(Send(WM_COMMAND, MAKEWPARAM(0, CBN_EDITCHANGE), Child(L"combobox")));
  EXPECT_TRUE(input.Waiting());
  // The native controls have changed already, but the layer keeps its old values until delivery.
  EXPECT_EQ(panel.list.List_Index(), -1);
  EXPECT_EQ(panel.combo.Get_Text(), u"");
  input.Deliver_All();
  EXPECT_FALSE(input.Waiting());
  EXPECT_EQ(panel.list.List_Index(), 2);
  EXPECT_EQ(panel.clicks, 1);
  EXPECT_EQ(panel.combo.Get_Text(), u"12");
  // An entry picked from the drop-down list counts, before the edit field shows it.
  SendMessageW(Child(L"combobox"), CB_SETCURSEL, 3, 0);
  EXPECT_TRUE(Send(WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), Child(L"combobox")));
  input.Deliver_All();
  EXPECT_EQ(panel.combo.Get_Text(), u"3");
  EXPECT_EQ(panel.combo_changes, 2);
  // What waits for a form that goes away never arrives.
  SendMessageW(Child(L"listbox"), LB_SETCURSEL, 0, 0);
  Send(WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), Child(L"listbox"));
  // Drops the queued selection of row 0, so clicks stays at the 1 counted earlier.
  peers.Forget(panel);
  input.Deliver_All();
  EXPECT_EQ(panel.clicks, 1);
}

TEST_F(Win32PeersTest, ScrollBarStepsByItsChangesWithinItsRange) {
  struct Step {
    WORD code;
    int value, changes;
  } steps[] = {
      {SB_LINERIGHT, 26, 1}, {SB_PAGELEFT, 16, 2}, {SB_PAGELEFT, 10, 3},
      {SB_LINELEFT, 10, 3},  // already at the minimum: no Change
      {SB_RIGHT, 100, 4},    {SB_PAGERIGHT, 100, 4}, {SB_ENDSCROLL, 100, 4},
  };
  // The steps build on each other from 25: a line right gives 26, a page of 10 left gives 16, and
  // the next page would reach 6 but stops at 10. Changes grow only when the value moves.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.code);
    EXPECT_EQ(Scroll(step.code), step.value);
    EXPECT_EQ(panel.bar_changes, step.changes);
    EXPECT_EQ(GetScrollPos(Child(L"scrollbar"), SB_CTL), step.value);
  }
}

TEST_F(Win32PeersTest, WhatTheProgramSetsReachesTheChildWindows) {
  panel.list.Add_Item(u"B2");
  // The test reports each change itself, naming the aspect that changed.
  peers.Control_Changed(panel.list, platform::Peer_Item_Added);
  // The order ignores case: a, b, B2, c. Sorting by character code would put B2 first, and
  // appending would put it at 3.
  EXPECT_EQ(List_Text(2), L"B2");  // the sorted place the layer gave it
  panel.list.Set_List_Index(1);
  peers.Control_Changed(panel.list, platform::Peer_Value);
  EXPECT_EQ(SendMessageW(Child(L"listbox"), LB_GETCURSEL, 0, 0), 1);
  panel.list.Set_List_Index(-1);
  peers.Control_Changed(panel.list, platform::Peer_Value);
  EXPECT_EQ(SendMessageW(Child(L"listbox"), LB_GETCURSEL, 0, 0), LB_ERR);
  panel.combo.Set_Text(u"7");
  peers.Control_Changed(panel.combo, platform::Peer_Text);
  wchar_t text[16] = {};
  GetWindowTextW(Child(L"combobox"), text, 16);
  EXPECT_STREQ(text, L"7");
  panel.combo.Set_Enabled(false);
  peers.Control_Changed(panel.combo, platform::Peer_State);
  EXPECT_FALSE(IsWindowEnabled(Child(L"combobox")));
  panel.bar.Set_Value(60);
  peers.Control_Changed(panel.bar, platform::Peer_Value);
  EXPECT_EQ(GetScrollPos(Child(L"scrollbar"), SB_CTL), 60);
  EXPECT_FALSE(input.Waiting());  // the program's own changes are no user input
}

TEST_F(Win32PeersTest, PointerOverAControlIsTheOneItAsksFor) {
  platform::Surface hand(8, 8, 0x000000);
  // One value for each of the 8 x 8 pixels.
  std::vector<unsigned char> opaque(64, 255);
  std::string path = (std::filesystem::temp_directory_path() / "vortan_pointer_test.png").string();
  ASSERT_TRUE(platform::Save_Picture(hand, opaque, platform::From_Utf8(path), "png"));
  std::vector<unsigned char> image;
  {
    std::ifstream in(path, std::ios::binary);
    image.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The stream's block has ended by now; Windows would refuse to delete a file that is still open.
  std::filesystem::remove(path);
  panel.Set_Mouse_Icon(image, 3, 1);
  panel.list.Set_Mouse_Pointer(platform::Pointer_Custom);
  // Clears the cursor first, so one left by an earlier call can't pass for an answer. Null means
  // the peers left the choice to the system.
  auto pointer_over = [&](const wchar_t* kind) {
    intptr_t result = 0;
    SetCursor(nullptr);
    bool handled = peers.Handle_Message(window, WM_SETCURSOR, WPARAM(Child(kind)),
                                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), result);
    return handled && result ? GetCursor() : nullptr;
  };
  HCURSOR custom = pointer_over(L"listbox");
  ASSERT_NE(custom, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(custom, &info));
  EXPECT_EQ(info.xHotspot, 3u);
  EXPECT_EQ(info.yHotspot, 1u);
  // GetIconInfo hands out copies of the bitmaps, which the caller must delete.
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  EXPECT_EQ(pointer_over(L"combobox"), nullptr);  // its own pointer, the system's
  peers.Set_Screen_Pointer(platform::Pointer_Hourglass);
  // The screen's pointer overrides the control's until it is set back to default. System cursors
  // are shared, so comparing handles is enough.
  EXPECT_EQ(pointer_over(L"combobox"), LoadCursorW(nullptr, IDC_WAIT));
  peers.Set_Screen_Pointer(platform::Pointer_Default);
  EXPECT_EQ(pointer_over(L"combobox"), nullptr);
}

}  // namespace
}  // namespace vortan::testing
