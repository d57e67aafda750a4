// The "MPEGVideo" device: one MPEG audio file played through SDL2_mixer's music slot, which
// streams it. Positions are in milliseconds.
#include "devices.h"
#include "platform/common/mci_errors.h"
#include "sdl_library.h"
#include "sound_content.h"

namespace platform::linux_multimedia {


namespace {

class Mpeg_Video : public Device {
 public:
  Mpeg_Video(Audio_Output& output, Mix_Music* music) : output_(output), music_(music) {}

  ~Mpeg_Video() override {
    if (Owns_Slot()) Sdl().Mix_HaltMusic();
    if (output_.music_owner == this) output_.music_owner = nullptr;
    Sdl().Mix_FreeMusic(music_);
  }

  uint32_t Play(const std::optional<std::string>& from, const std::optional<std::string>& to) override {
    if (to) return Unsupported;
    std::optional<long> start_ms;
    if (from) {
      start_ms = Read_Whole(*from);
      if (!start_ms || *start_ms < 0) return Bad_Position;
    }
    if (!start_ms && Owns_Slot() && Sdl().Mix_PausedMusic()) {
      Sdl().Mix_ResumeMusic();
      return Ok;
    }
    if (!start_ms && state_ == State::Ended) return Ok;  // at the end: nothing left to play
    if (!start_ms && Playing()) return Ok;
    if (Sdl().Mix_FadeInMusicPos(music_, 1, 0, double(start_ms.value_or(0)) / 1000.0) != 0)
      return Cannot_Open_File;
    output_.music_owner = this;
    state_ = State::Started;
    return Ok;
  }

  uint32_t Stop() override {
    if (Playing()) Sdl().Mix_PauseMusic();
    return Ok;
  }

  uint32_t Status(const Words& item, std::string& answer) override {
    if (item != Words{"mode"}) return Bad_Keyword;
    answer = Playing() ? "playing" : "stopped";
    return Ok;
  }

  uint32_t Set(const Words&) override { return Unsupported; }

 private:
  enum class State { Fresh, Started, Ended };

  bool Owns_Slot() const { return output_.music_owner == this && Sdl().Mix_PlayingMusic(); }
  bool Playing() {
    if (state_ == State::Started && output_.music_owner == this && !Sdl().Mix_PlayingMusic())
      state_ = State::Ended;
    return Owns_Slot() && !Sdl().Mix_PausedMusic();
  }

  Audio_Output& output_;
  Mix_Music* music_;
  State state_ = State::Fresh;
};

}  // namespace

std::unique_ptr<Device> Open_Mpeg_Video(Audio_Output& output, const std::string& path,
                                        uint32_t& error) {
  if (!output.Ready()) {
    error = No_Audio_Device;
    return nullptr;
  }
  // Only MPEG audio reaches the MP3 decoder: the mixer would take other content for
  // whatever it resembles, a tracker module for one.
  Mix_Music* music = nullptr;
  if (Holds_Mpeg_Audio(path)) {
    Quiet_Stderr quiet;  // the MP3 decoder reports a damaged file there
    SDL_RWops* file = Sdl().SDL_RWFromFile(path.c_str(), "rb");
    music = file ? Sdl().Mix_LoadMUSType_RW(file, MUS_MP3, SDL_TRUE) : nullptr;
  }
  if (!music) {
    error = Cannot_Open_File;
    return nullptr;
  }
  error = Ok;
  return std::make_unique<Mpeg_Video>(output, music);
}

}  // namespace platform::linux_multimedia
