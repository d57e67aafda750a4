// The user's runtime folder and session bus as the toolkit is to find them: used where they
// exist, never started or made up where they do not.
#include "session_environment.h"
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform::x11_display {
namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// A folder of this user's alone, as a runtime folder must be.
bool Users_Own_Folder(const std::string& path) {
  struct stat facts {};
  return lstat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode) && facts.st_uid == getuid() &&
         (facts.st_mode & 077) == 0;
}

// The socket a per-user bus listens on, which libdbus looks for itself when no address is named.
bool User_Bus_Listening() {
  if (!Named("XDG_RUNTIME_DIR")) return false;
  struct stat facts {};
  std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
  return stat(socket.c_str(), &facts) == 0 && S_ISSOCK(facts.st_mode) && facts.st_uid == getuid();
}

}  // namespace

void Prepare_Session_Environment() {
  if (!Named("XDG_RUNTIME_DIR")) {
    std::string own = "/run/user/" + std::to_string(getuid());
    if (Users_Own_Folder(own)) setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
  }
  // An address no bus library can connect to: the toolkit then runs without a bus, quietly.
  if (!Named("DBUS_SESSION_BUS_ADDRESS") && !User_Bus_Listening())
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

Startup_Runtime_Folder::Startup_Runtime_Folder() {
  if (Named("XDG_RUNTIME_DIR")) return;
  const char* temp = std::getenv("TMPDIR");
  std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/vortan-runtime-XXXXXX";
  if (!mkdtemp(pattern.data())) return;
  folder_ = pattern;
  setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
}

Startup_Runtime_Folder::~Startup_Runtime_Folder() {
  if (folder_.empty()) return;
  unsetenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace platform::x11_display
