// The titles of the saver's windows, made known to other starts of the program on the same
// Wayland session (which lets no client look up another's windows): the second-instance
// refusal asks here.
#pragma once
#include <string>

namespace platform::wayland_display {

// Holds the title for as long as it lives; a title claimed already stays with its holder.
class Title_Claim {
 public:
  explicit Title_Claim(const std::string& title);
  ~Title_Claim();
  Title_Claim(const Title_Claim&) = delete;
  Title_Claim& operator=(const Title_Claim&) = delete;

 private:
  int socket_ = -1;
};

bool Title_Claimed(const std::string& title);

}  // namespace platform::wayland_display
