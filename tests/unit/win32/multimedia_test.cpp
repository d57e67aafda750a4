// The multimedia table over the system's MCI: answers and error texts reach the caller's
// buffer in code page 932 exactly as the system gives them in UTF-16, or not at all.
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include "platform/multimedia.h"
#include "platform/win32/multimedia/mci.h"
#include <windows.h>

namespace vortan::testing {
namespace {

// The system's own text in code page 932, converted by the system.
std::string System_932(const wchar_t* text) {
  int length = WideCharToMultiByte(932, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(size_t(std::max(length, 1)), '\0');
  WideCharToMultiByte(932, 0, text, -1, bytes.data(), length, nullptr, nullptr);
  return bytes.c_str();
}

class Win32Multimedia : public ::testing::Test {
 protected:
  void SetUp() override { platform::Install_Multimedia(backend.get()); }
  void TearDown() override { platform::Install_Multimedia(nullptr); }
  std::unique_ptr<platform::Multimedia_Backend> backend = platform::win32_multimedia::Start();
};

TEST_F(Win32Multimedia, AnswersArriveWholeOrNotAtAll) {
  struct Case {
    const char* command;
    uint32_t buffer;
  } cases[] = {
      {"sysinfo all quantity", 64},
      {"sysinfo all quantity", 1},  // no room: the system refuses, the caller gets nothing
      {"sysinfo all name 1", 64},
      {"sysinfo all name 1", 4},
      {"sysinfo all name 1", 0},
      {"status nothing_open mode", 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " / " + std::to_string(c.buffer));
    std::wstring wide(c.command, c.command + std::strlen(c.command));
    std::wstring system_answer(c.buffer + 1, L'\0');
    MCIERROR expected = mciSendStringW(wide.c_str(), c.buffer ? system_answer.data() : nullptr, c.buffer, nullptr);
    char answer[80];
    std::memset(answer, 'x', sizeof answer);
    uint32_t error = platform::mciSendStringA(c.command, c.buffer ? answer : nullptr, c.buffer, 0);
    EXPECT_EQ(error, expected);
    if (c.buffer == 0) continue;
    EXPECT_EQ(std::string(answer), expected ? "" : System_932(system_answer.c_str()));
  }
  char count[16] = {};
  ASSERT_EQ(platform::mciSendStringA("sysinfo all quantity", count, sizeof count, 0), 0u);
  EXPECT_GT(std::atoi(count), 0);
}

// Under a Japanese system the texts are Japanese: each double-byte character must arrive.
TEST_F(Win32Multimedia, ErrorTextsArriveInTheProgramsCodePage) {
  for (uint32_t error : {263u, 266u, 268u, 277u}) {
    SCOPED_TRACE(error);
    wchar_t system_text[256] = {};
    ASSERT_TRUE(mciGetErrorStringW(error, system_text, 256));
    char text[256];
    ASSERT_EQ(platform::mciGetErrorStringA(error, text, sizeof text), 1);
    EXPECT_EQ(std::string(text), System_932(system_text));
    EXPECT_FALSE(std::string(text).empty());
  }
  char text[256] = "untouched";
  EXPECT_EQ(platform::mciGetErrorStringA(0xFFFF, text, sizeof text), 0);
}

TEST_F(Win32Multimedia, TheSoundPlayerAndTheWaveCountAreTheSystems) {
  EXPECT_EQ(platform::waveOutGetNumDevs(), ::waveOutGetNumDevs());
  EXPECT_EQ(platform::PlaySoundA(nullptr, 0, 0), 1);  // stopping always works
}

}  // namespace
}  // namespace vortan::testing
