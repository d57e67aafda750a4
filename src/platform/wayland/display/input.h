// The keyboards and pointers of every seat over the saver's surface, turned into the key codes
// and mouse buttons the program's handlers know, in the surface's device pixels.
#pragma once
#include <functional>
#include <memory>
#include <vector>
#include "connection.h"
#include "screen.h"
#include "platform/common/input_queue.h"

namespace platform::wayland_display {

class Seats;

// One seat's devices, as its capabilities ask for them.
struct Seat_Devices {
  Seats* owner = nullptr;
  Seat* seat = nullptr;
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  int shift = 0;
  double x = 0, y = 0;  // this seat's pointer on the surface, logical pixels
  uint32_t enter_serial = 0;
  bool pointer_inside = false;
};

class Seats {
 public:
  // Follows the connection's seats from now on, those there are already too. The events
  // name no form: the overlay shows one, which the backend knows.
  Seats(Connection& connection, std::function<void(const Input_Event&)> deliver);
  ~Seats();
  Seats(const Seats&) = delete;
  Seats& operator=(const Seats&) = delete;
  void Set_Overlay(const Overlay* overlay);
  void Set_Pointer_Hidden(bool hidden);
  // Told when a seat gains a keyboard while the saver runs: a compositor gives a seat made
  // after the surface took the keyboard no focus until it is asked again.
  std::function<void()> on_keyboard_added;

  // The compositor's listeners.
  void Key(Seat_Devices& devices, uint32_t key, uint32_t state);
  void Modifiers(Seat_Devices& devices, uint32_t depressed);
  void Pointer_Enter(Seat_Devices& devices, uint32_t serial, wl_surface* surface, double x, double y);
  void Pointer_Motion(Seat_Devices& devices, double x, double y);
  void Pointer_Leave(Seat_Devices& devices) { devices.pointer_inside = false; }
  void Button(Seat_Devices& devices, uint32_t button, uint32_t state);

 private:
  void Follow(Seat& seat);
  void Forget(Seat& seat);
  Seat_Devices& Devices_Of(Seat& seat);
  void Hide_Pointer_Now(Seat_Devices& devices);
  static void Release_Keyboard(Seat_Devices& devices);
  static void Release_Pointer(Seat_Devices& devices);
  Input_Event At(const Seat_Devices& devices, Input_Event::Kind kind, int code) const;
  void Deliver_Move(const Seat_Devices& devices);

  Connection& connection_;
  std::function<void(const Input_Event&)> deliver_;
  const Overlay* overlay_ = nullptr;
  std::vector<std::unique_ptr<Seat_Devices>> devices_;  // one per seat that has had any
  // Every seat's pointer moves this one, as an X server's devices move its one pointer.
  double x_ = 0, y_ = 0;
  bool placed_ = false;
  bool pointer_hidden_ = false;
};

}  // namespace platform::wayland_display
