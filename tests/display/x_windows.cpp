// Windows of kinds no common program makes, for the end-to-end tests of hack mode. Prints
// the window's id and lives until killed or its server ends (short-lived: until its window
// is destroyed).
//   vortan_x_windows input-only          a window that takes input only
//   vortan_x_windows short-lived MS      destroyed MS milliseconds after it appears
//   vortan_x_windows sized WIDTH HEIGHT  at the screen's top-left, of any size the server takes
// The drawable ones show a tiled pattern of colours, so that a storm in them shows.
#include <X11/Xlib.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A 64x64 tile of four coloured squares, as the window's background.
Pixmap Pattern(Display* display, Window root) {
  int screen = DefaultScreen(display);
  Pixmap tile = XCreatePixmap(display, root, 64, 64, unsigned(DefaultDepth(display, screen)));
  GC gc = XCreateGC(display, tile, 0, nullptr);
  const char* colours[] = {"red", "yellow", "blue", "white"};
  for (int i = 0; i < 4; ++i) {
    XColor colour, exact;
    XAllocNamedColor(display, DefaultColormap(display, screen), colours[i], &colour, &exact);
    XSetForeground(display, gc, colour.pixel);
    XFillRectangle(display, tile, gc, (i % 2) * 32, (i / 2) * 32, 32, 32);
  }
  XFreeGC(display, gc);
  return tile;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kind = argc > 1 ? argv[1] : "";
  bool input_only = kind == "input-only" && argc == 2;
  bool short_lived = kind == "short-lived" && argc == 3;
  bool sized = kind == "sized" && argc == 4;
  Display* display = XOpenDisplay(nullptr);
  if (!display || !(input_only || short_lived || sized)) {
    std::fprintf(stderr, "usage: vortan_x_windows input-only | short-lived MS | sized WIDTH HEIGHT\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  unsigned width = sized ? unsigned(std::atoi(argv[2])) : 200, height = sized ? unsigned(std::atoi(argv[3])) : 150;
  int place = sized ? 0 : 20;
  XSetWindowAttributes attributes{};
  Window window;
  if (input_only) {
    window = XCreateWindow(display, root, place, place, width, height, 0, 0, InputOnly, CopyFromParent, 0, &attributes);
  } else {
    attributes.background_pixmap = Pattern(display, root);
    window = XCreateWindow(display, root, place, place, width, height, 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixmap, &attributes);
  }
  XMapWindow(display, window);
  XSync(display, False);
  std::printf("0x%lx\n", window);
  std::fflush(stdout);
  if (!short_lived) {
    // Until killed, or until the server goes (Xlib then ends the program).
    XSelectInput(display, window, StructureNotifyMask);
    for (XEvent event;;) XNextEvent(display, &event);
  }
  usleep(useconds_t(std::atoi(argv[2])) * 1000);
  XDestroyWindow(display, window);
  XSync(display, False);
  XCloseDisplay(display);
}
