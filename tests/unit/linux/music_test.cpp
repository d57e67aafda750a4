// Sound_02 on the real Linux multimedia layer: a generated BIN/CUE disc, an MP3 file and a
// WAV file played through SDL's disk driver, whose output file is then listened to.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "music/sound_02.h"
#include "platform/linux/multimedia/mci.h"
#include "platform/multimedia.h"

namespace vortan::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int Rate = 44100;
constexpr int Window = Rate / 100;  // 10 ms

// A square wave, or a sine (which survives MP3 coding with its loudness kept).
void Put_Frames(std::ofstream& out, int frames, int amplitude, int period, bool sine = false) {
  for (int f = 0; f < frames; ++f) {
    int16_t v = sine ? int16_t(std::lround(amplitude * std::sin(2 * M_PI * f / period)))
                     : int16_t((f / (period / 2)) % 2 ? -amplitude : amplitude);
    out.write(reinterpret_cast<const char*>(&v), 2);
    out.write(reinterpret_cast<const char*>(&v), 2);
  }
}

void Write_Wav(const fs::path& path, double seconds, int amplitude, bool sine = false) {
  std::ofstream out(path, std::ios::binary);
  uint32_t frames = uint32_t(seconds * Rate), data = frames * 4, riff = 36 + data, fmt = 16, rate = Rate,
           bytes_per_second = Rate * 4;
  uint16_t pcm = 1, channels = 2, align = 4, bits = 16;
  auto put = [&](const auto& value) { out.write(reinterpret_cast<const char*>(&value), sizeof value); };
  out << "RIFF";
  put(riff);
  out << "WAVEfmt ";
  put(fmt), put(pcm), put(channels), put(rate), put(bytes_per_second), put(align), put(bits);
  out << "data";
  put(data);
  Put_Frames(out, int(frames), amplitude, 100, sine);
}

