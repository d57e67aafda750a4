// A claim is a listening socket in the abstract namespace, named after the user, the
// compositor's socket and the title; it goes away with its process, however that ends. Any
// user may bind any such name, so a holder counts only when the kernel says it is ours.
#include "title_claim.h"
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::wayland_display {
namespace {

// Names another user may stand on before ours is found free.
constexpr int Most_Names = 8;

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

sockaddr_un Address_Of(const std::string& name, socklen_t& length) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  size_t size = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), size);  // sun_path[0] = 0: the abstract namespace
  length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
  return address;
}

enum class Holder { None, This_User, Other };

// A connection queued on a listener tells who made it listen, accepted or not. A listener
// whose queue is full cannot be asked: only another's is (ours answers every probe).
Holder Holder_Of(const std::string& name, uid_t& other) {
  socklen_t length = 0;
  sockaddr_un address = Address_Of(name, length);
  int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (probe < 0) return Holder::None;
  Holder holder = Holder::Other;
  if (connect(probe, reinterpret_cast<sockaddr*>(&address), length) == 0) {
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid())
      holder = Holder::This_User;
    else
      other = peer.uid;
  } else if (errno == ECONNREFUSED || errno == ENOENT) {
    holder = Holder::None;
  }
  close(probe);
  return holder;
}

}  // namespace

std::vector<std::string> Claim_Names(const std::string& title) {
  char base[64];
  std::snprintf(base, sizeof base, "vortan-window-%u-%016llx", unsigned(getuid()),
                static_cast<unsigned long long>(Fnv1a(Session_Of_Display() + "\n" + title)));
  std::vector<std::string> names = {base};
  for (int k = 1; k < Most_Names; ++k) names.push_back(std::string(base) + "-" + std::to_string(k));
  return names;
}

Title_Claim::Title_Claim(const std::string& title) {
  for (const std::string& name : Claim_Names(title)) {
    socklen_t length = 0;
    sockaddr_un address = Address_Of(name, length);
    socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0) return;
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(socket_, SOMAXCONN) == 0)
      return;
    close(socket_);
    socket_ = -1;
  }
}

Title_Claim::~Title_Claim() {
  if (socket_ >= 0) close(socket_);
}

void Title_Claim::Answer() {
  if (socket_ < 0) return;
  for (int asker; (asker = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) close(asker);
}

// The names are tried in the order a claim takes them: the first free one ends the search.
bool Title_Claimed(const std::string& title) {
  for (const std::string& name : Claim_Names(title)) {
    uid_t other = uid_t(-1);
    Holder holder = Holder_Of(name, other);
    if (holder == Holder::This_User) return true;
    if (holder == Holder::None) return false;
    if (other != uid_t(-1))
      std::fprintf(stderr, "vortan: a program of another user (uid %u) holds the name a running saver is "
                           "found by; it is passed over\n", unsigned(other));
    else
      std::fprintf(stderr, "vortan: a program that lets no one in holds the name a running saver is found "
                           "by; it is passed over\n");
  }
  return false;
}

}  // namespace platform::wayland_display
