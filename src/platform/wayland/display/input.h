// The seat's keyboard and pointer over the saver's surface, turned into the key codes and
// mouse buttons the program's handlers know, in the surface's device pixels.
#pragma once
#include <functional>
#include "connection.h"
#include "overlay.h"

namespace platform::wayland_display {

struct Input_Event {
  enum Kind { Key_Down, Mouse_Down, Mouse_Move, Mouse_Up } kind;
  int code = 0, shift = 0, x = 0, y = 0;
};

class Seat {
 public:
  Seat(Connection& connection, std::function<void(const Input_Event&)> deliver);
  ~Seat();
  Seat(const Seat&) = delete;
  Seat& operator=(const Seat&) = delete;
  void Set_Overlay(const Overlay* overlay) { overlay_ = overlay; }
  void Set_Pointer_Hidden(bool hidden);

  // The compositor's listeners.
  void Capabilities(uint32_t capabilities);
  void Key(uint32_t key, uint32_t state);
  void Modifiers(uint32_t depressed);
  void Pointer_Enter(uint32_t serial, wl_surface* surface, double x, double y);
  void Pointer_Motion(double x, double y);
  void Pointer_Leave() { pointer_inside_ = false; }
  void Button(uint32_t button, uint32_t state);

 private:
  void Hide_Pointer_Now();
  void Release_Keyboard();
  void Release_Pointer();
  Input_Event At(Input_Event::Kind kind, int code) const;

  Connection& connection_;
  std::function<void(const Input_Event&)> deliver_;
  const Overlay* overlay_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  int shift_ = 0;
  double x_ = 0, y_ = 0;  // the pointer on the surface, logical pixels
  uint32_t enter_serial_ = 0;
  bool pointer_inside_ = false, pointer_hidden_ = false;
};

// The program's key code of an evdev key (Escape 27, the arrows 37 to 40...), 255 for one
// the program has no name for.
int Key_Code_Of(uint32_t evdev_key);

}  // namespace platform::wayland_display
