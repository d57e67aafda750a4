// The input queue the Qt and Windows backends share: only a press cuts a wait short, the
// keys reach the form before the changes to its controls and each arrives once, and a form
// that goes away gets nothing of what waited for it.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/common/input_queue.h"
#include "platform/common/session.h"
#include "platform/controls.h"
#include "platform/fake/display/backend.h"

using namespace platform;

namespace {

struct Keyed_Form : Form {
  Keyed_Form() : Form(u"keyed") {}
  void Form_Key_Down(int16_t& key_code, int) override { seen += "key " + std::to_string(key_code) + ", "; }
  Label label{*this};
  std::string seen;
};

class InputQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { Install_Backend(&fake); Reset_Session(); }
  Input_Event Key(Form& form, int code) { return {&form, Input_Event::Key_Down, code, 0, 0, 0}; }
  fake::Fake_Backend fake;
};

TEST_F(InputQueueTest, OnlyAPressCutsAWaitShort) {
  Keyed_Form form;
  std::vector<bool> presses;
  Input_Queue input([&](bool press) { presses.push_back(press); });
  input.Queue({&form, Input_Event::Mouse_Move, 0, 0, 5, 5});
  EXPECT_TRUE(input.Waiting());
  EXPECT_FALSE(input.Press_Waiting());
  input.Queue(Key(form, 27));
  EXPECT_TRUE(input.Press_Waiting());
  input.Queue_Change(form.label, [] {});
  EXPECT_EQ(presses, (std::vector<bool>{false, true, true}));
}

TEST_F(InputQueueTest, KeysComeBeforeTheChangesAndEachArrivesOnce) {
  Keyed_Form form;
  Input_Queue input;
  input.Queue_Change(form.label, [&] { form.seen += "change, "; });
  input.Queue(Key(form, 65));
  input.Queue(Key(form, 66));
  input.Deliver_All();
  input.Deliver_All();
  EXPECT_EQ(form.seen, "key 65, key 66, change, ");
  EXPECT_FALSE(input.Waiting());
}

TEST_F(InputQueueTest, AFormThatGoesAwayGetsNothingThatWaitedForIt) {
  Keyed_Form gone, staying;
  Input_Queue input;
  for (Keyed_Form* form : {&gone, &staying}) {
    input.Queue(Key(*form, 65));
    input.Queue_Change(form->label, [form] { form->seen += "change, "; });
  }
  input.Forget_Events(gone);
  input.Forget_Changes(gone);
  input.Deliver_All();
  EXPECT_EQ(gone.seen, "");
  EXPECT_EQ(staying.seen, "key 65, change, ");
}

}  // namespace
