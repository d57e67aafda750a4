// What a sound file holds, told from its first bytes, so that a decoder only ever gets the
// content it is meant for: a player never guesses a format from a file it was not made for.
#pragma once
#include <string>

namespace platform::linux_multimedia {

// A RIFF file of the WAVE form: what the system's sound player plays.
bool Holds_Riff_Wave(const std::string& path);
// MPEG audio frames, after an ID3v2 tag if there is one: what the MP3 player plays.
bool Holds_Mpeg_Audio(const std::string& path);

}  // namespace platform::linux_multimedia
