// Test support: a fresh run of the program on the recording backend, with the shared state
// of the modules back at their start values.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "music/sound_02.h"
#include "platform/port/backend.h"
#include "platform/common/session.h"
#include "platform/fake/display/backend.h"
#include "saver/vortan_s.h"
#include "startup/vortan_b.h"

namespace vortan::testing {

class Fake_Program : public ::testing::Test {
 protected:
  // Also called again inside a test that runs a table of whole programs.
  void SetUp() override {
    fake = platform::fake::Fake_Backend();
    platform::Install_Backend(&fake);
    platform::Reset_Session();
    Vortan_B = Vortan_B_Module();
    Sound_02 = Sound_02_Module();
  }

  // Runs `body` until the program ends (the fake's End_Program throws); answers whether it ended.
  template <class Body>
  bool Runs_To_End(Body&& body) {
    try {
      body();
    } catch (const platform::fake::Program_Ended&) {
      return true;
    }
    return false;
  }

  // Runs the saver form (its load enters the storm's loop) on `command_line` at a slow climb,
  // North_Speed 25, until the key or click scripted beforehand ends the program; answers
  // whether it ended.
  bool Saver_Runs_To_End(const char16_t* command_line = u"/s") {
    fake.command_line = command_line;
    Vortan_B.North_Speed = 25;
    Vortan_S saver;
    return Saver_Runs_To_End(saver);
  }
  // The same with the form, command line and settings the test has set up; the form stays for
  // a look at its state. The blits are not recorded: a storm makes millions.
  bool Saver_Runs_To_End(Vortan_S& saver) {
    fake.record_blits = false;
    return Runs_To_End([&] { saver.Load(); });
  }

  bool Logged(const std::string& call) const {
    return std::find(fake.log.begin(), fake.log.end(), call) != fake.log.end();
  }
  // The log without the drawing and pumping calls, for checking the order of service calls.
  std::vector<std::string> Service_Calls() const {
    std::vector<std::string> out;
    for (const auto& call : fake.log)
      if (call.rfind("BitBlt", 0) && call.rfind("DoEvents", 0) && call.rfind("Sleep", 0) &&
          call.rfind("GetDC", 0) && call.rfind("ReleaseDC", 0))
        out.push_back(call);
    return out;
  }

  platform::fake::Fake_Backend fake;
};

}  // namespace vortan::testing
