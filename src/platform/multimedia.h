// The multimedia services: command strings to named sound devices and their error texts,
// the system sound player, and the count of wave output devices. An installed backend
// table (port/multimedia.h) serves them; texts cross this interface in the system's ANSI code page.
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

}  // namespace platform
