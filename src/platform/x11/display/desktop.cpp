// Xlib helpers: title lookups over the window tree, window geometry and pixmaps, with X
// errors turned into plain "no" answers.
#include "desktop.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstring>
#include "display_check.h"
#include "monitor_copies.h"
#include <vector>

namespace platform::x11_display {
namespace {

// Xlib's default handler ends the program on a failed request. With this one the call simply
// returns its failure value, which the methods below test. Xlib keeps a single handler for the
// whole process, not one per connection.
int Ignore_X_Error(Display*, XErrorEvent*) { return 0; }

Display* As_Display(void* d) { return static_cast<Display*>(d); }

}  // namespace

X11_Desktop::X11_Desktop() {
  // The connection may be the one Require_Display opened. Either way it belongs to this object,
  // and the destructor closes it.
  display_ = Open_Display();
  if (display_) XSetErrorHandler(Ignore_X_Error);
}

X11_Desktop::~X11_Desktop() {
  if (display_) XCloseDisplay(As_Display(display_));
}

unsigned long X11_Desktop::Root() const {
  Display* d = As_Display(display_);
  return d ? DefaultRootWindow(d) : 0;
}

bool X11_Desktop::Window_Size(unsigned long window, int& width, int& height) {
  Display* d = As_Display(display_);
  XWindowAttributes attributes;
  // Another program's window can vanish at any moment, so a failed query is an ordinary answer;
  // width and height then keep their old values.
  if (!d || !window || !XGetWindowAttributes(d, window, &attributes)) return false;
  width = attributes.width, height = attributes.height;
  return true;
}

Rect X11_Desktop::Primary_Monitor() { return Primary_Monitor_Area(display_); }

// The caller owns the pixmap and gives it back through Free_Pixmap, which ignores the 0 returned
// here on failure.
unsigned long X11_Desktop::Make_Pixmap(unsigned long window, int width, int height) {
  Display* d = As_Display(display_);
  XWindowAttributes attributes;
  if (!d || width <= 0 || height <= 0 || !XGetWindowAttributes(d, window, &attributes)) return 0;
  // The window's own depth, which need not be the screen's default.
  Pixmap pixmap = XCreatePixmap(d, window, unsigned(width), unsigned(height), unsigned(attributes.depth));
  // A GC works only on drawables of the depth it was made for, so it is made on the pixmap, not on
  // the root window.
  GC gc = XCreateGC(d, pixmap, 0, nullptr);
  XSetForeground(d, gc, 0);  // black in every TrueColor layout
  // A new pixmap's contents are undefined until something is drawn.
  XFillRectangle(d, pixmap, gc, 0, 0, unsigned(width), unsigned(height));
  XFreeGC(d, gc);
  XSync(d, False);  // the other program must find it there
  return pixmap;
}

void X11_Desktop::Free_Pixmap(unsigned long pixmap) {
  if (Display* d = As_Display(display_); d && pixmap) XFreePixmap(d, pixmap);
}

// Either property may match. The display must not be null here; Find_Viewable checks that before
// the search starts.
bool X11_Desktop::Has_Title(unsigned long window, const std::string& title) {
  Display* d = As_Display(display_);
  Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so up to 4096 bytes are read.
  if (XGetWindowProperty(d, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &after,
                         &data) == Success && data) {
    // A property of another type also comes back with Success, but with no items; without the type
    // test an empty title would match it.
    bool same = type == utf8 && title == std::string(reinterpret_cast<char*>(data), count);
    XFree(data);
    if (same) return true;
  }
  // WM_NAME may be COMPOUND_TEXT for titles beyond Latin-1.
  XTextProperty property;
  if (!XGetWMName(d, window, &property) || !property.value) return false;
  bool same = false;
  char** list = nullptr;
  int items = 0;
  // Negative results are errors, while a positive one counts characters that could not be
  // converted, so the list is still usable.
  if (Xutf8TextPropertyToTextList(d, &property, &list, &items) >= Success && list) {
    for (int i = 0; i < items && !same; ++i) same = title == list[i];
    XFreeStringList(list);
  }
  XFree(property.value);
  return same;
}

// Goes depth first: a window, then what is inside it, then its next sibling. `depth` is the number
// of levels still allowed below these children.
unsigned long X11_Desktop::Search(unsigned long window, const std::string& title, int depth) {
  Display* d = As_Display(display_);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, window, &root, &parent, &children, &count)) return 0;
  // The copy lets Xlib's array be freed before the recursion and the early returns.
  std::vector<Window> kids(children, children + count);
  if (children) XFree(children);
  for (Window child : kids) {
    XWindowAttributes attributes;
    // A window is viewable only if all its ancestors are mapped, so skipping a child here loses no
    // viewable window inside it.
    if (!XGetWindowAttributes(d, child, &attributes) || attributes.map_state != IsViewable) continue;
    if (Has_Title(child, title)) return child;
    // Window managers put top-level windows inside frames.
    if (depth > 0)
      if (unsigned long found = Search(child, title, depth - 1)) return found;
  }
  return 0;
}

unsigned long X11_Desktop::Find_Viewable(const std::string& title) {
  Display* d = As_Display(display_);
  if (!d) return 0;
  // Depth 2 reaches three levels: the root's children, their children and one level more.
  return Search(DefaultRootWindow(d), title, 2);
}

bool X11_Desktop::Window_Rect(unsigned long window, Rect& rect) {
  Display* d = As_Display(display_);
  if (!d || !window) return false;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return false;
  int x = 0, y = 0;
  Window child;
  // The attributes' x and y are relative to the parent, often a window manager's frame, so the
  // origin is translated to the root. A 300x200 window whose origin lands at 104,72 gives {104,
  // 72, 404, 272}, right and bottom exclusive.
  if (!XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return false;
  rect = {x, y, x + attributes.width, y + attributes.height};
  return true;
}

bool X11_Desktop::Window_Exists(unsigned long window) {
  Display* d = As_Display(display_);
  if (!d || !window) return false;
  XWindowAttributes attributes;
  // True for an unmapped window too.
  return XGetWindowAttributes(d, window, &attributes) != 0;
}

}  // namespace platform::x11_display
