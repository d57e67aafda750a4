// The idle start for desktops without a screen-saver host: after SECONDS without input the
// saver starts, and again after each return, until the session ends. The watching is done
// by an idle source of the port; this is the part every desktop shares.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>
#include "front_door.h"
#include "platform/port/idle_source.h"

namespace vortan::idle_start {

constexpr unsigned Shortest_Wait = 1, Longest_Wait = 86400;  // seconds: up to a day

// SECONDS as the switch takes it: a whole number from 1 to 86400, digits alone.
std::optional<unsigned> Read_Seconds(const std::string& text);
std::string Seconds_Error(const std::string& text);

// Why the run's other arguments do not go with --idle ("": they do). The watcher starts the
// saver itself: no role, no hack mode, none of the toolkit's switches.
std::string Refusal(const front_door::Run_Choices& run);

// The saver's command line at each start: the run's settings, then "/s".
std::vector<std::string> Saver_Arguments(const front_door::Run_Choices& run);

// How one start of the saver went.
struct Saver_End {
  bool started = false;
  int status = 0;  // its exit status; 128 + the signal that ended it
  std::string why_not;  // when it did not start
};

struct Watch_Services {
  std::function<Saver_End()> run_saver;               // starts the saver, waits for its end
  std::function<void(const std::string&)> tell;       // a line for the user (stderr)
};

// Watches until the session ends; the watcher's exit status (0).
int Watch(platform::Idle_Source& source, const Watch_Services& services);

// The first source the openers give, asked in the order given; when none does, why not.
struct Source_Choice {
  std::unique_ptr<platform::Idle_Source> source;
  std::string error;
};
Source_Choice Choose_Source(const std::vector<std::function<platform::Idle_Opening()>>& openers);

}  // namespace vortan::idle_start
