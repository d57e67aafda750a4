// A claim is a listening socket in the abstract namespace, named after the user, the
// compositor's socket and the title; it goes away with its process, however that ends.
#include "titles.h"
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::wayland_display {
namespace {

uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

// The compositor's socket as a path: the same session gives the same name.
std::string Session_Of_Display() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string name = display && *display ? display : "wayland-0";
  if (name[0] == '/') return name;
  return std::string(runtime ? runtime : "") + "/" + name;
}

sockaddr_un Address_Of(const std::string& title, socklen_t& length) {
  char name[80];
  std::snprintf(name, sizeof name, "vortan-window-%u-%016llx", unsigned(getuid()),
                static_cast<unsigned long long>(Fnv1a(Session_Of_Display() + "\n" + title)));
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  size_t size = std::strlen(name);
  std::memcpy(address.sun_path + 1, name, size);  // sun_path[0] = 0: the abstract namespace
  length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
  return address;
}

}  // namespace

Title_Claim::Title_Claim(const std::string& title) {
  socklen_t length = 0;
  sockaddr_un address = Address_Of(title, length);
  socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return;
  if (bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(socket_, 1) != 0) {
    close(socket_);
    socket_ = -1;
  }
}

Title_Claim::~Title_Claim() {
  if (socket_ >= 0) close(socket_);
}

bool Title_Claimed(const std::string& title) {
  socklen_t length = 0;
  sockaddr_un address = Address_Of(title, length);
  int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return false;
  int answer = connect(probe, reinterpret_cast<sockaddr*>(&address), length);
  bool held = answer == 0 || errno == EAGAIN || errno == EINPROGRESS;
  close(probe);
  return held;
}

}  // namespace platform::wayland_display
