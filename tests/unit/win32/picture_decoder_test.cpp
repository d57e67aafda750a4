// The picture loader's decoder process on Windows: whatever the decoder does, crash, fall
// silent or answer wrongly, the load fails and the decoder is gone; a key pressed during a
// slow decode still ends the program. The test program plays the misbehaving decoder.
// The layer's headers come first: Windows' own define some of the same names as macros.
#include "support/picture_files.h"
#include "platform/errors.h"
#include "platform/forms.h"
#include "platform/pictures.h"
#include "support/fake_program.h"
#include <windows.h>
#include <tlhelp32.h>
#include <chrono>

namespace vortan::testing {
namespace {

// The decoder started by the next loads misbehaves as named (see main.cpp).
class Decoder_Behaviour {
 public:
  explicit Decoder_Behaviour(const wchar_t* mode) { SetEnvironmentVariableW(L"VORTAN_TEST_DECODER", mode); }
  ~Decoder_Behaviour() { SetEnvironmentVariableW(L"VORTAN_TEST_DECODER", nullptr); }
};

// This program's child processes; `end` ends them.
size_t Children(bool end) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  size_t children = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID != GetCurrentProcessId()) continue;
    ++children;
    HANDLE child = end ? OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID) : nullptr;
    if (child) TerminateProcess(child, 1), CloseHandle(child);
  }
  CloseHandle(snapshot);
  return children;
}

// A decoder that was ended takes a moment to leave the system's list. One left behind is
// ended here, as the test runner would otherwise wait for it.
bool No_Child_Left() {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Children(false) > 0) {
    if (std::chrono::steady_clock::now() > give_up) return Children(true), false;
    ::Sleep(10);
  }
  return true;
}

class DecoderProcess : public Fake_Program {
 protected:
  std::string Picture_File() { return folder.Write("picture.bmp", Bmp_File(2, 2, Position_Colour)); }
  int Failure() {
    try {
      platform::Load_Picture(platform::From_Utf8(Picture_File()));
    } catch (const platform::Run_Time_Error& error) {
      return error.Number();
    }
    return 0;
  }
  Temp_Folder folder;
};

TEST_F(DecoderProcess, DecoderThatCrashesFallsSilentOrAnswersWronglyIsAFailedLoad) {
  for (const wchar_t* mode : {L"crash", L"silent", L"oversized", L"short", L"trailing", L"failing"}) {
    SCOPED_TRACE(platform::To_Utf8(reinterpret_cast<const char16_t*>(mode)));
    Decoder_Behaviour behaviour(mode);
    EXPECT_EQ(Failure(), platform::Err_Invalid_Picture);
    EXPECT_TRUE(No_Child_Left());
  }
}

// The answer is taken as it comes: the rows the decoder sent are the picture. The decoder
// answers only from inside its job.
TEST_F(DecoderProcess, WellFormedAnswerFromTheConfinedDecoderIsThePicture) {
  for (const wchar_t* mode : {L"sound", L"confined"}) {
    SCOPED_TRACE(platform::To_Utf8(reinterpret_cast<const char16_t*>(mode)));
    Decoder_Behaviour behaviour(mode);
    platform::Picture picture = platform::Load_Picture(platform::From_Utf8(Picture_File()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), 2);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->At(1, 1), 0x5A5A5A5Au);
    EXPECT_TRUE(No_Child_Left());
  }
}

class Key_Ends_Program : public platform::Form {
 public:
  Key_Ends_Program() : Form(u"Key_Ends_Program") {}
  void Form_Key_Down(int16_t&, int) override { platform::End_Program(); }
};

// The recording backend with the program's clock running in real time, as it runs for a
// program whose picture takes a while.
class Running_Clock : public platform::fake::Fake_Backend {
 public:
  uint64_t Clock_Ns() override {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count());
  }
};

// The loader pumps messages while the decoder works, so the key reaches the form and ends
// the program before the decode's deadline; the decoder ends with it.
TEST_F(DecoderProcess, KeyDuringASilentDecodeEndsTheProgram) {
  Running_Clock running;
  platform::Install_Backend(&running);
  Key_Ends_Program form;
  form.Show();
  running.Key_At(running.pumps + 1, 'A');
  Decoder_Behaviour behaviour(L"silent");
  std::string file = Picture_File();
  EXPECT_TRUE(Runs_To_End([&] { platform::Load_Picture(platform::From_Utf8(file)); }));
  EXPECT_TRUE(No_Child_Left());
}

}  // namespace
}  // namespace vortan::testing
