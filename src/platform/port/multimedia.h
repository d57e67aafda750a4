// The multimedia part of the port: the table a multimedia backend fills in, and its
// installation. Implemented by fake/multimedia/mci (scripted answers), linux/multimedia/mci
// (its devices in linux/multimedia/) and win32/multimedia/mci (the system's own MCI).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The table a multimedia backend fills in. The entry points (platform/multimedia.h) keep the buffer rules;
// a backend only interprets commands and plays sounds.
class Multimedia_Backend {
 public:
  virtual ~Multimedia_Backend() = default;
  // One command string; `answer_length` is what the caller's buffer holds (0: no buffer).
  virtual uint32_t Send_Command(std::string_view command, uint32_t answer_length,
                                std::string& answer) = 0;
  virtual bool Error_Text(uint32_t error, std::string& text) = 0;
  virtual bool Play_Sound(const char* sound, uint32_t flags) = 0;  // null: stop
  virtual uint32_t Wave_Out_Devices() = 0;
};

// The backend in force; none installed (or null) means a machine without sound devices.
void Install_Multimedia(Multimedia_Backend* backend);
Multimedia_Backend& Current_Multimedia();

}  // namespace platform
