// The root window read with XGetImage, and the image loader of the XScreenSaver hacks, run
// without a shell and waited for with a limit.
#include "capture.h"
#include "pixels.h"
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include "platform/linux/system/termination.h"

extern char** environ;

namespace platform::x11_display {
namespace {

constexpr const char* Loader = "xscreensaver-getimage";
constexpr auto Loader_Limit = std::chrono::seconds(5);

// The loader where the daemon's PATH finds it, else where the distributions install the
// hacks' helpers (xsecurelock and the like run a saver with the user's own PATH).
std::string Find_Loader() {
  std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
  dirs += ":/usr/libexec/xscreensaver:/usr/lib/xscreensaver";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    std::string program = dir + "/" + Loader;
    if (!dir.empty() && dir.front() == '/' && access(program.c_str(), X_OK) == 0) return program;
    start = end + 1;
  }
  return {};
}

std::string Hex(unsigned long id) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", id);
  return text;
}

// Exit status 0 within the limit; a loader that hangs is killed.
bool Run_Loader(const std::string& loader, unsigned long window, unsigned long pixmap) {
  std::string window_id = Hex(window), pixmap_id = Hex(pixmap);
  char* argv[] = {const_cast<char*>(Loader), window_id.data(), pixmap_id.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  pid_t child = 0;
  int failed = posix_spawn(&child, loader.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  auto until = std::chrono::steady_clock::now() + Loader_Limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (linux_system::Termination_Asked()) {  // a daemon's end comes before the picture
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      linux_system::End_For_Termination();
    }
    if (std::chrono::steady_clock::now() >= until) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

void Capture_Root(X11_Desktop& desktop, Surface& screen) {
  Display* d = static_cast<Display*>(desktop.Native());
  if (!d) return;
  Window root = DefaultRootWindow(d);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, root, &attributes)) return;
  int width = std::min(attributes.width, screen.Width());
  int height = std::min(attributes.height, screen.Height());
  XImage* image = XGetImage(d, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return;
  for (int y = 0; y < height; ++y) Convert_Row(image, y, width, screen.Row(y));
  XDestroyImage(image);
}

bool Load_Desktop_Picture(X11_Desktop& desktop, X11_Screen& screen, unsigned long window, Surface& into) {
  std::string loader = Find_Loader();
  if (loader.empty()) return false;
  // The size of what is drawn, not of the window, which may be far larger than its screen.
  unsigned long pixmap = desktop.Make_Pixmap(window, into.Width(), into.Height());
  if (!pixmap) return false;
  bool loaded = Run_Loader(loader, window, pixmap) && screen.Read(pixmap, 0, 0, into);
  desktop.Free_Pixmap(pixmap);
  return loaded;
}

}  // namespace platform::x11_display
