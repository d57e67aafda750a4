// Keys, buttons and moves from the seat. Keys held when the surface gets the keyboard are
// not presses: only a key pressed while the saver runs counts.
#include "input.h"
#include <linux/input-event-codes.h>
#include <unistd.h>
#include <cmath>
#include <map>
#include "platform/forms.h"

namespace platform::wayland_display {
namespace {

Seat& Of(void* data) { return *static_cast<Seat*>(data); }

const wl_keyboard_listener keyboard_listener = {
    [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { close(fd); },  // keymap: codes are enough
    [](void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {},
    [](void*, wl_keyboard*, uint32_t, wl_surface*) {},
    [](void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) { Of(data).Key(key, state); },
    [](void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t, uint32_t, uint32_t) {
      Of(data).Modifiers(depressed);
    },
    [](void*, wl_keyboard*, int32_t, int32_t) {}};

const wl_pointer_listener pointer_listener = {
    [](void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
      Of(data).Pointer_Enter(serial, surface, wl_fixed_to_double(x), wl_fixed_to_double(y));
    },
    [](void* data, wl_pointer*, uint32_t, wl_surface*) { Of(data).Pointer_Leave(); },
    [](void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
      Of(data).Pointer_Motion(wl_fixed_to_double(x), wl_fixed_to_double(y));
    },
    [](void* data, wl_pointer*, uint32_t, uint32_t, uint32_t button, uint32_t state) { Of(data).Button(button, state); },
    [](void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {},
    [](void*, wl_pointer*) {},
    [](void*, wl_pointer*, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, uint32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {},
    [](void*, wl_pointer*, uint32_t, int32_t) {}};

int Button_Of(uint32_t button) {
  switch (button) {
    case BTN_LEFT: return Left_Button;
    case BTN_RIGHT: return Right_Button;
    case BTN_MIDDLE: return Middle_Button;
    default: return 0;
  }
}

}  // namespace

int Key_Code_Of(uint32_t key) {
  static const std::map<uint32_t, int> codes = {
      {KEY_BACKSPACE, 8}, {KEY_TAB, 9},       {KEY_ENTER, 13},     {KEY_KPENTER, 13},   {KEY_LEFTSHIFT, 16},
      {KEY_RIGHTSHIFT, 16}, {KEY_LEFTCTRL, 17}, {KEY_RIGHTCTRL, 17}, {KEY_LEFTALT, 18},  {KEY_RIGHTALT, 18},
      {KEY_PAUSE, 19},    {KEY_ESC, 27},      {KEY_SPACE, 32},     {KEY_PAGEUP, 33},    {KEY_PAGEDOWN, 34},
      {KEY_END, 35},      {KEY_HOME, 36},     {KEY_LEFT, 37},      {KEY_UP, 38},        {KEY_RIGHT, 39},
      {KEY_DOWN, 40},     {KEY_INSERT, 45},   {KEY_DELETE, 46},    {KEY_LEFTMETA, 91},  {KEY_RIGHTMETA, 92},
      {KEY_COMPOSE, 93}};
  static const std::map<uint32_t, int> letters_and_digits = [] {
    std::map<uint32_t, int> map;
    const uint32_t letters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
                                KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    for (int i = 0; i < 26; ++i) map[letters[i]] = 'A' + i;
    const uint32_t digits[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
    for (int i = 0; i < 10; ++i) map[digits[i]] = '0' + i;
    const uint32_t functions[] = {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12};
    for (int i = 0; i < 12; ++i) map[functions[i]] = 112 + i;
    return map;
  }();
  if (auto it = codes.find(key); it != codes.end()) return it->second;
  if (auto it = letters_and_digits.find(key); it != letters_and_digits.end()) return it->second;
  return 255;
}

Seat::Seat(Connection& connection, std::function<void(const Input_Event&)> deliver)
    : connection_(connection), deliver_(std::move(deliver)) {
  connection_.on_seat_capabilities = [this](uint32_t capabilities) { Capabilities(capabilities); };
  Capabilities(connection_.seat_capabilities);
}

Seat::~Seat() {
  connection_.on_seat_capabilities = nullptr;
  if (keyboard_) Release_Keyboard();
  if (pointer_) Release_Pointer();
}

// The capabilities may come long after the surface is up (a keyboard plugged in later). A
// device the seat loses goes dead for good (wlroots sends it nothing more): the next one that
// comes is asked for afresh.
void Seat::Capabilities(uint32_t capabilities) {
  bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD, pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
  if (keyboard && !keyboard_) {
    keyboard_ = wl_seat_get_keyboard(connection_.seat);
    wl_keyboard_add_listener(keyboard_, &keyboard_listener, this);
  } else if (!keyboard && keyboard_) {
    Release_Keyboard();
  }
  if (pointer && !pointer_) {
    pointer_ = wl_seat_get_pointer(connection_.seat);
    wl_pointer_add_listener(pointer_, &pointer_listener, this);
  } else if (!pointer && pointer_) {
    Release_Pointer();
  }
}

void Seat::Release_Keyboard() {
  if (connection_.seat_version >= WL_KEYBOARD_RELEASE_SINCE_VERSION) wl_keyboard_release(keyboard_);
  else wl_keyboard_destroy(keyboard_);
  keyboard_ = nullptr;
}

void Seat::Release_Pointer() {
  if (connection_.seat_version >= WL_POINTER_RELEASE_SINCE_VERSION) wl_pointer_release(pointer_);
  else wl_pointer_destroy(pointer_);
  pointer_ = nullptr;
  pointer_inside_ = false;
}

void Seat::Key(uint32_t key, uint32_t state) {
  if (state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
  Input_Event event{Input_Event::Key_Down};
  event.code = Key_Code_Of(key), event.shift = shift_;
  deliver_(event);
}

// The usual keymaps' first modifier bits: Shift, Lock, Control, Mod1 (Alt).
void Seat::Modifiers(uint32_t depressed) {
  shift_ = (depressed & 1 ? 1 : 0) | (depressed & 4 ? 2 : 0) | (depressed & 8 ? 4 : 0);
}

void Seat::Pointer_Enter(uint32_t serial, wl_surface* surface, double x, double y) {
  enter_serial_ = serial;
  pointer_inside_ = overlay_ && surface == overlay_->Surface_Handle();
  if (!pointer_inside_) return;
  if (pointer_hidden_) Hide_Pointer_Now();
  Pointer_Motion(x, y);
}

void Seat::Pointer_Motion(double x, double y) {
  x_ = x, y_ = y;
  if (pointer_inside_) deliver_(At(Input_Event::Mouse_Move, 0));
}

// The compositor sends buttons only to the surface under the pointer: the overlay covers
// everything, so a button counts even when no enter came first (a device just plugged in).
void Seat::Button(uint32_t button, uint32_t state) {
  bool pressed = state == WL_POINTER_BUTTON_STATE_PRESSED;
  deliver_(At(pressed ? Input_Event::Mouse_Down : Input_Event::Mouse_Up, Button_Of(button)));
}

Input_Event Seat::At(Input_Event::Kind kind, int code) const {
  Input_Event event{kind};
  event.code = code, event.shift = shift_;
  double ratio_x = overlay_ ? overlay_->Device_Per_Logical_X() : 1, ratio_y = overlay_ ? overlay_->Device_Per_Logical_Y() : 1;
  event.x = int(std::floor(x_ * ratio_x)), event.y = int(std::floor(y_ * ratio_y));
  return event;
}

void Seat::Set_Pointer_Hidden(bool hidden) {
  pointer_hidden_ = hidden;
  if (hidden && pointer_inside_) Hide_Pointer_Now();
}

// Showing it again needs no request: the compositor's own pointer returns once ours is gone.
void Seat::Hide_Pointer_Now() {
  if (pointer_) wl_pointer_set_cursor(pointer_, enter_serial_, nullptr, 0, 0);
}

}  // namespace platform::wayland_display
