// The server's idle time from the screen-saver extension: asked when the time asked would be
// reached, and a few times a second while idle, to see the return (the idle time falls); the
// connection is watched in between, so the end of the X session ends the wait.
#include "idle.h"
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include "display_check.h"

namespace platform::x11_display {
namespace {

// A program that keeps the server's screen saver back by resetting it (video players do, every
// few seconds) resets the idle time too, and so keeps the saver back.
constexpr int Return_Check_Ms = 250;

// A broken connection ends the watch: the X session is over (Xlib would end with status 1).
int Session_Over(Display*) {
  std::fputs("vortan: the X display closed: the idle start ends\n", stderr);
  _exit(0);
}

class Screen_Saver_Extension : public Idle_Source {
 public:
  Screen_Saver_Extension(Display* display, unsigned seconds)
      : display_(display), info_(XScreenSaverAllocInfo()), wait_ms_(seconds * 1000ul) {
    XSetIOErrorHandler(Session_Over);
  }
  ~Screen_Saver_Extension() override {
    XFree(info_);
    XCloseDisplay(display_);
  }

  std::string Name() const override { return "the X server's idle time (MIT-SCREEN-SAVER)"; }

  Idle_Change Next() override {
    for (;;) {
      unsigned long idle_ms = Idle_Ms();
      if (!idle_) {
        if (idle_ms >= wait_ms_) return Became(true, idle_ms);
        if (!Sleep(int(wait_ms_ - idle_ms))) return Idle_Change::Session_Ended;
      } else {
        if (idle_ms < last_idle_ms_) return Became(false, idle_ms);
        last_idle_ms_ = idle_ms;
        if (!Sleep(Return_Check_Ms)) return Idle_Change::Session_Ended;
      }
    }
  }

 private:
  unsigned long Idle_Ms() {
    XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_);
    return info_->idle;
  }

  Idle_Change Became(bool idle, unsigned long idle_ms) {
    idle_ = idle;
    last_idle_ms_ = idle_ms;
    return idle ? Idle_Change::Idle : Idle_Change::Active;
  }

  // Waits `ms`, reading what the server sends; false when the server has closed the
  // connection.
  bool Sleep(int ms) {
    pollfd watched = {ConnectionNumber(display_), POLLIN, 0};
    if (poll(&watched, 1, ms) <= 0) return true;
    char byte;
    if (recv(watched.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return false;
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
    }
    return true;
  }

  Display* display_;
  XScreenSaverInfo* info_;
  unsigned long wait_ms_;
  bool idle_ = false;
  unsigned long last_idle_ms_ = 0;
};

}  // namespace

Idle_Opening Open_Idle_Source(unsigned seconds) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return {};
  auto* display = static_cast<Display*>(Open_Display());
  if (!display) return {nullptr, std::string("cannot open the X display ") + name};
  int event_base, error_base;
  if (!XScreenSaverQueryExtension(display, &event_base, &error_base)) {
    XCloseDisplay(display);
    return {nullptr, "the X server lacks the screen-saver extension (MIT-SCREEN-SAVER)"};
  }
  return {std::make_unique<Screen_Saver_Extension>(display, seconds), {}};
}

}  // namespace platform::x11_display
