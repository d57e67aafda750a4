// The program's one audio output (SDL2_mixer on the driver SDL picks): music files, the
// sound player and the CD's samples all sound through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct _Mix_Music;  // SDL_mixer's Mix_Music

namespace platform::linux_multimedia {

// The output's format, which is also the CD's: 44.1 kHz, 16-bit, two channels.
constexpr int Sample_Rate = 44100;
constexpr int Channels = 2;

// Samples mixed over whatever else sounds (the CD's audio). Runs on the audio thread.
class Sample_Source {
 public:
  virtual ~Sample_Source() = default;
  virtual void Mix_Into(int16_t* samples, size_t count) = 0;
};

// Sends stderr to /dev/null while it lives: the sound libraries write their complaints
// (no sound card, a damaged file) there, and the saver says nothing.
class Quiet_Stderr {
 public:
  Quiet_Stderr();
  ~Quiet_Stderr();
  Quiet_Stderr(const Quiet_Stderr&) = delete;
  Quiet_Stderr& operator=(const Quiet_Stderr&) = delete;

 private:
  int saved_ = -1;
};

class Audio_Output {
 public:
  Audio_Output() = default;
  ~Audio_Output();
  Audio_Output(const Audio_Output&) = delete;
  Audio_Output& operator=(const Audio_Output&) = delete;

  // Opens the device on first use, quietly; answers whether there is one.
  bool Ready();

  void Add_Source(Sample_Source* source);
  // Once this returns the audio thread no longer calls the source.
  void Remove_Source(Sample_Source* source);

  // The music slot plays one file at a time; this names the device that last started one.
  const void* music_owner = nullptr;

  // The sound player: one RIFF WAVE sound at a time, once or looped; `wait` returns when it
  // has ended. The sound is streamed from its file through the music slot, so that its
  // length costs no memory and a loop has no gap; anything else is refused, silent.
  bool Play_Sound(const std::string& path, bool loop, bool wait);
  void Stop_Sound();

 private:
  static void Post_Mix(void* self, uint8_t* stream, int bytes);

  enum class State { Untried, Open, Absent } state_ = State::Untried;
  std::mutex sources_mutex_;
  std::vector<Sample_Source*> sources_;
  _Mix_Music* sound_ = nullptr;
};

}  // namespace platform::linux_multimedia
