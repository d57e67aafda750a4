// The module Sound_02: the background music of the saver. The channel to the multimedia
// command interface and the CD player; the MP3 and WAV file player.
#pragma once
#include <cstdint>
#include "platform/text.h"

namespace vortan {

struct Sound_02_Module {
  int16_t BGM_Kind = 0;  // 0 none, 1 music CD, 2 MP3 or WAV file
  int16_t BGM_Rpt = 0;   // CD track to repeat, 0 none
  platform::Text BGM_File;
  int16_t CD_Watching = 0;
  platform::Text Mci_Answer;
};
extern Sound_02_Module Sound_02;

int32_t Mci_Command(const platform::Text& command, platform::Text& answer);
platform::Text Mci_Status(const platform::Text& command);
int32_t Mci_Play(const platform::Text& device, const platform::Text& from, const platform::Text& to);
void CD_Open();
void CD_Watch();
void CD_PrevTrack();
void CD_NextTrack();
void CD_Stop();
void MP3_Start();
int16_t MP3_Playing();
void MP3_Watch();
void MP3_Stop();
void WAV_Start();
void WAV_Stop();

}  // namespace vortan