// Heard stretches of the output: each 10 ms window reads as its loudest sample rounded to
// thousands, windows alike are joined, stretches under 30 ms (edges) are dropped, and so is
// the silence before the first sound and after the last. The output can only fall behind
// the clock, never run ahead, so the tests bound gaps from above and sounds by their files.
struct Stretch {
  int level, windows;
};
std::vector<Stretch> Listen(const std::vector<int16_t>& samples) {
  std::vector<Stretch> heard;
  for (size_t at = 0; at + 2 * Window <= samples.size(); at += 2 * Window) {
    int loudest = 0;
    for (size_t i = at; i < at + 2 * Window; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
    int level = (loudest + 500) / 1000;
    if (!heard.empty() && heard.back().level == level) ++heard.back().windows;
    else heard.push_back({level, 1});
  }
  std::vector<Stretch> out;
  for (const Stretch& s : heard) {
    if (s.windows < 3) continue;
    if (!out.empty() && out.back().level == s.level) out.back().windows += s.windows;
    else out.push_back(s);
  }
  while (!out.empty() && out.back().level == 0) out.pop_back();
  if (!out.empty() && out.front().level == 0) out.erase(out.begin());
  return out;
}

std::vector<int> Levels(const std::vector<Stretch>& heard) {
  std::vector<int> out;
  for (const Stretch& s : heard) out.push_back(s.level);
  return out;
}

// What was heard in order, without the silences (a restart can land in the same buffer
// as the end it follows).
std::vector<int> Sounds(const std::vector<Stretch>& heard) {
  std::vector<int> out;
  for (const Stretch& s : heard)
    if (s.level != 0 && (out.empty() || out.back() != s.level)) out.push_back(s.level);
  return out;
}

double Seconds_Of(const std::vector<Stretch>& heard, int level) {
  double seconds = 0;
  for (const Stretch& s : heard)
    if (s.level == level) seconds += s.windows * 0.01;
  return seconds;
}

class LinuxMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vortan-music-XXXXXX";
    folder = mkdtemp(pattern);
    Write_Disc();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "out.raw").c_str(), 1);
    setenv("VORTAN_CD_DEVICE", (folder / "disc.cue").c_str(), 1);
    Sound_02 = Sound_02_Module();
    Start();
  }
  void TearDown() override {
    Finish();
    unsetenv("VORTAN_CD_DEVICE");
    fs::remove_all(folder);
  }

  void Start() {
    backend = platform::linux_multimedia::Start();
    platform::Install_Multimedia(backend.get());
  }
  // Closes every device and the output; answers what the output heard.
  std::vector<int16_t> Finish() {
    platform::Install_Multimedia(nullptr);
    backend.reset();
    std::ifstream in(folder / "out.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  // Three one-second tracks of square-wave tones, track N at amplitude N * 1000.
  void Write_Disc() {
    std::ofstream bin(folder / "disc.bin", std::ios::binary);
    std::ofstream cue(folder / "disc.cue");
    cue << "FILE \"disc.bin\" BINARY\n";
    for (int track = 1; track <= 3; ++track) {
      Put_Frames(bin, 75 * 588, 1000 * track, 100);
      cue << "  TRACK 0" << track << " AUDIO\n    INDEX 01 00:0" << track - 1 << ":00\n";
    }
  }

  // Calls `tick` every `interval` for `total`.
  template <class Tick>
  void Every(std::chrono::milliseconds interval, std::chrono::milliseconds total, Tick tick) {
    auto start = std::chrono::steady_clock::now();
    for (auto due = start; due < start + total; due += interval) {
      std::this_thread::sleep_until(due);
      tick();
    }
    std::this_thread::sleep_until(start + total);
  }

  fs::path folder;
  std::unique_ptr<platform::Multimedia_Backend> backend;
};

TEST_F(LinuxMusic, DiscImageAnswersAndPlaysFromATrack) {
  CD_Open();
  EXPECT_EQ(Mci_Status(u"status cdaudio number of tracks"), u"3");
  EXPECT_EQ(Mci_Status(u"status cdaudio position track 2"), u"02:00:00:00");
  EXPECT_EQ(Mci_Status(u"status cdaudio current track"), u"1");
  EXPECT_EQ(Mci_Status(u"status cdaudio mode"), u"stopped");
  EXPECT_EQ(Mci_Status(u"status cdaudio position track 4").substr(0, 6), u"Error:");
  EXPECT_EQ(Mci_Play(u"cdaudio", u"02:00:00:00", u""), 0);
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(Mci_Status(u"status cdaudio mode"), u"playing");
  EXPECT_EQ(Mci_Status(u"status cdaudio current track"), u"2");
  EXPECT_EQ(Mci_Status(u"status cdaudio position").substr(0, 6), u"02:00:");
  EXPECT_NE(Mci_Play(u"cdaudio", u"Error:289", u""), 0);  // a failed position query's answer
  EXPECT_EQ(Mci_Status(u"status cdaudio mode"), u"playing");
  CD_Stop();
  EXPECT_EQ(Mci_Status(u"status cdaudio mode").substr(0, 6), u"Error:");
  EXPECT_EQ(Levels(Listen(Finish())), (std::vector<int>{2}));
}

TEST_F(LinuxMusic, RepeatTrackIsPlayedOverAndOver) {
  Sound_02.BGM_Rpt = 3;
  CD_Open();
  CD_Watch();
  // The watch ticks off the track's one-second length, so an end and a tick never meet.
  std::this_thread::sleep_for(100ms);
  Every(200ms, 1900ms, [] {
    CD_Watch();
    ASSERT_EQ(Sound_02.CD_Watching, -1);
  });
  CD_Stop();
  std::vector<Stretch> heard = Listen(Finish());
  EXPECT_EQ(Sounds(heard), (std::vector<int>{3}));
  EXPECT_GT(Seconds_Of(heard, 3), 1.5);  // the whole track, and again
  EXPECT_LE(Seconds_Of(heard, 0), 0.25);  // back within one watch of the end
}

TEST_F(LinuxMusic, WithoutRepeatTheDiscPlaysOnFromItsStartAfterItsEnd) {
  CD_Open();
  EXPECT_EQ(Mci_Play(u"cdaudio", u"03", u""), 0);
  std::this_thread::sleep_for(100ms);
  Every(200ms, 1700ms, [] { CD_Watch(); });
  CD_Stop();
  EXPECT_EQ(Sounds(Listen(Finish())), (std::vector<int>{3, 1}));
}

TEST_F(LinuxMusic, ArrowsChangeTrackAndStopAtTheDiscsEdges) {
  CD_Open();
  CD_Watch();  // starts the disc at track 1
  std::this_thread::sleep_for(250ms);
  CD_PrevTrack();  // no track 0: plays on
  std::this_thread::sleep_for(250ms);
  CD_NextTrack();
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(Mci_Status(u"status cdaudio current track"), u"2");
  CD_NextTrack();
  std::this_thread::sleep_for(250ms);
  CD_NextTrack();  // no track 4: plays on
  std::this_thread::sleep_for(250ms);
  EXPECT_EQ(Mci_Status(u"status cdaudio current track"), u"3");
  CD_Stop();
  EXPECT_EQ(Sounds(Listen(Finish())), (std::vector<int>{1, 2, 3}));
}

TEST_F(LinuxMusic, Mp3InAPathWithBlanksIsHeardAgainAfterItEnds) {
  fs::path dir = folder / "my music";
  fs::create_directories(dir);
  Write_Wav(folder / "tone.wav", 2.0, 8000, true);
  std::string make = "lame --quiet -b 128 '" + (folder / "tone.wav").string() + "' '" +
                     (dir / "two seconds.mp3").string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0);
  Sound_02.BGM_File = platform::From_Utf8((dir / "two seconds.mp3").string());
  MP3_Start();
  EXPECT_EQ(MP3_Playing(), -1);
  // The watch ticks half a second off the file's length, so an end and a tick never meet.
  std::this_thread::sleep_for(500ms);
  Every(1000ms, 3000ms, [] { MP3_Watch(); });
  EXPECT_EQ(MP3_Playing(), -1);
  MP3_Stop();
  std::vector<Stretch> heard = Listen(Finish());
  ASSERT_EQ(Levels(heard), (std::vector<int>{8, 0, 8}));
  EXPECT_NEAR(heard[0].windows * 0.01, 2.0, 0.15);
  EXPECT_LE(heard[1].windows * 0.01, 1.05);  // the end waits for the next tick
}

