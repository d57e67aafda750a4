// The idle start's own rules: the seconds switch, the watch that starts the saver once per
// idle spell, and the choice among the desktop's idle sources.
#include "idle_start.h"

namespace vortan::idle_start {

using platform::Idle_Change;

std::optional<unsigned> Read_Seconds(const std::string& text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  unsigned long value = std::stoul(text);
  if (value < Shortest_Wait || value > Longest_Wait) return std::nullopt;
  return static_cast<unsigned>(value);
}

std::string Seconds_Error(const std::string& text) {
  return "--idle wants a whole number of seconds from " + std::to_string(Shortest_Wait) + " to " +
         std::to_string(Longest_Wait) + ", not \"" + text + "\"";
}

std::string Refusal(const front_door::Run_Choices& run) {
  if (run.start.hack_mode) return "--idle starts the full-screen saver: it does not go with --root or --window-id";
  if (!run.passed_on.empty())
    return "--idle starts the saver itself: \"" + run.passed_on.front() + "\" does not go with it";
  return {};
}

std::vector<std::string> Saver_Arguments(const front_door::Run_Choices& run) {
  std::vector<std::string> arguments;
  if (run.speed) arguments.insert(arguments.end(), {"--speed", std::to_string(*run.speed)});
  if (run.folder) arguments.insert(arguments.end(), {"--folder", *run.folder});
  if (run.random) arguments.push_back(*run.random ? "--random" : "--sequential");
  if (run.fit) arguments.push_back(*run.fit ? "--fit" : "--original");
  if (run.no_music) arguments.push_back("--no-music");
  if (run.backend) arguments.insert(arguments.end(), {"--backend", *run.backend});
  arguments.push_back("/s");
  return arguments;
}

namespace {

void Tell_Saver_End(const Saver_End& end, const Watch_Services& services) {
  if (!end.started) services.tell("the saver did not start: " + end.why_not);
  else if (end.status != 0) services.tell("the saver ended with status " + std::to_string(end.status));
}

}  // namespace

// One start per idle spell: a saver that ends without the user's return (it failed, or
// something ended it) is not started again until the user has come back and left again.
int Watch(platform::Idle_Source& source, const Watch_Services& services) {
  bool ready = true;
  for (;;) {
    switch (source.Next()) {
      case Idle_Change::Session_Ended:
        return 0;
      case Idle_Change::Active:
        ready = true;
        break;
      case Idle_Change::Idle:
        if (!ready) break;
        ready = false;
        Tell_Saver_End(services.run_saver(), services);
        break;
    }
  }
}

Source_Choice Choose_Source(const std::vector<std::function<platform::Idle_Opening()>>& openers) {
  std::string reasons;
  for (const auto& open : openers) {
    platform::Idle_Opening opening = open();
    if (opening.source) return {std::move(opening.source), {}};
    if (!opening.why_not.empty()) reasons += (reasons.empty() ? "" : "; ") + opening.why_not;
  }
  if (reasons.empty()) return {nullptr, "no desktop session to watch: neither WAYLAND_DISPLAY nor DISPLAY is set"};
  return {nullptr, "this desktop tells no idle time: " + reasons};
}

}  // namespace vortan::idle_start
