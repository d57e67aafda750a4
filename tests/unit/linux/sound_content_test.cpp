// Telling sound files by their first bytes: RIFF WAVE for the sound player, MPEG audio
// frames (after an ID3v2 tag) for the MP3 player; anything else, special files included, neither.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <string>
#include "platform/linux/multimedia/sound_content.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

using platform::linux_multimedia::Holds_Mpeg_Audio;
using platform::linux_multimedia::Holds_Riff_Wave;

// MPEG-1 layer III, 128 kbit/s, 44.1 kHz: frames of 417 bytes, or 418 with padding.
std::string Frames(int count) {
  // The explicit length 4 keeps the header's zero byte, which would otherwise end the literal.
  // Header and 413 filler bytes make 417, so the next header starts exactly where this frame ends.
  std::string frame = std::string("\xFF\xFB\x90\x00", 4) + std::string(413, '\x55');
  std::string out;
  for (int i = 0; i < count; ++i) out += frame;
  return out;
}

std::string Id3_Tag(int body) {
  std::string tag = std::string("ID3\x04\x00\x00", 6);
  // An ID3v2 size is four bytes of 7 bits, high group first, without the 10-byte tag header: 300
  // is 2 * 128 + 44, stored as 00 00 02 2C, and the whole tag takes 310 bytes.
  for (int shift : {21, 14, 7, 0}) tag += char((body >> shift) & 0x7F);
  return tag + std::string(size_t(body), 'T');
}

TEST(SoundContent, EachPlayerGetsOnlyItsOwnContent) {
  Temp_Folder folder;
  struct Case { std::string name, bytes; bool wave, mpeg; };
  const std::string riff = std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
  // Content decides, not the name: wave.mp3 counts as a wave. A single frame that ends with the
  // file is accepted, but one followed by bytes that are no header is not.
  for (const Case& c : {Case{"tone.wav", riff + std::string(40, '\0'), true, false},
                        {"avi.wav", std::string("RIFF\x24\x00\x00\x00" "AVI ", 12), false, false},
                        {"short.wav", "RIFF", false, false},
                        {"bare.mp3", Frames(3), false, true},
                        {"tagged.mp3", Id3_Tag(300) + std::string(40, '\0') + Frames(2), false, true},
                        {"one frame.mp3", Frames(1), false, true},
                        {"lone sync.mp3", Frames(1) + "not a second frame", false, false},
                        {"reserved.mp3", std::string("\xFF\xFB\xF0\x00", 4) + Frames(2), false, false},
                        {"module.wav", std::string(1080, '\0') + "M.K." + std::string(1024, '\0'), false, false},
                        {"wave.mp3", riff + Frames(2), true, false},
                        {"empty.mp3", "", false, false}}) {
    std::string path = folder.Write(c.name, c.bytes);
    EXPECT_EQ(Holds_Riff_Wave(path), c.wave) << c.name;
    EXPECT_EQ(Holds_Mpeg_Audio(path), c.mpeg) << c.name;
  }
  // A plain blocking open of a pipe for reading waits for a writer, and none comes here, so a
  // check that did that would hang the test.
  ASSERT_EQ(mkfifo(folder.Path_Of("pipe.wav").c_str(), 0644), 0);
  EXPECT_FALSE(Holds_Riff_Wave(folder.Path_Of("pipe.wav")));
  EXPECT_FALSE(Holds_Mpeg_Audio(folder.Path_Of("pipe.wav")));
  EXPECT_FALSE(Holds_Riff_Wave(folder.Path_Of("missing.wav")));
}

}  // namespace
}  // namespace vortan::testing
