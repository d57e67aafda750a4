// Sound_02 (placeholder until the music lands): every player stays silent.
#include "sound_02.h"

namespace vortan {

Sound_02_Module Sound_02;

int32_t Mci_Command(const platform::Text&, platform::Text& answer) {
  answer.clear();
  return -1;
}
platform::Text Mci_Status(const platform::Text&) { return u"Error:-1"; }
int32_t Mci_Play(const platform::Text&, const platform::Text&, const platform::Text&) { return -1; }
void CD_Open() {}
void CD_Watch() { Sound_02.CD_Watching = 0; }
void CD_PrevTrack() {}
void CD_NextTrack() {}
void CD_Stop() {}
void MP3_Start() {}
int16_t MP3_Playing() { return 0; }
void MP3_Watch() {}
void MP3_Stop() {}
void WAV_Start() {}
void WAV_Stop() {}

}  // namespace vortan
