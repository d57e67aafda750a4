// The installed backend and the layer's state for this run.
#include "session.h"
#include <algorithm>
#include <cstdlib>
#include "platform/port/backend.h"
#include "platform/random.h"

namespace platform {
namespace {

Backend* installed = nullptr;

Session& Session_Storage() {
  static Session session;
  return session;
}

}  // namespace

void Install_Backend(Backend* backend) { installed = backend; }

Backend& Current_Backend() {
  if (!installed) std::abort();  // a program or test forgot to install one
  return *installed;
}

Session& Current_Session() { return Session_Storage(); }

void Reset_Session() {
  Session& session = Session_Storage();
  std::vector<Form*> forms = session.forms;  // forms outlive a reset only as objects
  session.~Session();
  new (&session) Session();
  session.forms = std::move(forms);
}

Random_Generator& Generator() { return Current_Session().generator; }

Surface& Screen_Surface() {
  Session& session = Current_Session();
  if (!session.screen_ready) {
    Backend& backend = Current_Backend();
    int width = backend.Screen_Width(), height = backend.Screen_Height();
    Pixel* memory = backend.Screen_Memory(width, height);
    session.screen = memory ? Surface::On_Memory(width, height, memory) : Surface(width, height);
    backend.Capture_Desktop(session.screen);
    session.screen_ready = true;
    session.screen_dc = Device_Context{&session.screen, 0, 0, session.screen.Bounds()};
    session.screen_dc.is_screen = true;
  }
  return session.screen;
}

void Mark_Screen_Dirty(const Rect& area) {
  Session& session = Current_Session();
  session.screen_dirty = Union(session.screen_dirty, area);
  // A block drawn over or beside the one before (the reveal walks its line so) joins it when
  // the two make a rectangle: an area holds only drawn pixels, the rest of the surface may
  // not hold the screen.
  std::vector<Rect>& areas = session.screen_dirty_areas;
  auto size = [](const Rect& r) { return (long long)r.Width() * r.Height(); };
  if (!areas.empty()) {
    Rect joined = Union(areas.back(), area);
    Rect both = Intersect(areas.back(), area);
    if (size(joined) == size(areas.back()) + size(area) - size(both)) {
      areas.back() = joined;
      return;
    }
  }
  if (areas.size() < Max_Dirty_Areas) areas.push_back(area);
}

namespace {

// What the surface got since the last frame reaches the display before the display's
// own copies read it, or before the surface is read back from the display.
void Show_Drawn_So_Far() {
  Backend& backend = Current_Backend();
  if (!Current_Session().screen_dirty.Empty() && Present_Screen_Areas()) {
    backend.Flush_Frame();
    backend.Wait_Frame_Read();
  }
}

}  // namespace

Form* Screen_Copy_Form(const Rect& from, const Rect& to) {
  Session& session = Current_Session();
  Backend& backend = Current_Backend();
  auto inside = [](const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  };
  for (auto it = session.loaded_forms.rbegin(); it != session.loaded_forms.rend(); ++it) {
    Form* form = *it;
    if (!form->Shown() || form->Embedded()) continue;
    Rect window = form->Screen_Area();
    if (!inside(from, window) || !inside(to, window) || !backend.Copies_On_Screen(*form)) continue;
    Show_Drawn_So_Far();
    session.screen_stale = true;
    return form;
  }
  return nullptr;
}

void Read_Back_Screen() {
  Session& session = Current_Session();
  if (!session.screen_stale) return;
  Show_Drawn_So_Far();
  Current_Backend().Read_Screen(session.screen);
  session.screen_stale = false;
}

Form* Form_Of(HWND window) {
  if (!window) return nullptr;
  for (Form* form : Current_Session().forms)
    if (form->Handle_If_Made() == window) return form;
  return nullptr;
}

}  // namespace platform
