// The benchmark's eyes on the X server: sets a textured root background, counts the frames
// any program puts on the screen (damage on the root, one report per frame drawn), and times
// a key press to the end of a process. Used by bench/cpu_side_by_side.sh; tests nothing.
//   x_watch texture FILE.ppm     the picture (binary PPM) becomes the root's background
//   x_watch first READY_FILE     touches READY_FILE once watching, prints the wall-clock ns of
//                                the first change on the screen
//   x_watch count SECONDS        prints how many frames changed the screen in that time
//   x_watch key PID              presses and releases space, prints ms until PID has ended
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

long long Now_Ns(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

int Texture(Display* d, const char* file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, max = 0;
  in >> magic >> width >> height >> max;
  in.get();
  if (magic != "P6" || width <= 0 || height <= 0 || max != 255) return 2;
  std::vector<unsigned char> rgb(size_t(width) * height * 3);
  in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  int screen = DefaultScreen(d);
  Window root = RootWindow(d, screen);
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0,
                               reinterpret_cast<char*>(pixels.data()), width, height, 32, width * 4);
  Pixmap pixmap = XCreatePixmap(d, root, width, height, 24);
  GC gc = XCreateGC(d, pixmap, 0, nullptr);
  XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, width, height);
  XSetWindowBackgroundPixmap(d, root, pixmap);
  XClearWindow(d, root);
  // The daemon leaves its screenshot of the desktop on the root for the hacks' image loader;
  // the pixmap outlives us for that.
  Atom screenshot = XInternAtom(d, "_SCREENSAVER_SCREENSHOT", False);
  XChangeProperty(d, root, screenshot, XA_PIXMAP, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pixmap), 1);
  XSetCloseDownMode(d, RetainPermanent);
  image->data = nullptr;
  XDestroyImage(image);
  XSync(d, False);
  return 0;
}

struct Damage_Watch {
  Display* d;
  int event_base = 0, error_base = 0;
  Damage damage = 0;
  explicit Damage_Watch(Display* display) : d(display) {
    if (!XDamageQueryExtension(d, &event_base, &error_base)) std::exit(3);
    damage = XDamageCreate(d, DefaultRootWindow(d), XDamageReportNonEmpty);
    // Whatever was drawn before we looked is not a frame of the program.
    for (int i = 0; i < 2; ++i) {
      XDamageSubtract(d, damage, None, None);
      XSync(d, False);
      while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
      }
    }
  }
  // Waits up to timeout_ms for the screen to change; clears the damage again.
  bool Next(int timeout_ms) {
    pollfd fd{ConnectionNumber(d), POLLIN, 0};
    long long end = Now_Ns(CLOCK_MONOTONIC) + timeout_ms * 1000000LL;
    for (;;) {
      while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == event_base + XDamageNotify) {
          XDamageSubtract(d, damage, None, None);
          XFlush(d);
          return true;
        }
      }
      long long left = (end - Now_Ns(CLOCK_MONOTONIC)) / 1000000;
      if (left <= 0 || poll(&fd, 1, int(left)) <= 0) return false;
    }
  }
};

int First(Display* d, const char* ready_file) {
  Damage_Watch watch(d);
  std::fclose(std::fopen(ready_file, "w"));
  if (!watch.Next(20000)) return 4;
  std::printf("%lld\n", Now_Ns(CLOCK_REALTIME));
  return 0;
}

int Count(Display* d, double seconds) {
  Damage_Watch watch(d);
  long long end = Now_Ns(CLOCK_MONOTONIC) + (long long)(seconds * 1e9);
  long frames = 0;
  for (;;) {
    long long left = (end - Now_Ns(CLOCK_MONOTONIC)) / 1000000;
    if (left <= 0 || !watch.Next(int(left))) break;
    ++frames;
  }
  std::printf("%ld\n", frames);
  return 0;
}

int Key(Display* d, int pid) {
  int fd = int(syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return 5;
  KeyCode space = XKeysymToKeycode(d, XK_space);
  long long start = Now_Ns(CLOCK_MONOTONIC);
  XTestFakeKeyEvent(d, space, True, 0);
  XTestFakeKeyEvent(d, space, False, 0);
  XFlush(d);
  pollfd wait{fd, POLLIN, 0};
  if (poll(&wait, 1, 5000) <= 0) return 6;
  std::printf("%.2f\n", (Now_Ns(CLOCK_MONOTONIC) - start) / 1e6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 1;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  std::string what = argv[1];
  int status = 1;
  if (what == "texture") status = Texture(d, argv[2]);
  else if (what == "first") status = First(d, argv[2]);
  else if (what == "count") status = Count(d, std::atof(argv[2]));
  else if (what == "key") status = Key(d, std::atoi(argv[2]));
  std::fflush(stdout);
  XCloseDisplay(d);
  return status;
}
