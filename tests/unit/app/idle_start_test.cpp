// The idle start's own rules on a scripted idle source: one saver per idle spell, none after
// the session's end, failures told; the seconds switch; the choice among the sources.
#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "app/front_door.h"
#include "app/idle_start.h"

namespace vortan::testing {
namespace {

using platform::Idle_Change;
using namespace idle_start;

// Gives its changes in turn; asked once more than it has, it counts the fault and ends.
class Scripted_Source : public platform::Idle_Source {
 public:
  // The list is copied into a deque because Next takes changes off the front, and each case's
  // table entry stays untouched.
  explicit Scripted_Source(std::vector<Idle_Change> changes) : changes_(changes.begin(), changes.end()) {}
  std::string Name() const override { return "scripted"; }
  Idle_Change Next() override {
    if (changes_.empty()) {
      ++asked_after_end;
      return Idle_Change::Session_Ended;
    }
    Idle_Change change = changes_.front();
    changes_.pop_front();
    // Whatever is scripted after the end is dropped, so a further call finds the queue empty and
    // is counted instead of being answered with a leftover change.
    if (change == Idle_Change::Session_Ended) changes_.clear();
    return change;
  }
  int asked_after_end = 0;

 private:
  std::deque<Idle_Change> changes_;
};

// One-letter names keep each scripted sequence readable as a single row of the tables below.
constexpr Idle_Change I = Idle_Change::Idle, A = Idle_Change::Active, E = Idle_Change::Session_Ended;

TEST(IdleStart, OneSaverPerIdleSpellUntilTheSessionEnds) {
  const Saver_End ok{true, 0, {}}, failed{true, 1, {}}, not_started{false, 127, "no file"};
  const struct {
    const char* name;
    std::vector<Idle_Change> changes;
    // Needs at least as many entries as the watch makes starts, since each start takes the next
    // one.
    std::vector<Saver_End> savers;  // what each start gives, in turn
    int starts;
    std::vector<std::string> told;
  } cases[] = {
      {"the session ends at once", {E}, {}, 0, {}},
      {"idle, return, idle again", {I, A, I, A, E}, {ok, ok}, 2, {}},
      {"the session ends while idle", {I, E}, {ok}, 1, {}},
      {"a return before any idle", {A, I, E}, {ok}, 1, {}},
      // A saver that ends without the user's return is not started again in the same spell.
      {"idle twice without a return", {I, I, A, I, E}, {ok, ok}, 2, {}},
      {"a saver that does not start", {I, A, I, E}, {not_started, ok}, 2, {"the saver did not start: no file"}},
      {"a saver that fails", {I, I, A, E}, {failed}, 1, {"the saver ended with status 1"}},
  };
  for (const auto& c : cases) {
    Scripted_Source source(c.changes);
    size_t started = 0;
    std::vector<std::string> told;
    // Both callbacks run inside this call and capture locals by reference. The first hands out the
    // scripted results in order, and at() throws on a start beyond the list instead of reading
    // past it.
    int status = Watch(source, {[&] { return c.savers.at(started++); },
                                [&](const std::string& line) { told.push_back(line); }});
    // The status is 0 in every case, even where a saver failed or did not start: such failures are
    // only told, and the watch goes on to the session's end.
    EXPECT_EQ(status, 0) << c.name;
    EXPECT_EQ(int(started), c.starts) << c.name;
    EXPECT_EQ(told, c.told) << c.name;
    EXPECT_EQ(source.asked_after_end, 0) << c.name << ": the source was asked after the session's end";
  }
}

// Leading zeros stay decimal, so "0010" gives 10 and not octal 8. "4294967297" is 2^32 + 1, which
// would wrap to an acceptable 1 in 32 bits, so the range has to hold before any narrowing.
TEST(IdleStart, SecondsAreWholeNumbersFromOneToADay) {
  const struct {
    const char* text;
    std::optional<unsigned> seconds;
  } cases[] = {
      {"1", 1u}, {"300", 300u}, {"86400", 86400u}, {"0010", 10u},
      {"0", std::nullopt}, {"86401", std::nullopt}, {"99999", std::nullopt}, {"4294967297", std::nullopt},
      {"", std::nullopt}, {"-5", std::nullopt}, {"+5", std::nullopt}, {"1.5", std::nullopt},
      {" 5", std::nullopt}, {"5s", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Read_Seconds(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(IdleStart, TheFrontDoorReadsTheSwitchAndRefusesBadSeconds) {
  using front_door::Reading;
  const struct {
    std::vector<std::string> arguments;
    Reading::Outcome outcome;
    std::optional<unsigned> seconds;
  } cases[] = {
      {{"--idle", "300"}, Reading::Run, 300u},
      {{"--idle=7"}, Reading::Run, 7u},
      {{"-idle", "7"}, Reading::Run, 7u},
      {{"/s"}, Reading::Run, std::nullopt},
      {{"--idle"}, Reading::Refuse, std::nullopt},
      {{"--idle", "0"}, Reading::Refuse, std::nullopt},
      {{"--idle", "soon"}, Reading::Refuse, std::nullopt},
  };
  for (const auto& c : cases) {
    Reading reading = front_door::Read_Arguments(c.arguments, nullptr);
    std::string name = ::testing::PrintToString(c.arguments);
    EXPECT_EQ(reading.outcome, c.outcome) << name;
    EXPECT_EQ(reading.run.idle_seconds, c.seconds) << name;
    // Only part of the message is compared, so the rest of its wording can change without breaking
    // this test.
    if (c.outcome == Reading::Refuse) {
      EXPECT_NE(reading.error.find("--idle wants"), std::string::npos) << name;
    }
  }
}

TEST(IdleStart, TheSaverGetsTheRunsSettingsAndNoOtherRole) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> saver;  // empty: refused
  } cases[] = {
      {{"--idle", "5"}, {"/s"}},
      {{"--idle", "5", "--speed", "50", "--random", "--original", "--no-music", "--backend", "x11"},
       {"--speed", "50", "--random", "--original", "--no-music", "--backend", "x11", "/s"}},
      {{"--idle", "5", "/c"}, {}},
      {{"--idle", "5", "/s"}, {}},
      {{"--idle", "5", "--root"}, {}},
      {{"--idle", "5", "-display", ":3"}, {}},
  };
  for (const auto& c : cases) {
    front_door::Reading reading = front_door::Read_Arguments(c.arguments, nullptr);
    std::string name = ::testing::PrintToString(c.arguments);
    // Reading succeeds even for the combinations refused below: "--idle 5 /c" is a valid command
    // line, and it is Refusal that rejects it afterwards. ASSERT leaves the whole test here, so
    // later rows are not tried after a failure.
    ASSERT_EQ(reading.outcome, front_door::Reading::Run) << name;
    std::string refusal = Refusal(reading.run);
    if (c.saver.empty()) {
      EXPECT_NE(refusal, "") << name;
      // A refused run has no saver arguments to compare.
      continue;
    }
    EXPECT_EQ(refusal, "") << name;
    // The comparison includes order: the idle switch and its value are gone, the settings keep
    // their order, and "/s" comes last.
    EXPECT_EQ(Saver_Arguments(reading.run), c.saver) << name;
  }
}

// An opener's answer: a source, a reason, or nothing (not this kind of session).
struct Answer {
  bool source;
  std::string why_not;
};

TEST(IdleStart, TheFirstSourceWinsElseEveryReasonIsTold) {
  const struct {
    const char* name;
    std::vector<Answer> answers;
    int chosen;  // -1: none
    // How many openers were called: the search stops at the first source, so a source at index 1
    // means 2 calls, while finding none means calling all of them.
    int asked;
    // Empty reasons are left out of the joined text: "a", "" and "b" give "a; b". When all are
    // empty, the message about the missing session takes its place.
    std::string error;
  } cases[] = {
      {"the first", {{true, ""}, {true, ""}}, 0, 1, ""},
      {"past a session of another kind", {{false, ""}, {true, ""}}, 1, 2, ""},
      {"past a reason", {{false, "no monitor"}, {true, ""}}, 1, 2, ""},
      {"no session at all", {{false, ""}, {false, ""}},  -1, 2,
       "no desktop session to watch: neither WAYLAND_DISPLAY nor DISPLAY is set"},
      {"every reason", {{false, "a"}, {false, ""}, {false, "b"}}, -1, 3, "this desktop tells no idle time: a; b"},
  };
  for (const auto& c : cases) {
    int asked = 0;
    std::vector<std::function<platform::Idle_Opening()>> openers;
    for (size_t i = 0; i < c.answers.size(); ++i)
      openers.push_back([&, i] {
        // The lambda captures i by value because it runs after the loop has ended; asked and c
        // outlive the call to Choose_Source, so references are enough for them.
        ++asked;
        const Answer& answer = c.answers[i];
        platform::Idle_Opening opening{nullptr, answer.why_not};
        // The single scripted change is just filler, as this test checks only whether a source is
        // present.
        if (answer.source) opening.source = std::make_unique<Scripted_Source>(std::vector<Idle_Change>{I});
        return opening;
      });
    Source_Choice choice = Choose_Source(openers);
    EXPECT_EQ(asked, c.asked) << c.name;
    // Together with the call count this settles which opener won, as the sources themselves carry
    // no index.
    EXPECT_EQ(choice.source != nullptr, c.chosen >= 0) << c.name;
    EXPECT_EQ(choice.error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace vortan::testing
