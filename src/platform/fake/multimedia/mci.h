// The recording multimedia backend of the unit tests: scripted answers to command strings,
// scripted error texts and wave devices, and every call written to a log in order.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "platform/port/multimedia.h"

namespace platform::fake {

class Fake_Multimedia : public Multimedia_Backend {
 public:
  struct Reply {
    uint32_t error = 0;
    std::string answer;  // copied into the caller's buffer as it stands, NULs included
  };

  // Replies by exact command: used in order, and the last one stays. A command without a
  // script succeeds with an empty answer.
  std::map<std::string, std::vector<Reply>> replies;
  std::map<uint32_t, std::string> error_texts;  // codes without an entry have no text
  uint32_t wave_devices = 1;

  void Answer(const std::string& command, std::string answer) { replies[command] = {{0, std::move(answer)}}; }
  void Fail(const std::string& command, uint32_t error) { replies[command] = {{error, ""}}; }

  // What happened: "open cdaudio", "PlaySoundA <path> 9", "waveOutGetNumDevs", ...
  std::vector<std::string> log;
  std::vector<std::string> Calls_Starting(const std::string& prefix) const;

  uint32_t Send_Command(std::string_view command, uint32_t answer_length, std::string& answer) override;
  bool Error_Text(uint32_t error, std::string& text) override;
  bool Play_Sound(const char* sound, uint32_t flags) override;
  uint32_t Wave_Out_Devices() override;

 private:
  std::map<std::string, size_t> used_;
};

}  // namespace platform::fake
