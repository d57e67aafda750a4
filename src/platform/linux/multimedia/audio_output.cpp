// The audio output over SDL2_mixer, opened quietly: probing the sound drivers makes their
// libraries complain on stderr about a missing sound card.
#include "audio_output.h"
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include "sdl_library.h"
#include "sound_content.h"

namespace platform::linux_multimedia {
namespace {

// At 44100 frames a second a chunk lasts about 46 ms.
constexpr int Chunk_Frames = 2048;

}  // namespace

Quiet_Stderr::Quiet_Stderr() {
  std::fflush(stderr);
  // Keeps the real stderr under a new number, closed on exec so that no started program inherits
  // it.
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
}

Quiet_Stderr::~Quiet_Stderr() {
  // Text buffered during the silence must go to /dev/null before the real stderr returns.
  std::fflush(stderr);
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

Audio_Output::~Audio_Output() {
  if (state_ != State::Open) return;
  // The callback goes first, as it uses this object; the sound is freed while the mixer is still
  // open.
  Sdl().Mix_SetPostMix(nullptr, nullptr);
  Stop_Sound();
  Sdl().Mix_HaltMusic();
  Sdl().Mix_CloseAudio();
  Sdl().Mix_Quit();
  Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Audio_Output::Ready() {
  if (state_ == State::Untried) {
    Quiet_Stderr quiet;
    // Set before the attempts, so any failure below stays final and later calls do not probe
    // again.
    state_ = State::Absent;
    if (!Sdl_Table()) return false;
    // The saver must stay killable: SDL would otherwise turn SIGINT and SIGTERM into events.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      // No format changes allowed: SDL converts, so the CD's samples fit the stream as they are.
      if (Sdl().Mix_OpenAudioDevice(Sample_Rate, AUDIO_S16SYS, Channels, Chunk_Frames, nullptr, 0) == 0) {
        state_ = State::Open;
        Sdl().Mix_Init(MIX_INIT_MP3);
        Sdl().Mix_SetPostMix(&Audio_Output::Post_Mix, this);
      } else {
        Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
  }
  return state_ == State::Open;
}

void Audio_Output::Add_Source(Sample_Source* source) {
  std::lock_guard lock(sources_mutex_);
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void Audio_Output::Remove_Source(Sample_Source* source) {
  std::lock_guard lock(sources_mutex_);
  std::erase(sources_, source);
}

// Holding the lock while mixing is what lets Remove_Source keep its promise. The count covers both
// channels: 8192 bytes are 4096 samples.
void Audio_Output::Post_Mix(void* self, uint8_t* stream, int bytes) {
  auto* output = static_cast<Audio_Output*>(self);
  std::lock_guard lock(output->sources_mutex_);
  for (Sample_Source* source : output->sources_)
    source->Mix_Into(reinterpret_cast<int16_t*>(stream), size_t(bytes) / sizeof(int16_t));
}

// The previous sound stops even when the new one is refused.
bool Audio_Output::Play_Sound(const std::string& path, bool loop, bool wait) {
  Stop_Sound();
  if (!Ready() || !Holds_Riff_Wave(path)) return false;
  {
    Quiet_Stderr quiet;
    SDL_RWops* file = Sdl().SDL_RWFromFile(path.c_str(), "rb");
    // SDL_TRUE hands the open file to the mixer, which closes it.
    sound_ = file ? Sdl().Mix_LoadMUSType_RW(file, MUS_WAV, SDL_TRUE) : nullptr;
  }
  if (!sound_) return false;
  // -1 loops without end; 1 plays once.
  if (Sdl().Mix_PlayMusic(sound_, loop ? -1 : 1) != 0) {
    Stop_Sound();
    return false;
  }
  // Claims the slot; the wait below also ends when another owner takes it.
  music_owner = &sound_;
  while (wait && music_owner == &sound_ && Sdl().Mix_PlayingMusic()) Sdl().SDL_Delay(10);
  return true;
}

void Audio_Output::Stop_Sound() {
  if (!sound_) return;
  // Music that another device has started since is left playing; only this sound's own data is
  // freed.
  if (music_owner == &sound_) {
    Sdl().Mix_HaltMusic();
    music_owner = nullptr;
  }
  Sdl().Mix_FreeMusic(sound_);
  sound_ = nullptr;
}

}  // namespace platform::linux_multimedia
