// The saver's input: what ends it, the password test off the NT platform, and the order of
// the calls that end it.
#include "support/fake_program.h"
#include "platform/window_services.h"
#include "saver/vortan_s.h"

namespace vortan::testing {
namespace {

// Scripts keys, clicks and moves at numbered pumps of the fake backend, runs the saver form until
// the fake's end throws, then reads the pump count and the call log to see which input ended it.
// The input and the password answers must be set before Saver_Runs_To_End, because the storm's
// loop runs inside that call. SetUp called within a test replaces the backend and the module
// state, so whatever was scripted before it is gone.
class SaverInput : public Fake_Program {
 protected:
  long long Pumps_When_Ended() const { return fake.pumps; }
};

TEST_F(SaverInput, AKeyOrAClickEndsAtTheNextPump) {
  fake.Key_At(40, 'A');
  ASSERT_TRUE(Saver_Runs_To_End(u"/s"));
  EXPECT_EQ(Pumps_When_Ended(), 40);
  SetUp();
  fake.Click_At(7, platform::Right_Button);
  ASSERT_TRUE(Saver_Runs_To_End(u""));
  EXPECT_EQ(Pumps_When_Ended(), 7);
}

TEST_F(SaverInput, EndingInSaverModeOnNt) {
  fake.Key_At(3, 'A');
  // Saver_Runs_To_End builds the form without going through Main, so the hidden pointer and its
  // count are set up here. The hide returns -1, and the show at the end brings the count back to
  // 0.
  Vortan_B.Cursor_Count = platform::ShowCursor(false);
  ASSERT_TRUE(Saver_Runs_To_End(u"/s"));
  std::vector<std::string> ending;
  for (const auto& call : Service_Calls())
    if (call.rfind("ShowCursor", 0) == 0 || call.rfind("SystemParametersInfoA", 0) == 0 ||
        call.rfind("Unload", 0) == 0 || call.rfind("InvalidateRect", 0) == 0 || call == "End")
      ending.push_back(call);
  // The whole list is compared, so a second ShowCursor or an Unload after End fails as surely as a
  // missing call.
  EXPECT_EQ(ending, (std::vector<std::string>{"ShowCursor FALSE -> -1", "SystemParametersInfoA 97 0 null 0",
                                              "ShowCursor TRUE -> 0", "SystemParametersInfoA 17 1 null 0",
                                              "InvalidateRect 0 null noerase", "Unload Vortan_Main", "End"}));
  EXPECT_TRUE(fake.Calls_Starting("VerifyScreenSavePwd").empty());
  EXPECT_FALSE(fake.pointer_hidden);
  ASSERT_TRUE(Vortan_B.Cursor_Count);
  EXPECT_EQ(*Vortan_B.Cursor_Count, 0);
}

TEST_F(SaverInput, RefusedPasswordHidesThePointerAgainAndTheStormGoesOn) {
  fake.platform_id = 1;
  // One answer for each input in turn: pumps 3 and 5 are refused, pump 9 is accepted.
  fake.password_answers = {0, 0, 1};
  platform::ShowCursor(false);
  fake.Key_At(3, 'A');
  fake.Click_At(5);
  fake.Key_At(9, 'B');
  ASSERT_TRUE(Saver_Runs_To_End(u"/s"));
  EXPECT_EQ(fake.Calls_Starting("VerifyScreenSavePwd").size(), 3u);
  EXPECT_EQ(Pumps_When_Ended(), 9);
  EXPECT_EQ(fake.Calls_Starting("ShowCursor FALSE").size(), 3u);  // at start, after each refusal
  EXPECT_TRUE(Logged("SystemParametersInfoA 97 0 null 0"));
}

// Locked out with no password set: a 9x system without password.cpl must not keep the saver.
TEST_F(SaverInput, MissingPasswordServiceEndsAtTheFirstInput) {
  fake.platform_id = 1;
  fake.password_answers = {0, -1};  // refused, then the service cannot be called
  platform::ShowCursor(false);
  fake.Key_At(3, 'A');
  fake.Key_At(5, 'B');
  // Gives a saver that took -1 for another refusal one more input to act on; ending at 5 shows
  // that it did not.
  fake.Key_At(9, 'C');
  ASSERT_TRUE(Saver_Runs_To_End(u"/s"));
  EXPECT_EQ(Pumps_When_Ended(), 5);
  EXPECT_TRUE(Logged("SystemParametersInfoA 97 0 null 0"));
  EXPECT_FALSE(fake.pointer_hidden);
}

TEST_F(SaverInput, NoPasswordTestWithoutSaverMode) {
  fake.platform_id = 1;
  fake.Key_At(3, 'A');
  ASSERT_TRUE(Saver_Runs_To_End(u""));
  EXPECT_TRUE(fake.Calls_Starting("VerifyScreenSavePwd").empty());
  EXPECT_TRUE(fake.Calls_Starting("ShowCursor").empty());
}

TEST_F(SaverInput, OnlyAMoveInBothDirectionsFromTheFirstPositionEnds) {
  fake.Move_At(3, 100, 100);  // only recorded
  fake.Move_At(4, 180, 100);  // horizontal
  fake.Move_At(5, 100, 160);  // vertical
  // One pixel each way is enough. Compared with the move before instead of the first position,
  // pump 5 would already end the run, going from (180, 100) to (100, 160).
  fake.Move_At(8, 101, 101);  // both
  ASSERT_TRUE(Saver_Runs_To_End(u"/s"));
  EXPECT_EQ(Pumps_When_Ended(), 8);
}

TEST_F(SaverInput, RefusalForgetsTheFirstPosition) {
  fake.platform_id = 1;
  fake.password_answers = {0, 1};
  fake.Move_At(3, 100, 100);
  fake.Move_At(4, 110, 110);  // refused
  // Had (100, 100) been kept, this move would differ from it both ways, use up the answer 1 and
  // end the run at pump 5.
  fake.Move_At(5, 120, 120);  // a new first position
  fake.Move_At(6, 120, 130);  // only y changed from it
  fake.Move_At(7, 130, 140);  // accepted
  ASSERT_TRUE(Saver_Runs_To_End(u"/s"));
  EXPECT_EQ(Pumps_When_Ended(), 7);
}

TEST_F(SaverInput, MovesNeverEndTheSaverWithoutCommandLine) {
  for (int pump = 3; pump < 20; ++pump) fake.Move_At(pump, pump * 13, pump * 7);
  fake.Key_At(25, 'A');
  ASSERT_TRUE(Saver_Runs_To_End(u""));
  EXPECT_EQ(Pumps_When_Ended(), 25);
}

TEST_F(SaverInput, ArrowKeysChangeTrackOnlyWithTheCd) {
  struct Case { int16_t kind; int key; bool ends; };
  for (Case c : {Case{1, 37, false}, {1, 39, false}, {1, 38, true}, {1, 40, true}, {0, 37, true},
                 {2, 39, true}}) {
    SetUp();
    Sound_02.BGM_Kind = c.kind;
    fake.Key_At(3, c.key);
    // Ends the runs in which the arrow key was taken as a track change, so 6 means that the arrow
    // did not end the saver.
    fake.Key_At(6, 'Z');
    ASSERT_TRUE(Saver_Runs_To_End(u"/s"));
    EXPECT_EQ(Pumps_When_Ended(), c.ends ? 3 : 6) << c.kind << " " << c.key;
  }
}

}  // namespace
}  // namespace vortan::testing
