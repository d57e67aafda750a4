// Keys, buttons and moves from every seat. Keys held when the surface gets the keyboard are
// not presses: only a key pressed while the saver runs counts.
#include "input.h"
#include "keys.h"
#include <unistd.h>
#include <algorithm>
#include <cmath>

namespace platform::wayland_display {
namespace {

Seat_Devices& Of(void* data) { return *static_cast<Seat_Devices*>(data); }

const wl_keyboard_listener keyboard_listener = {
    [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },  // keymap: codes are enough
    [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
      Of(data).owner->Key(Of(data), key, state);
    },
    [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t, uint32_t, uint32_t) {
      Of(data).owner->Modifiers(Of(data), depressed);
    },
    [](void*, wl_keyboard*, int32_t, int32_t) {}};

const wl_pointer_listener pointer_listener = {
    [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
      Of(data).owner->Pointer_Enter(Of(data), serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
    },
    [](void* data, wl_pointer*, uint32_t, wl_surface*) { Of(data).owner->Pointer_Leave(Of(data)); },
    [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
      Of(data).owner->Pointer_Motion(Of(data), wl_fixed_to_double(x), wl_fixed_to_double(y));
    },
    [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) {
      Of(data).owner->Button(Of(data), button, state);
    },
    [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {}};

}  // namespace


Seats::Seats(Connection& connection, std::function<void(const Input_Event&)> deliver)
    : connection_(connection), deliver_(std::move(deliver)) {
  connection_.on_seat_changed = [this](Seat& seat) { Follow(seat); };
  connection_.on_seat_removed = [this](Seat& seat) { Forget(seat); };
  for (const auto& seat : connection_.Seats()) Follow(*seat);
}

Seats::~Seats() {
  connection_.on_seat_changed = nullptr;
  connection_.on_seat_removed = nullptr;
  for (const auto& devices : devices_) {
    if (devices->keyboard) Release_Keyboard(*devices);
    if (devices->pointer) Release_Pointer(*devices);
  }
}

// The pointer is placed anew over a new surface, by the first pointer that enters it.
void Seats::Set_Overlay(const Overlay* overlay) {
  if (overlay != overlay_) placed_ = false;
  overlay_ = overlay;
}

Seat_Devices& Seats::Devices_Of(Seat& seat) {
  for (const auto& devices : devices_)
    if (devices->seat == &seat) return *devices;
  auto devices = std::make_unique<Seat_Devices>();
  devices->owner = this;
  devices->seat = &seat;
  devices_.push_back(std::move(devices));
  return *devices_.back();
}

// The capabilities may come long after the surface is up (a keyboard plugged in later). A
// device the seat loses goes dead for good (wlroots sends it nothing more): the next one that
// comes is asked for afresh.
void Seats::Follow(Seat& seat) {
  bool keyboard = seat.capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
  bool pointer = seat.capabilities & WL_SEAT_CAPABILITY_POINTER;
  Seat_Devices& devices = Devices_Of(seat);
  if (keyboard && !devices.keyboard) {
    devices.keyboard = wl_seat_get_keyboard(seat.seat);
    wl_keyboard_add_listener(devices.keyboard, &keyboard_listener, &devices);
    if (on_keyboard_added) on_keyboard_added();
  } else if (!keyboard && devices.keyboard) {
    Release_Keyboard(devices);
  }
  if (pointer && !devices.pointer) {
    devices.pointer = wl_seat_get_pointer(seat.seat);
    wl_pointer_add_listener(devices.pointer, &pointer_listener, &devices);
  } else if (!pointer && devices.pointer) {
    Release_Pointer(devices);
  }
}

// A seat that goes takes its devices along: they are let go before the seat itself.
void Seats::Forget(Seat& seat) {
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d->seat == &seat; });
  if (it == devices_.end()) return;
  if ((*it)->keyboard) Release_Keyboard(**it);
  if ((*it)->pointer) Release_Pointer(**it);
  devices_.erase(it);
}

void Seats::Release_Keyboard(Seat_Devices& devices) {
  if (devices.seat->version >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(devices.keyboard);
  else wl_keyboard_destroy(devices.keyboard);
  devices.keyboard = nullptr;
  devices.shift = 0;
}

void Seats::Release_Pointer(Seat_Devices& devices) {
  if (devices.seat->version >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(devices.pointer);
  else wl_pointer_destroy(devices.pointer);
  devices.pointer = nullptr;
  devices.pointer_inside = false;
}

void Seats::Key(Seat_Devices& devices, uint32_t key, uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
  deliver_({nullptr, Input_Event::Key_Down, Key_Code_Of(key), devices.shift, 0, 0});
}

// The usual keymaps' first modifier bits: Shift, Lock, Control, Mod1 (Alt).
void Seats::Modifiers(Seat_Devices& devices, uint32_t depressed) {
  devices.shift = Shift_State(depressed);
}

// A pointer that enters has not moved: the first one places the pointer the saver follows,
// the others (of other seats, each at its own place) only say where they start from.
void Seats::Pointer_Enter(Seat_Devices& devices, uint32_t serial, wl_surface* surface, double x, double y) {
  devices.enter_serial = serial;
  devices.pointer_inside = overlay_ && surface == overlay_->Surface_Handle();
  devices.x = x, devices.y = y;
  if (!devices.pointer_inside) return;
  if (pointer_hidden_) Hide_Pointer_Now(devices);
  if (placed_) return;
  placed_ = true;
  x_ = x, y_ = y;
  Deliver_Move(devices);
}

void Seats::Pointer_Motion(Seat_Devices& devices, double x, double y) {
  double dx = x - devices.x, dy = y - devices.y;
  devices.x = x, devices.y = y;
  if (!devices.pointer_inside) return;
  x_ += dx, y_ += dy;
  Deliver_Move(devices);
}

void Seats::Deliver_Move(const Seat_Devices& devices) { deliver_(At(devices, Input_Event::Mouse_Move, 0)); }

// The compositor sends buttons only to the surface under the pointer: the overlay covers
// everything, so a button counts even when no enter came first (a device just plugged in).
void Seats::Button(Seat_Devices& devices, uint32_t button, uint32_t state) {
  bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
  deliver_(At(devices, pressed ? Input_Event::Mouse_Down : Input_Event::Mouse_Up, Button_Of(button)));
}

Input_Event Seats::At(const Seat_Devices& devices, Input_Event::Kind kind, int code) const {
  Input_Event event{nullptr, kind, code, devices.shift, 0, 0};
  double ratio_x = overlay_ ? overlay_->Device_Per_Logical_X() : 1, ratio_y = overlay_ ? overlay_->Device_Per_Logical_Y() : 1;
  event.x = int(std::floor(x_ * ratio_x)), event.y = int(std::floor(y_ * ratio_y));
  return event;
}

void Seats::Set_Pointer_Hidden(bool hidden) {
  pointer_hidden_ = hidden;
  if (!hidden) return;
  for (const auto& devices : devices_)
    if (devices->pointer_inside) Hide_Pointer_Now(*devices);
}

// Showing it again needs no request: the compositor's own pointer returns once ours is gone.
void Seats::Hide_Pointer_Now(Seat_Devices& devices) {
  if (devices.pointer) wl_pointer_set_cursor(devices.pointer, devices.enter_serial, nullptr, 0, 0);
}

}  // namespace platform::wayland_display
