// What the toolkit finds of the user's session when it starts: the user's runtime folder and
// session bus where they exist, and nothing that would conjure them up where they do not.
#pragma once
#include <string>

namespace platform::x11_display {

// Called before the toolkit starts. Names the user's runtime folder (/run/user/UID, when it
// is the user's own) if the session left it unnamed. With no session bus to reach, turns the
// toolkit's use of one off: libdbus would otherwise autolaunch a bus (dbus-launch), which
// writes ~/.dbus and stays, with the portals and accessibility services it starts, after
// the program has ended. A bus that exists is left to the toolkit as it is.
void Prepare_Session_Environment();

// With no runtime folder named, the toolkit looks in one for a sandbox's marker as it starts,
// and would make /tmp/runtime-USER and say so on stderr: while this lives a private empty
// folder is named instead, and afterwards removed and unnamed again. (The saver's roles ask
// no more of it; a file dialog asks again, and the toolkit then makes its own.)
class Startup_Runtime_Folder {
 public:
  Startup_Runtime_Folder();
  ~Startup_Runtime_Folder();
  Startup_Runtime_Folder(const Startup_Runtime_Folder&) = delete;
  Startup_Runtime_Folder& operator=(const Startup_Runtime_Folder&) = delete;

 private:
  std::string folder_;
};

}  // namespace platform::x11_display
