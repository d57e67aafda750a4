// The Wayland saver's start against a socket that takes the place of a compositor and never
// answers: it gives up within its time, says so in one line, and leaves the choice of another
// display to its caller, whether the socket lets the program in or not.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "platform/wayland/display/backend.h"
#include "support/temp_folder.h"

namespace vortan::testing {
namespace {

struct Silence {
  const char* name;   // the case, as the test is called
  int queue;          // connections the socket keeps waiting
  int queued_before;  // connections made before the program's
  const char* said;   // what the one line tells
};

const Silence silences[] = {
    {"LetsTheProgramIn", 16, 0, "did not answer within"},
    {"LetsNoOneIn", 0, 1, "let no connection in"},
};

class SilentCompositor : public ::testing::TestWithParam<Silence> {};

TEST_P(SilentCompositor, TheStartGivesUpWithOneLine) {
  const Silence& silence = GetParam();
  Temp_Folder folder;
  std::string path = folder.Path_Of("wayland-silent");
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, silence.queue), 0);
  std::vector<int> before;
  for (int k = 0; k < silence.queued_before; ++k) {
    before.push_back(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    ASSERT_EQ(connect(before.back(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  const char* had = std::getenv("WAYLAND_DISPLAY");
  std::string kept = had ? had : "";
  setenv("WAYLAND_DISPLAY", path.c_str(), 1);

  std::string program = "vortan", role = "/s";
  char* argv[] = {program.data(), role.data(), nullptr};
  ::testing::internal::CaptureStderr();
  auto backend = platform::wayland_display::Start(2, argv, {});
  std::string said = ::testing::internal::GetCapturedStderr();

  if (had) setenv("WAYLAND_DISPLAY", kept.c_str(), 1);
  else unsetenv("WAYLAND_DISPLAY");
  for (int fd : before) close(fd);
  close(listener);
  EXPECT_EQ(backend, nullptr);
  EXPECT_NE(said.find(silence.said), std::string::npos) << said;
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}

INSTANTIATE_TEST_SUITE_P(Wayland, SilentCompositor, ::testing::ValuesIn(silences),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vortan::testing
