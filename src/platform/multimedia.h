// The multimedia services: command strings to named sound devices and their error texts,
// the system sound player, and the count of wave output devices. An installed backend
// table serves them; texts cross this interface in the system's ANSI code page.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "forms.h"
#include "text.h"

namespace platform {

// Sends one command string. When `answer` is given, the device's answer is written into it,
// NUL-terminated and cut to `answer_length` characters (an empty text on failure).
// Answers 0 or an error code; the command never waits for the device.
uint32_t mciSendStringA(const char* command, char* answer, uint32_t answer_length, HWND callback);
// The text of an error code, NUL-terminated and cut to `text_length`; 0 when there is none.
int mciGetErrorStringA(uint32_t error, char* text, uint32_t text_length);

constexpr uint32_t SND_SYNC = 0x0, SND_ASYNC = 0x1, SND_NODEFAULT = 0x2, SND_LOOP = 0x8,
                   SND_FILENAME = 0x20000;
// Plays a sound file (looped with SND_LOOP, which needs SND_ASYNC); a null sound stops the
// sound playing. Answers 1 when it did what was asked, else 0.
int PlaySoundA(const char* sound, intptr_t module, uint32_t flags);
uint32_t waveOutGetNumDevs();

// The table a multimedia backend fills in. The entry points above keep the buffer rules;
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
