// SDL2 and SDL2_mixer, opened when the program first wants sound.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>
#include "dynamic_library.h"

namespace platform::linux_audio {

#define VORTAN_SDL_FUNCTIONS(F) \
  F(SDL_Delay) F(SDL_InitSubSystem) F(SDL_QuitSubSystem) F(SDL_RWFromFile) F(SDL_SetHint)
#define VORTAN_MIXER_FUNCTIONS(F)                                                              \
  F(Mix_CloseAudio) F(Mix_FadeInMusicPos) F(Mix_FreeMusic) F(Mix_HaltMusic) F(Mix_Init)        \
  F(Mix_LoadMUSType_RW) F(Mix_OpenAudioDevice) F(Mix_PauseMusic) F(Mix_PausedMusic)            \
  F(Mix_PlayMusic) F(Mix_PlayingMusic) F(Mix_Quit) F(Mix_ResumeMusic) F(Mix_SetPostMix)

struct Sdl_Library {
  VORTAN_SDL_FUNCTIONS(VORTAN_LIBRARY_MEMBER)
  VORTAN_MIXER_FUNCTIONS(VORTAN_LIBRARY_MEMBER)
};

// Opens the libraries on the first call; false when they, or a function of them, are missing.
bool Sdl_Available();
// The functions, for code that runs only once Sdl_Available answered true.
const Sdl_Library& Sdl();

}  // namespace platform::linux_audio
