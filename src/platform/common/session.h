// The layer's own state for one run of the program: the screen surface and what of it
// awaits presenting, the loaded forms, the timers, the pointer counter.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "platform/forms.h"
#include "platform/pump.h"
#include "platform/random.h"
#include "platform/surface.h"

namespace platform {

// Past a few hundred drawn areas one bounding box is cheaper to show than the list.
constexpr size_t Max_Dirty_Areas = 400;

struct Session {
  Surface screen;
  bool screen_ready = false;  // the desktop has been read into it
  Rect screen_dirty;                    // bounding box of what awaits presenting
  std::vector<Rect> screen_dirty_areas;  // the same as separate areas, while they are few
  Device_Context screen_dc;
  std::vector<std::unique_ptr<Device_Context>> window_dcs;  // taken by GetDC, freed by ReleaseDC
  std::vector<Form*> forms;         // every form that exists
  std::vector<Form*> loaded_forms;  // loaded, in load order
  std::vector<Timer*> timers;
  std::map<HWND, int32_t> styles;   // window styles the program has set
  int cursor_counter = 0;
  uint64_t next_frame_ns = 0;  // the deadline of the next frame; 0 before the first
  double refresh_rate = 60;    // frames a second, asked of the backend once a second
  uint64_t refresh_rate_read_ns = 0;
  bool screen_copied = false;   // the display copied blocks since the last frame
  bool screen_stale = false;    // ... and the surface does not hold those copies
  bool main_returned = false;
  std::vector<HWND> posted_closes;  // WM_CLOSE waits for the next pump
  Random_Generator generator;
};

Session& Current_Session();
void Reset_Session();         // a fresh run: tests start each case with one
Surface& Screen_Surface();    // sized to the screen, holding the desktop on first use
void Mark_Screen_Dirty(const Rect& area);
// A block copy within the screen surface is about to happen: the form whose window the
// display copies in, or none. What was drawn before is shown first, so the copy reads it.
Form* Screen_Copy_Form(const Rect& from, const Rect& to);
// Before the screen surface is read: the display's own copies are read back into it.
void Read_Back_Screen();
// Presents what was drawn on the screen since the last frame; answers whether a window got any.
bool Present_Screen_Areas();
Form* Form_Of(HWND window);

}  // namespace platform
