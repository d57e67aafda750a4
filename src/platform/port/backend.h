// The display part of the port: the table a display backend fills in (the clock and sleep,
// native windows and input, the desktop's capture, the system's lookups) and the two it hands
// out (the controls' native widgets, the system's dialogs). Shared layer code checks, clips
// and composes before it calls here. Implemented by fake/display/backend (recording),
// x11/display/backend (Qt 6 on X11; peers and system_dialogs beside it), wayland/display/
// backend (the saver alone, libwayland-client) and win32/display/backend (likewise).
// The port's other parts: port/multimedia.h (a table) and port/link_seams.h (link-time).
// Backends keep their own headers (Qt, Xlib, windows.h, ...) out of this file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/surface.h"
#include "platform/text.h"

namespace platform {

// The native widgets of the text and value controls, and the pointers over them. The layer
// keeps the controls' state and reports each change (a Peer_Change set); these defaults,
// a backend without widgets, ignore them.
class Control_Peers {
 public:
  virtual ~Control_Peers() = default;
  virtual void Control_Changed(Control& control, int what) { (void)control; (void)what; }
  // The size a text takes in a font; false when the backend cannot measure it.
  virtual bool Measure_Text(const Font& font, Text_View text, int& width, int& height) {
    (void)font; (void)text; (void)width; (void)height;
    return false;
  }
  // The screen-wide pointer (a Mouse_Pointer_Kind) that overrides every window's own.
  virtual void Set_Screen_Pointer(int pointer) { (void)pointer; }
};

// The system's dialogs and the shell. Each answers false when cancelled or unavailable, as
// these defaults, a backend without them, always do.
class System_Dialogs {
 public:
  virtual ~System_Dialogs() = default;
  // A caption-bar outline flying from one screen rectangle to another, returning when done.
  virtual void Animate_Caption(const Rect& from, const Rect& to) { (void)from; (void)to; }
  virtual int Message_Box(Form* owner, Text_View prompt, Text_View title, int buttons) {
    (void)owner; (void)prompt; (void)title; (void)buttons;
    return 1;  // OK
  }
  virtual bool Browse_For_Folder(Form* owner, Text_View title, Text& path) {
    (void)owner; (void)title; (void)path;
    return false;
  }
  struct File_Filter {
    Text name;
    std::vector<Text> patterns;  // "*.MP3": matched without regard to case
  };
  virtual bool Open_File_Name(Form* owner, Text_View title, const std::vector<File_Filter>& filters,
                              Text& path) {
    (void)owner; (void)title; (void)filters; (void)path;
    return false;
  }
  virtual bool Open_Address(Text_View address) { (void)address; return false; }
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Runtime facts.
  virtual Text Command_Line() = 0;
  virtual Text App_Path() = 0;
  virtual int Screen_Width() = 0;  // pixels
  virtual int Screen_Height() = 0;
  virtual double Twips_Per_Pixel() = 0;
  virtual double Refresh_Rate() { return 60.0; }  // the display's, as the system reports it

  // Time: a monotonic clock in nanoseconds, and sleeping on it.
  virtual uint64_t Clock_Ns() = 0;
  virtual void Sleep_Until(uint64_t clock_ns) = 0;
  // Like Sleep_Until, but returns early once a key or a mouse button has been pressed.
  virtual void Sleep_Until_Press(uint64_t clock_ns) { Sleep_Until(clock_ns); }

  // The desktop as the user left it, read into the screen surface.
  virtual void Capture_Desktop(Surface& screen) = 0;

  // Native windows of forms.
  virtual HWND Create_Window(Form& form) = 0;
  virtual void Show_Window(Form& form) = 0;
  virtual void Destroy_Window(Form& form) = 0;
  virtual void Set_Topmost(Form& form) = 0;
  virtual void Present(Form& form, const Rect& area) = 0;  // area of the form's surface
  // Several scattered areas at once (the storm's blocks); by default their bounding box.
  virtual void Present_Areas(Form& form, const std::vector<Rect>& areas) {
    Rect box;
    for (const Rect& area : areas) box = Union(box, area);
    if (!box.Empty()) Present(form, box);
  }
  // A backend whose display copies blocks within a form's window itself: the window gets
  // each copy without pixels being sent, and the surface is read back only when the program
  // reads the screen. Otherwise the surface copies and the area is presented from it.
  virtual bool Copies_On_Screen(Form& form) { (void)form; return false; }
  virtual void Copy_On_Screen(Form& form, const Rect& from, int to_x, int to_y) {
    (void)form; (void)from; (void)to_x; (void)to_y;
  }
  // What the display shows where the screen surface lies, read into it.
  virtual void Read_Screen(Surface& screen) { (void)screen; }
  // A frame's end: Flush_Frame sends what was presented; Wait_Frame_Read returns once the
  // display has read the surface's memory, which may then change again.
  virtual void Flush_Frame() {}
  virtual void Wait_Frame_Read() {}
  // Memory for the screen surface that the display reads without a copy; null: the layer's own.
  virtual Pixel* Screen_Memory(int width, int height) { (void)width; (void)height; return nullptr; }
  virtual bool Embed(Form& form, HWND parent) = 0;
  virtual void Set_Pointer_Hidden(bool hidden) = 0;

  // Input: pending events are delivered to the forms' Deliver_* calls.
  virtual void Process_Events() = 0;
  virtual void Wait_For_Events(int timeout_ms) = 0;

  // Lookups of windows that may belong to other programs.
  virtual HWND Find_Window(Text_View title) = 0;
  virtual bool Window_Rect(HWND window, Rect& rect) = 0;

  // The system: platform id for GetVersionExA (0 when the call fails), the saver states,
  // and the 9x password services (false when they cannot be called).
  virtual int Platform_Id() = 0;
  virtual void Screen_Saver_State(unsigned action, unsigned param) = 0;
  virtual bool Verify_Password(HWND window, int& accepted) = 0;
  virtual bool Change_Password(const char* registry_key, HWND window, int& result) {
    (void)registry_key; (void)window; (void)result;
    return false;
  }

  [[noreturn]] virtual void End_Program() = 0;

  // The pointer's screen position; false when unknown.
  virtual bool Cursor_Position(int& x, int& y) { (void)x; (void)y; return false; }
  // The native side of the dialog forms, handed out whole for the layer to call.
  virtual Control_Peers& Peers() {
    static Control_Peers none;
    return none;
  }
  virtual System_Dialogs& Dialogs() {
    static System_Dialogs none;
    return none;
  }

  // Call recording for tests: shared code reports each service call when this is on.
  virtual bool Recording() const { return false; }
  virtual void Record(std::string call) { (void)call; }
};

// The backend in force; installed once by the program's entry point or a test.
void Install_Backend(Backend* backend);
Backend& Current_Backend();

// Reports a service call to a recording backend; the text is built only when recording.
template <class Build>
void Record_Call(Build&& build) {
  Backend& backend = Current_Backend();
  if (backend.Recording()) backend.Record(build());
}

}  // namespace platform
