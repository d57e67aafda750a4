// Main: the role read from the command line, the second-instance refusal, and each role's
// calls in order.
#include "support/fake_program.h"
#include "platform/pump.h"
#include "startup/vortan_b.h"
#include "startup/vortan_r.h"

namespace vortan::testing {
namespace {

class MainRoles : public Fake_Program {
 protected:
  // Runs Main; a saver role is ended by a key in its first pumps.
  bool Run(const char16_t* command_line) {
    fake.command_line = command_line;
    fake.Key_At(2, 'Q');
    return Runs_To_End([&] {
      Program_Forms forms;
      Main(forms);
    });
  }
  bool Saver_Started() const { return Logged("Load Vortan_Main"); }
  bool Pointer_Hidden_At_Start() const {
    return !fake.log.empty() && Logged("ShowCursor FALSE -> -1");
  }
};

TEST_F(MainRoles, SaverCommandLinesReadTheSecondCharacterOnly) {
  for (const char16_t* line : {u"/S", u"/s", u"-s", u"xS 99"}) {
    SetUp();
    ASSERT_TRUE(Run(line));
    EXPECT_TRUE(Saver_Started());
    EXPECT_TRUE(Pointer_Hidden_At_Start());
    EXPECT_TRUE(Logged("SystemParametersInfoA 97 0 null 0"));
  }
}

TEST_F(MainRoles, EmptyCommandLineRunsTheSaverWithThePointerShown) {
  ASSERT_TRUE(Run(u""));
  EXPECT_TRUE(Saver_Started());
  EXPECT_TRUE(fake.Calls_Starting("ShowCursor").empty());
  EXPECT_FALSE(Logged("SystemParametersInfoA 97 0 null 0"));
  EXPECT_TRUE(Logged("SystemParametersInfoA 17 1 null 0"));
}

TEST_F(MainRoles, OtherCommandLinesEndAtOnceWithoutAWindow) {
  for (const char16_t* line : {u"S", u"/x", u"/q 12"}) {
    SetUp();
    ASSERT_TRUE(Run(line));
    EXPECT_FALSE(Saver_Started());
    EXPECT_TRUE(fake.Calls_Starting("CreateWindow").empty());
    EXPECT_EQ(fake.log.back(), "End");
  }
}

TEST_F(MainRoles, ASecondInstanceIsRefusedInEveryRole) {
  for (const char16_t* title : {u"Vortan_Main", u"Vortanの設定"})
    for (const char16_t* line : {u"/s", u"", u"/p 1234", u"/c", u"/a 5"}) {
      SetUp();
      fake.open_titles = {title};
      ASSERT_TRUE(Run(line));
      EXPECT_TRUE(fake.Calls_Starting("CreateWindow").empty());
      EXPECT_TRUE(fake.Calls_Starting("GetVersionExA").empty());
      EXPECT_EQ(fake.log.back(), "End");
    }
}

TEST_F(MainRoles, TheLookupComesFirstAndNamesBothTitles) {
  ASSERT_TRUE(Run(u"/x"));
  ASSERT_GE(fake.log.size(), 2u);
  EXPECT_EQ(fake.log[0], "FindWindowA Vortan_Main");
  EXPECT_EQ(fake.log[1], "FindWindowA Vortanの設定");
}

TEST_F(MainRoles, PasswordChangeOnlyOffTheNtPlatform) {
  ASSERT_TRUE(Run(u"/a 1234"));
  EXPECT_TRUE(fake.Calls_Starting("PwdChangePasswordA").empty());
  SetUp();
  fake.platform_id = 1;
  ASSERT_TRUE(Run(u"/a 1234"));
  EXPECT_TRUE(Logged("PwdChangePasswordA SCRSAVE 1234 0 0"));
  EXPECT_FALSE(Saver_Started());
  SetUp();
  fake.platform_id = 1;
  ASSERT_TRUE(Run(u"/a"));  // no handle text: no parent window
  EXPECT_TRUE(Logged("PwdChangePasswordA SCRSAVE 0 0 0"));
}

TEST_F(MainRoles, PreviewTakesTheHandleFromTheFourthCharacter) {
  struct Case { const char16_t* line; long long host; };
  for (Case c : {Case{u"/p 1234", 1234}, {u"/p1234", 234}, {u"/P 77 88", 7788}}) {
    SetUp();
    fake.foreign_rects[c.host] = {10, 20, 162, 132};
    EXPECT_FALSE(Run(c.line));  // the preview lives on after Main
    auto parents = fake.Calls_Starting("SetParent");
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_TRUE(parents[0].ends_with(" " + std::to_string(c.host))) << parents[0];
    EXPECT_TRUE(fake.Calls_Starting("GetVersionExA").empty());  // no settings are read
  }
}

TEST_F(MainRoles, PreviewFillsTheHostPaneAndEndsWhenItCloses) {
  fake.foreign_rects[1234] = {10, 20, 162, 132};  // a 152 x 112 pane
  Program_Forms forms;
  fake.command_line = u"/p 1234";
  Main(forms);
  ASSERT_TRUE(forms.preview);
  Vortan_R& preview = *forms.preview;
  EXPECT_EQ(preview.Screen_Area().Width(), 152);
  EXPECT_EQ(preview.Screen_Area().Height(), 112);
  EXPECT_EQ(preview.Img_Prev.Width(), 152);
  EXPECT_TRUE(preview.Shown());
  auto style = fake.Calls_Starting("SetWindowLongA");
  ASSERT_EQ(style.size(), 1u);
  EXPECT_TRUE(style[0].ends_with(" -16 1073741824")) << style[0];
  // The still is on the form's own surface, with black where the picture is dark.
  EXPECT_EQ(preview.Target().Width(), 152);
  // The host closing the pane unloads the form; the loop then ends the program.
  preview.Unload();
  EXPECT_TRUE(Runs_To_End([] { platform::Run_Message_Loop(); }));
}

TEST_F(MainRoles, PreviewWithoutAHostWindowEnds) {
  EXPECT_TRUE(Run(u"/p 999"));
  EXPECT_EQ(fake.log.back(), "End");
}

}  // namespace
}  // namespace vortan::testing