TEST_F(LinuxMusic, WavLoopsUntilStopped) {
  Write_Wav(folder / "short loop.wav", 0.25, 5000);
  Sound_02.BGM_File = platform::From_Utf8((folder / "short loop.wav").string());
  WAV_Start();
  std::this_thread::sleep_for(1200ms);
  WAV_Stop();
  std::this_thread::sleep_for(200ms);
  std::vector<Stretch> heard = Listen(Finish());
  ASSERT_EQ(Levels(heard), (std::vector<int>{5}));
  EXPECT_GE(heard[0].windows * 0.01, 0.6);  // more than twice the file
}

TEST_F(LinuxMusic, WithoutAnAudioDeviceEverythingIsSilent) {
  Finish();
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "hw:97,0", 1);  // no such card
  Write_Wav(folder / "a.wav", 0.25, 5000);
  Write_Wav(folder / "a.mp3", 0.25, 5000);
  ::testing::internal::CaptureStderr();
  Start();
  EXPECT_EQ(platform::waveOutGetNumDevs(), 0u);
  Sound_02.BGM_File = platform::From_Utf8((folder / "a.wav").string());
  WAV_Start();
  WAV_Stop();
  Sound_02.BGM_File = platform::From_Utf8((folder / "a.mp3").string());
  MP3_Start();
  MP3_Watch();
  EXPECT_EQ(MP3_Playing(), 0);
  MP3_Stop();
  CD_Open();
  CD_Watch();
  EXPECT_EQ(Mci_Status(u"status cdaudio mode"), u"stopped");  // the disc is there, the sound is not
  CD_Stop();
  Finish();
  std::string said = ::testing::internal::GetCapturedStderr();
  unsetenv("AUDIODEV");
  EXPECT_EQ(said, "");
}

TEST_F(LinuxMusic, CommandLanguage) {
  struct Case { const char* command; bool ok; const char* answer; };
  const Case cases[] = {
      {"status cdaudio mode", false, ""},  // not open yet
      {"OPEN CDAudio", true, ""},
      {"open cdaudio", false, ""},  // already open under that name
      {"status CDAUDIO Number Of Tracks", true, "3"},
      {"status cdaudio position track 2", true, "00:03:00"},  // MSF until told otherwise
      {"set cdaudio time format milliseconds", true, ""},
      {"status cdaudio position track 2", true, "3000"},
      {"set cdaudio time format tmsf", true, ""},
      {"status cdaudio position track x", false, ""},
      {"status cdaudio loudness", false, ""},
      {"play cdaudio from", false, ""},
      {"play cdaudio from 02:00:00:00 to 02:00:00:00", false, ""},
      {"play cdaudio from 09", false, ""},
      {"dance cdaudio", false, ""},
      {"open \"unclosed type mpegvideo", false, ""},
      {"open \"/no/such file.mp3\" type MPEGVideo alias song", false, ""},
      {"status song mode", false, ""},
      {"close cdaudio", true, ""},
      {"close cdaudio", false, ""},
  };
  for (const Case& c : cases) {
    char answer[64] = "stale";
    uint32_t error = platform::mciSendStringA(c.command, answer, sizeof answer, 0);
    EXPECT_EQ(error == 0, c.ok) << c.command;
    EXPECT_STREQ(answer, c.answer) << c.command;
    if (error != 0) {
      char text[256] = "";
      EXPECT_EQ(platform::mciGetErrorStringA(error, text, sizeof text), 1) << c.command;
      EXPECT_NE(std::string(text), "") << c.command;
    }
  }
  char text[8] = "";
  EXPECT_EQ(platform::mciGetErrorStringA(12345, text, sizeof text), 0);
}

}  // namespace
}  // namespace vortan::testing
