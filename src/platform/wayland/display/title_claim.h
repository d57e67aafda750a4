// The titles of the saver's windows, made known to other starts of the program on the same
// Wayland session (which lets no client look up another's windows): the second-instance
// refusal asks here.
#pragma once
#include <string>
#include <vector>

namespace platform::wayland_display {

// Holds the title for as long as it lives; a title claimed already stays with its holder.
class Title_Claim {
 public:
  explicit Title_Claim(const std::string& title);
  ~Title_Claim();
  Title_Claim(const Title_Claim&) = delete;
  Title_Claim& operator=(const Title_Claim&) = delete;

  // Readable when another start asks after the title; Answer then lets it go.
  int Fd() const { return socket_; }
  void Answer();

 private:
  int socket_ = -1;
};

// Whether a process of this user holds the title. Another user's program may stand on the
// names: it is passed over (and named on stderr), never taken for a running saver.
bool Title_Claimed(const std::string& title);

// The names a claim of `title` takes, tried in this order: the first one free is taken.
std::vector<std::string> Claim_Names(const std::string& title);

}  // namespace platform::wayland_display
