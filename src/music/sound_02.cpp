// Sound_02: the channel to the multimedia command interface, the CD player kept going by
// the saver's 200 ms watch, and the MP3 and WAV file player.
#include "sound_02.h"
#include <cstring>
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/multimedia.h"
#include "platform/numbers.h"
#include "startup/vortan_b.h"

namespace vortan {

using namespace platform;

Sound_02_Module Sound_02;

namespace {

constexpr uint32_t Answer_Length = 512;
constexpr uint32_t Error_Length = 256;
constexpr uint32_t Mode_Length = 255;      // of a 256-character buffer
constexpr uint32_t MP3_Mode_Length = 30;
constexpr size_t Open_Command_Length = 255;

// A buffer filled by the interface, up to its first NUL.
Text Buffer_Text(const char* buffer, size_t size) {
  return From_Ansi(std::string_view(buffer, strnlen(buffer, size)));
}

// A text the code page cannot hold goes as an empty command, which every device refuses,
// rather than with stand-in characters that would name another file.
std::string Ansi(const Text& text) { return To_Ansi(text).value_or(std::string()); }

// A command that asks for no answer; its result code.
uint32_t Send(const Text& command) { return mciSendStringA(Ansi(command).c_str(), nullptr, 0, 0); }

bool Is_Error(const Text& answer) { return Contains(Upper_Case(answer), u"ERR"); }

void CD_Step_Track(int16_t step) {
  int16_t track = 0;
  Text start;
  Resume_Next([&] { track = CInt(Val(Mci_Status(u"status cdaudio current track"))); });
  Resume_Next([&] { start = Mci_Status(u"status cdaudio position track " + Decimal(Add_16(track, step))); });
  Resume_Next([&] { Mci_Play(u"cdaudio", start, u""); });
}

}  // namespace

int32_t Mci_Command(const Text& command, Text& answer) {
  if (command.empty()) {
    answer = u"コマンド文字列が指定されていません";
    return -1;
  }
  char answer_buffer[Answer_Length] = {};
  char error_buffer[Error_Length] = {};
  int32_t result = int32_t(mciSendStringA(Ansi(command).c_str(), answer_buffer, Answer_Length, 0));
  if (result != 0) {
    if (mciGetErrorStringA(uint32_t(result), error_buffer, Error_Length))
      answer = Buffer_Text(error_buffer, sizeof error_buffer);
    else
      answer = u"Error (文字列が取れません)";
    return result;
  }
  answer = Buffer_Text(answer_buffer, sizeof answer_buffer);
  return 0;
}

Text Mci_Status(const Text& command) {
  int32_t result = Mci_Command(command, Sound_02.Mci_Answer);
  if (result != 0) return u"Error:" + Decimal(result);
  return Sound_02.Mci_Answer;
}

int32_t Mci_Play(const Text& device, const Text& from, const Text& to) {
  Text command = u"play " + device;
  if (!from.empty()) command += u" from " + from;
  if (!to.empty()) command += u" to " + to;
  return Mci_Command(command, Sound_02.Mci_Answer);
}

// Whether the drive holds a disc is left to the first watch.
void CD_Open() {
  Resume_Next([] { Send(u"open cdaudio"); });
  Resume_Next([] { Send(u"set cdaudio time format tmsf"); });
}

void CD_Watch() {
  Sound_02.CD_Watching = True;
  bool ran = Leave_On_Error([] {
    Text track = Mci_Status(u"status cdaudio current track");
    if (Is_Error(track)) {
      Sound_02.CD_Watching = False;
      return;
    }
    if (Is_Error(Mci_Status(u"status cdaudio number of tracks"))) {
      Sound_02.CD_Watching = False;
      return;
    }
    // A failed mode query leaves the buffer empty, so the disc does not count as stopped.
    char mode[Mode_Length + 1] = {};
    mciSendStringA("status cdaudio mode", mode, Mode_Length, 0);
    bool stopped = Buffer_Text(mode, sizeof mode).substr(0, 7) == u"stopped";
    if (Sound_02.BGM_Rpt != 0) {
      if (Val(track) != Sound_02.BGM_Rpt || stopped) {
        Text start = Mci_Status(u"status cdaudio position track " + Decimal(Sound_02.BGM_Rpt));
        Mci_Play(u"cdaudio", start, u"");
      }
      return;
    }
    if (stopped) Mci_Play(u"cdaudio", u"", u"");
  });
  if (!ran) Sound_02.CD_Watching = False;
}

void CD_PrevTrack() { CD_Step_Track(-1); }
void CD_NextTrack() { CD_Step_Track(+1); }

void CD_Stop() {
  Resume_Next([] { Send(u"stop cdaudio"); });
  Resume_Next([] { Send(u"close cdaudio"); });
}

void MP3_Start() {
  // A double quote in the path would end the quoted name early and change the command.
  if (Contains(Sound_02.BGM_File, u"\"")) return;
  Text command = u"open \"" + Sound_02.BGM_File + u"\" type MPEGVideo Alias MP3Play";
  // The fixed command buffer is padded with blanks, but grows to hold any path whole.
  if (command.size() < Open_Command_Length) command.resize(Open_Command_Length, u' ');
  if (Send(command) != 0) return;
  Send(u"play MP3Play");
}

// A failed mode query leaves the buffer empty: the file counts as not playing.
int16_t MP3_Playing() {
  char mode[MP3_Mode_Length] = {};
  mciSendStringA("status MP3Play mode", mode, MP3_Mode_Length, 0);
  return Buffer_Text(mode, sizeof mode).substr(0, 7) == u"playing" ? True : False;
}

void MP3_Watch() {
  if (MP3_Playing() != False) return;
  Send(u"stop MP3Play");
  Send(u"play MP3Play from 0");
}

void MP3_Stop() {
  Send(u"stop MP3Play");
  Send(u"close MP3Play");
}

void WAV_Start() {
  if (waveOutGetNumDevs() == 0) return;
  PlaySoundA(Ansi(Sound_02.BGM_File).c_str(), 0, SND_ASYNC | SND_LOOP);
}

void WAV_Stop() { PlaySoundA(nullptr, 0, SND_SYNC); }

}  // namespace vortan
