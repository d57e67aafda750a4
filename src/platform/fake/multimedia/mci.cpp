// The recording multimedia backend: answers from the script, every call in the log.
#include "mci.h"
#include <algorithm>

namespace platform::fake {

std::vector<std::string> Fake_Multimedia::Calls_Starting(const std::string& prefix) const {
  std::vector<std::string> out;
  // Searching backwards from position 0 can match only at the start of the call, so an empty
  // prefix returns the whole log.
  for (const auto& call : log)
    if (call.rfind(prefix, 0) == 0) out.push_back(call);
  return out;
}

uint32_t Fake_Multimedia::Send_Command(std::string_view command, uint32_t, std::string& answer) {
  std::string key(command);
  log.push_back(key);
  auto script = replies.find(key);
  if (script == replies.end() || script->second.empty()) return 0;
  size_t& next = used_[key];
  // The count of earlier sends picks the reply, capped at the last index: two replies are used as
  // 0, 1, 1, 1. The empty check above keeps size() - 1 from wrapping.
  const Reply& reply = script->second[std::min(next, script->second.size() - 1)];
  ++next;
  answer = reply.answer;
  return reply.error;
}

bool Fake_Multimedia::Error_Text(uint32_t error, std::string& text) {
  // Logged before the lookup, so codes without a text show up too.
  log.push_back("mciGetErrorStringA " + std::to_string(error));
  auto known = error_texts.find(error);
  if (known == error_texts.end()) return false;
  text = known->second;
  return true;
}

bool Fake_Multimedia::Play_Sound(const char* sound, uint32_t flags) {
  // A null sound is logged as "null", since a std::string cannot be built from a null pointer.
  log.push_back(std::string("PlaySoundA ") + (sound ? sound : "null") + " " + std::to_string(flags));
  return true;
}

uint32_t Fake_Multimedia::Wave_Out_Devices() {
  log.push_back("waveOutGetNumDevs");
  return wave_devices;
}

}  // namespace platform::fake
