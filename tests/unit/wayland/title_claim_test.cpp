// The Wayland saver's second-instance check: a saver of the same user is found at once,
// while a socket another user (or a program that lets no one in) plants on the names is
// passed over, so that it can neither keep the saver from starting nor pass for it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include "platform/wayland/display/title_claim.h"

namespace vortan::testing {
namespace {

using platform::wayland_display::Claim_Names;
using platform::wayland_display::Title_Claim;
using platform::wayland_display::Title_Claimed;

constexpr const char* Title = "Vortan_Main";

// A session of its own, so that no saver running on this machine answers.
class Session {
 public:
  Session() {
    const char* before = std::getenv("WAYLAND_DISPLAY");
    had_ = before != nullptr;
    if (had_) before_ = before;
    setenv("WAYLAND_DISPLAY", ("/vortan-titles-test-" + std::to_string(getpid())).c_str(), 1);
  }
  ~Session() {
    if (had_) setenv("WAYLAND_DISPLAY", before_.c_str(), 1);
    else unsetenv("WAYLAND_DISPLAY");
  }

 private:
  bool had_ = false;
  std::string before_;
};

int Listen_On(const std::string& name, int backlog) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd, backlog) != 0) return -1;
  return fd;
}

// A process of the user nobody listening on the first name, until the test lets it go.
class Other_Users_Listener {
 public:
  explicit Other_Users_Listener(const std::string& name) {
    int ready[2], release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]), close(release[1]);
      if (setgid(65534) != 0 || setuid(65534) != 0 || Listen_On(name, 16) < 0) _exit(1);
      char byte = 1, ignored;
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      while (read(release[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]), close(release[0]);
    release_ = release[1];
    char byte = 0;
    listening_ = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~Other_Users_Listener() {
    if (release_ >= 0) close(release_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  bool Listening() const { return listening_; }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool listening_ = false;
};

TEST(WaylandTitles, NoClaimIsNotARunningSaver) {
  Session session;
  EXPECT_FALSE(Title_Claimed(Title));
}

TEST(WaylandTitles, TheSameUsersClaimIsFoundHoweverOftenItIsAsked) {
  Session session;
  Title_Claim claim(Title);
  ASSERT_GE(claim.Fd(), 0);
  // More askers than a listener's queue holds: the claim lets each one go.
  for (int k = 0; k < 3000; ++k) {
    ASSERT_TRUE(Title_Claimed(Title)) << "asked " << k << " times";
    if (k % 100 == 99) claim.Answer();
  }
  EXPECT_FALSE(Title_Claimed("Vortanの設定"));
}

TEST(WaylandTitles, AClaimGoesWithItsHolder) {
  Session session;
  { Title_Claim claim(Title); }
  EXPECT_FALSE(Title_Claimed(Title));
}

TEST(WaylandTitles, AnotherUsersListenerIsPassedOverAndTheSaverStillClaims) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's process needs the superuser to make";
  Session session;
  Other_Users_Listener squatter(Claim_Names(Title)[0]);
  ASSERT_TRUE(squatter.Listening());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Title_Claimed(Title));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("another user (uid 65534)"), std::string::npos) << said;
  Title_Claim claim(Title);
  ASSERT_GE(claim.Fd(), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(Title_Claimed(Title));
  ::testing::internal::GetCapturedStderr();
}

TEST(WaylandTitles, AListenerThatLetsNoOneInIsPassedOver) {
  Session session;
  int full = Listen_On(Claim_Names(Title)[0], 0);
  ASSERT_GE(full, 0);
  int filler = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string name = Claim_Names(Title)[0];
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  connect(filler, reinterpret_cast<sockaddr*>(&address), socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size()));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Title_Claimed(Title));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("lets no one in"), std::string::npos) << said;
  close(filler);
  close(full);
}

}  // namespace
}  // namespace vortan::testing
