// SDL2 and SDL2_mixer, opened when the program first wants sound.
#pragma once
#include <SDL.h>
#include <SDL_mixer.h>
#include "platform/linux/system/dynamic_library.h"

namespace platform::linux_multimedia {

// SDL2_mixer brings SDL2 with it: the functions of both are looked up through it.
#define VORTAN_SDL_FUNCTIONS(F)                                                                \
  F(SDL_Delay) F(SDL_InitSubSystem) F(SDL_QuitSubSystem) F(SDL_RWFromFile) F(SDL_SetHint)       \
  F(Mix_CloseAudio) F(Mix_FadeInMusicPos) F(Mix_FreeMusic) F(Mix_HaltMusic) F(Mix_Init)        \
  F(Mix_LoadMUSType_RW) F(Mix_OpenAudioDevice) F(Mix_PauseMusic) F(Mix_PausedMusic)            \
  F(Mix_PlayMusic) F(Mix_PlayingMusic) F(Mix_Quit) F(Mix_ResumeMusic) F(Mix_SetPostMix)

VORTAN_LIBRARY_TABLE(Sdl, "libSDL2_mixer-2.0.so.0", VORTAN_SDL_FUNCTIONS)

}  // namespace platform::linux_multimedia
