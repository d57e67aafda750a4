// Sound_02 on the recording command channel: the channel's answers, the CD watch and track
// keys, the file players, and the saver's music steps around them.
#include <string>
#include <vector>
#include "music/sound_02.h"
#include "platform/fake/multimedia/mci.h"
#include "platform/codepage.h"
#include "platform/multimedia.h"
#include "support/fake_program.h"

namespace vortan::testing {
namespace {

using Commands = std::vector<std::string>;

// Tests that loop over cases call SetUp() again at the top of each pass, with no TearDown()
// between, so everything set here must bear being set twice. Answers, failures and settings made
// in a test body therefore have to come after that call, or they are lost.
class Music : public Fake_Program {
 protected:
  void SetUp() override {
    Fake_Program::SetUp();
    // A new channel drops the log, answers and failures of the case before. The object keeps its
    // address, so the pointer installed below stays the same from case to case.
    media = platform::fake::Fake_Multimedia();
    platform::Install_Multimedia(&media);
  }
  // The installed pointer leads into this fixture, which is destroyed after the test, so it is
  // taken back first.
  void TearDown() override { platform::Install_Multimedia(nullptr); }

  // A disc of `tracks` tracks standing on `track` in `mode`; positions of tracks 1..tracks.
  void Disc(int tracks, int track, const std::string& mode) {
    media.Answer("status cdaudio current track", std::to_string(track));
    media.Answer("status cdaudio number of tracks", std::to_string(tracks));
    media.Answer("status cdaudio mode", mode);
    // Runs one past the disc at both ends, so that the tracks just outside it fail. With 5 tracks,
    // track 3 answers "03:00:00:00" while 0 and 6 give error 289. The single "0" put in front
    // makes two digits only up to track 9.
    for (int t = 0; t <= tracks + 1; ++t) {
      std::string query = "status cdaudio position track " + std::to_string(t);
      if (t >= 1 && t <= tracks) media.Answer(query, "0" + std::to_string(t) + ":00:00:00");
      else media.Fail(query, 289);
    }
    // A failed position query comes back as the text "Error:289", and the player puts that into
    // its play command as if it were a position. The channel has to refuse the command that
    // results.
    media.Fail("play cdaudio from Error:289", 300);
  }

  // The command strings sent, without the error-text lookups.
  Commands Sent() const {
    Commands out;
    // Failed commands can add lookups to the same log. Dropping them lets a test compare the
    // commands alone, whether or not an error was looked up in between.
    for (const auto& call : media.log)
      if (call.rfind("mciGetErrorStringA", 0) != 0) out.push_back(call);
    return out;
  }

