// The picture decoders' child process: its limit is its own processor time, not the time a
// busy machine keeps it waiting for the processor; a decoder stuck waiting is still ended.
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>
#include "platform/linux/pictures/decode.h"
#include "platform/pictures.h"
#include "support/fake_program.h"

namespace vortan::testing {
namespace {

using platform::linux_pictures::Decode_In_Sandbox;
using platform::linux_pictures::Row_Sink;

class Sandbox : public Fake_Program {};

// A 3x2 picture of one colour.
bool Send_Small_Picture(Row_Sink& sink) {
  std::vector<platform::Pixel> row(3, 0x00C08040u);
  return sink.Begin(3, 2) && sink.Put_Row(row.data()) && sink.Put_Row(row.data());
}

// Whether this process has a child left, running or unreaped.
bool Child_Left() { return !(waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD); }

// On a loaded machine a decoder waits for the processor far longer than it computes; here it
// waits past its processor-time allowance in all, then sends its picture.
TEST_F(Sandbox, DecoderKeptWaitingLongerThanItsProcessorTimeStillDelivers) {
  platform::Picture picture = Decode_In_Sandbox(
      [](Row_Sink& sink) {
        std::this_thread::sleep_for(std::chrono::seconds(platform::Picture_Decode_Seconds + 1));
        return Send_Small_Picture(sink);
      },
      platform::Picture_Wait_Seconds);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Width(), 3);
  EXPECT_EQ(picture->Height(), 2);
  EXPECT_EQ(picture->At(2, 1), 0x00C08040u);
  EXPECT_FALSE(Child_Left());
}

// A decoder stuck for good without using the processor (a file on a server that stopped
// answering) is ended at the wait's ceiling, and leaves no process behind.
TEST_F(Sandbox, DecoderStuckWithoutComputingIsEndedAtTheCeiling) {
  platform::Picture picture = Decode_In_Sandbox(
      [](Row_Sink&) -> bool {
        for (;;) pause();
      },
      1);
  EXPECT_FALSE(picture);
  EXPECT_FALSE(Child_Left());
}

}  // namespace
}  // namespace vortan::testing