  platform::fake::Fake_Multimedia media;
};

// The -1 is given without asking the channel: the empty log shows that neither the command nor a
// lookup of its error text went out.
TEST_F(Music, EmptyCommandIsNeverSent) {
  platform::Text answer;
  EXPECT_EQ(Mci_Command(u"", answer), -1);
  EXPECT_EQ(answer, u"コマンド文字列が指定されていません");
  EXPECT_EQ(Mci_Status(u""), u"Error:-1");
  EXPECT_TRUE(media.log.empty());
}

TEST_F(Music, ErrorsAnswerTheirTextOrItsStandIn) {
  media.Fail("status cdaudio mode", 263);
  media.Fail("status cdaudio length", 5000);
  // The length is given because the text holds a NUL: 15 characters, the NUL and 5 more make 21.
  // Without it the string would end at the NUL and the cut would go untested.
  media.error_texts[263] = std::string("No such device.\0stale", 21);
  platform::Text answer;
  EXPECT_EQ(Mci_Command(u"status cdaudio mode", answer), 263);
  EXPECT_EQ(answer, u"No such device.");
  EXPECT_EQ(Mci_Command(u"status cdaudio length", answer), 5000);
  EXPECT_EQ(answer, u"Error (文字列が取れません)");
  // The status form reports the code, never the text.
  EXPECT_EQ(Mci_Status(u"status cdaudio mode"), u"Error:263");
  EXPECT_EQ(Mci_Status(u"status cdaudio length"), u"Error:5000");
}

TEST_F(Music, AnswersEndAtTheirFirstNul) {
  // The literal is in two pieces because "\012" would be read as one octal escape. The 13
  // characters are "4", the NUL and the 11 of the time.
  media.Answer("status cdaudio current track", std::string("4\0" "12:00:00:00", 13));
  EXPECT_EQ(Mci_Status(u"status cdaudio current track"), u"4");
  EXPECT_EQ(Sound_02.Mci_Answer, u"4");
}

// Five bytes hold four characters and the NUL, so "playing" becomes "play". A failing command must
// empty the buffer too, or the caller would read the answer left from before.
TEST_F(Music, AnswersAreCutToTheCallersBuffer) {
  media.Answer("status x mode", "playing");
  char small[5] = {'#', '#', '#', '#', '#'};
  EXPECT_EQ(platform::mciSendStringA("status x mode", small, 5, 0), 0u);
  EXPECT_EQ(std::string(small), "play");
  media.Fail("status x mode", 263);
  EXPECT_EQ(platform::mciSendStringA("status x mode", small, 5, 0), 263u);
  EXPECT_EQ(std::string(small), "");
}

TEST_F(Music, PlayCommandForms) {
  struct Case { const char16_t *from, *to; const char* sent; };
  for (Case c : {Case{u"", u"", "play cdaudio"}, {u"03:00:00:00", u"", "play cdaudio from 03:00:00:00"},
                 {u"2", u"3", "play cdaudio from 2 to 3"}}) {
    media.log.clear();
    // The error is tied to the exact command string, so 77 comes back only if the command was
    // built as expected.
    media.Fail(c.sent, 77);
    EXPECT_EQ(Mci_Play(u"cdaudio", c.from, c.to), 77);
    EXPECT_EQ(media.log.front(), c.sent);
  }
}

TEST_F(Music, CdOpenSetsTheTrackTimeFormatAndPlaysNothing) {
  CD_Open();
  EXPECT_EQ(media.log, (Commands{"open cdaudio", "set cdaudio time format tmsf"}));
}

// Without a repeat track, the disc is played on only when the mode, less its trailing blanks, is
// exactly "stopped". With one, the watch goes back to that track when another is current or the
// disc has stopped. The three queries come first in every case, and the watch stays on even when
// the repeat track does not exist.
TEST_F(Music, CdWatch) {
  const Commands queries{"status cdaudio current track", "status cdaudio number of tracks",
                         "status cdaudio mode"};
  struct Case {
    const char* name;
    int16_t repeat;
    int track;
    const char* mode;
    Commands after_queries;
  };
  const Case cases[] = {
      {"no repeat, stopped: play on", 0, 2, "stopped", {"play cdaudio"}},
      {"no repeat, playing: only queries", 0, 2, "playing", {}},
      {"no repeat, mode padded", 0, 2, "stopped  ", {"play cdaudio"}},
      {"mode is case-sensitive", 0, 2, "Stopped", {}},
      {"repeat 3 while track 4 plays", 3, 4, "playing",
       {"status cdaudio position track 3", "play cdaudio from 03:00:00:00"}},
      {"repeat 3 on track 3", 3, 3, "playing", {}},
      {"repeat 3 on track 3, stopped", 3, 3, "stopped",
       {"status cdaudio position track 3", "play cdaudio from 03:00:00:00"}},
      {"repeat beyond the last track", 6, 1, "playing",
       {"status cdaudio position track 6", "play cdaudio from Error:289"}},
  };
  for (const Case& c : cases) {
    SetUp();
    Disc(5, c.track, c.mode);
    Sound_02.BGM_Rpt = c.repeat;
    CD_Watch();
    Commands expected = queries;
    expected.insert(expected.end(), c.after_queries.begin(), c.after_queries.end());
    EXPECT_EQ(Sent(), expected) << c.name;
    EXPECT_EQ(Sound_02.CD_Watching, True) << c.name;
  }
}

// The mode is "stopped", so a watch that went on after the failure would show up as a play
// command. The failing query must be the last thing sent.
TEST_F(Music, CdWatchEndsOnAFailedQuery) {
  for (const char* failing : {"status cdaudio current track", "status cdaudio number of tracks"}) {
    SetUp();
    Disc(5, 1, "stopped");
    media.Fail(failing, 263);
    media.error_texts[263] = "The device is not ready.";  // the text holds no "ERR"
    CD_Watch();
    EXPECT_EQ(Sent().back(), failing);
    EXPECT_EQ(Sound_02.CD_Watching, False);
  }
}

// The mode query then answers "Error:263", which is not "stopped", so nothing is played. Unlike a
// failure of the two track queries, this one leaves the watch on.
TEST_F(Music, AFailedModeQueryDoesNotCountAsStopped) {
  Disc(5, 2, "stopped");
  media.Fail("status cdaudio mode", 263);
  CD_Watch();
  EXPECT_EQ(Sent().back(), "status cdaudio mode");
  EXPECT_EQ(Sound_02.CD_Watching, True);
}

// A current track that cannot be read, or does not fit 16 bits such as 70000, counts as 0: next
// then asks for track 1 and previous for track -1. The keys do not hold the number within the
// disc; a track outside it ends in a play command with the error text.
TEST_F(Music, TrackKeys) {
  struct Case {
    const char* name;
    const char* current;  // answer to the current-track query; null: it fails
    void (*key)();
    const char* asked;
    const char* played;
  };
  const Case cases[] = {
      {"next", "2", CD_NextTrack, "status cdaudio position track 3", "play cdaudio from 03:00:00:00"},
      {"previous", "2", CD_PrevTrack, "status cdaudio position track 1", "play cdaudio from 01:00:00:00"},
      {"previous on the first", "1", CD_PrevTrack, "status cdaudio position track 0", "play cdaudio from Error:289"},
      {"next on the last", "5", CD_NextTrack, "status cdaudio position track 6", "play cdaudio from Error:289"},
      {"unreadable, previous", nullptr, CD_PrevTrack, "status cdaudio position track -1", "play cdaudio from Error:289"},
      {"unreadable, next", nullptr, CD_NextTrack, "status cdaudio position track 1", "play cdaudio from 01:00:00:00"},
      {"beyond 16 bits", "70000", CD_NextTrack, "status cdaudio position track 1", "play cdaudio from 01:00:00:00"},
  };
  for (const Case& c : cases) {
    SetUp();
    Disc(5, 0, "playing");
    // Disc() covers only tracks 0 to 6 here, so the -1 asked for after an unreadable track needs
    // its own failure.
    media.Fail("status cdaudio position track -1", 289);
    if (c.current) media.Answer("status cdaudio current track", c.current);
    else media.Fail("status cdaudio current track", 263);
    c.key();
    EXPECT_EQ(Sent(), (Commands{"status cdaudio current track", c.asked, c.played})) << c.name;
  }
}

// The open command as sent, without the blanks that pad it to its buffer.
std::string Trimmed(std::string command) {
  // For a string of blanks only, the search gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  command.erase(command.find_last_not_of(' ') + 1);
  return command;
}

TEST_F(Music, Mp3StartOpensTheQuotedPathAndPlays) {
  Sound_02.BGM_File = u"/home/ユーザー/My Music/song.mp3";
  MP3_Start();
  ASSERT_EQ(media.log.size(), 2u);
  // The 255 are counted after conversion from the ANSI code page, in characters and not in bytes,
  // which differ for the Japanese part of the path.
  EXPECT_EQ(platform::From_Ansi(media.log[0]).size(), 255u);
  EXPECT_EQ(platform::From_Ansi(Trimmed(media.log[0])),
            u"open \"/home/ユーザー/My Music/song.mp3\" type MPEGVideo Alias MP3Play");
  EXPECT_EQ(media.log[1], "play MP3Play");
}

// The path alone has 305 characters, more than the 255 the command is padded to. It must go out
// uncut, and without padding.
TEST_F(Music, Mp3StartSendsAPathTooLongForTheOldBufferWhole) {
  std::string path = "/" + std::string(300, 'm') + ".mp3";
  Sound_02.BGM_File = platform::From_Utf8(path);
  MP3_Start();
  ASSERT_EQ(media.log.size(), 2u);
  EXPECT_EQ(media.log[0], "open \"" + path + "\" type MPEGVideo Alias MP3Play");
}

// The quote inside the path would end the quoted name early, and the rest would be read as further
// words of the open command.
TEST_F(Music, Mp3StartSendsNothingForAPathWithAQuote) {
  Sound_02.BGM_File = u"/music/a\" type waveaudio alias x \".mp3";
  MP3_Start();
  EXPECT_TRUE(media.log.empty());
}

TEST_F(Music, Mp3StartPlaysNothingWhenTheOpenFails) {
  Sound_02.BGM_File = u"/music/missing.mp3";
  std::string open = "open \"/music/missing.mp3\" type MPEGVideo Alias MP3Play";
  // Failures are matched against the whole command, so the padding has to be part of it.
  open.resize(255, ' ');
  media.Fail(open, 275);
  MP3_Start();
  EXPECT_EQ(media.log, Commands{open});
}

TEST_F(Music, Mp3WatchRestartsAnEndedFile) {
  for (int16_t repeat : {0, 4}) {  // the repeat track plays no part
    SetUp();
    Sound_02.BGM_Rpt = repeat;
    // One reply is used up by each watch: "playing" leads to nothing more, while "stopped" and the
    // failed query both lead to a stop and a play from 0.
    media.replies["status MP3Play mode"] = {{0, "playing"}, {0, "stopped"}, {263, ""}};
    MP3_Watch();
    MP3_Watch();
    MP3_Watch();
    EXPECT_EQ(media.log, (Commands{"status MP3Play mode",
                                   "status MP3Play mode", "stop MP3Play", "play MP3Play from 0",
                                   "status MP3Play mode", "stop MP3Play", "play MP3Play from 0"}));
  }
}

// A device left open stays held by the saver after it ends: the stop's result must not matter.
TEST_F(Music, StopClosesTheDeviceWhetherOrNotTheStopWorks) {
  struct Case { const char* name; void (*stop)(); const char* stop_command; const char* close_command; };
  const Case players[] = {{"cd", CD_Stop, "stop cdaudio", "close cdaudio"},
                          {"mp3", MP3_Stop, "stop MP3Play", "close MP3Play"}};
  for (const Case& c : players) {
    for (uint32_t stop_error : {0u, 263u, 5000u}) {
      SetUp();
      media.Fail(c.stop_command, stop_error);
      c.stop();
      Commands sent = Sent();
      ASSERT_FALSE(sent.empty()) << c.name << " " << stop_error;
      EXPECT_EQ(sent.back(), c.close_command) << c.name << ", stop error " << stop_error;
    }
  }
}

// The number of devices is asked at each start, and with none the sound is never requested.
TEST_F(Music, WavLoopsOnlyWithAWaveDevice) {
  Sound_02.BGM_File = u"/music/loop.wav";
  WAV_Start();
  WAV_Stop();
  EXPECT_EQ(media.log, (Commands{"waveOutGetNumDevs", "PlaySoundA /music/loop.wav 9", "PlaySoundA null 0"}));
  media.log.clear();
  media.wave_devices = 0;
  WAV_Start();
  EXPECT_EQ(media.log, (Commands{"waveOutGetNumDevs"}));
}

TEST_F(Music, SaverPicksThePlayerByTheEndingInAnyCase) {
  struct Case { const char16_t* file; Commands started; };
  const Case cases[] = {
      {u"/m/a.wav", {"waveOutGetNumDevs", "PlaySoundA /m/a.wav 9", "PlaySoundA null 0"}},
      {u"/m/a.Wav", {"waveOutGetNumDevs", "PlaySoundA /m/a.Wav 9", "PlaySoundA null 0"}},
      {u"/m/a.mP3", {"open \"/m/a.mP3\" type MPEGVideo Alias MP3Play", "play MP3Play",
                     "stop MP3Play", "close MP3Play"}},
      {u"/m/a.ogg", {}},
  };
  for (const Case& c : cases) {
    SetUp();
    Sound_02.BGM_Kind = 2;
    Sound_02.BGM_File = c.file;
    media.Answer("status MP3Play mode", "playing");
    fake.Key_At(30, 'Q');
    ASSERT_TRUE(Saver_Runs_To_End());
    Commands sent;
    for (const auto& call : media.log)
      if (call != "status MP3Play mode") sent.push_back(Trimmed(call));
    EXPECT_EQ(sent, c.started) << platform::To_Utf8(c.file);
  }
}

// The mode is always "stopped", so every watch restarts the file and the restarts count the
// watches. The division drops the part second, and one watch fewer is allowed: a run of 3 seconds
// may have 2 or 3.
TEST_F(Music, SaverWatchesTheMp3EverySecond) {
  Sound_02.BGM_Kind = 2;
  Sound_02.BGM_File = u"/m/a.mp3";
  media.Answer("status MP3Play mode", "stopped");
  uint64_t start = fake.clock_ns;
  fake.Key_At(400, 'Q');
  ASSERT_TRUE(Saver_Runs_To_End());
  long long seconds = (long long)((fake.clock_ns - start) / 1'000'000'000ull);
  ASSERT_GE(seconds, 2);
  long long restarts = (long long)media.Calls_Starting("play MP3Play from 0").size();
  EXPECT_GE(restarts, seconds - 1);
  EXPECT_LE(restarts, seconds);
}

// The first watch fails and turns watching off. The exact list shows that there is no second
// query, and no stop or close at the end of the run either.
TEST_F(Music, SaverWithoutADiscStopsWatchingAndNeverTouchesTheCdAgain) {
  Sound_02.BGM_Kind = 1;
  media.Fail("status cdaudio current track", 264);
  fake.Key_At(300, 'Q');
  ASSERT_TRUE(Saver_Runs_To_End());
  EXPECT_EQ(Sent(), (Commands{"open cdaudio", "set cdaudio time format tmsf", "status cdaudio current track"}));
}

TEST_F(Music, SaverWatchesTheCdAndStopsItAtTheEnd) {
  Sound_02.BGM_Kind = 1;
  Disc(5, 1, "playing");
  fake.Key_At(300, 'Q');
  ASSERT_TRUE(Saver_Runs_To_End());
  ASSERT_GE(media.Calls_Starting("status cdaudio mode").size(), 2u);
  // Only the last two entries are compared, since the number of watches before them varies with
  // the length of the run.
  EXPECT_EQ(Commands(media.log.end() - 2, media.log.end()), (Commands{"stop cdaudio", "close cdaudio"}));
}

}  // namespace
}  // namespace vortan::testing
