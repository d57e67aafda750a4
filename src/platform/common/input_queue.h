// What the user does in a backend's windows, waiting for the program's next pump: the keys,
// the mouse and the closes of the forms' windows, then the changes made to their native controls.
#pragma once
#include <deque>
#include <functional>
#include <utility>
#include "platform/forms.h"

namespace platform {

struct Input_Event {
  Form* form;
  enum Kind { Key_Down, Mouse_Down, Mouse_Move, Mouse_Up, Close, Host_Gone } kind;
  int code, shift, x, y;  // the key code or the buttons, the shift state, the client point
};

// Hands one event to its form; Host_Gone: the window's host closed its pane.
void Deliver(const Input_Event& event);

class Input_Queue {
 public:
  // Told of each arrival and whether it is a press: a backend that waits in its toolkit's
  // loop ends the wait there.
  explicit Input_Queue(std::function<void(bool press)> arrived = {}) : arrived_(std::move(arrived)) {}

  void Queue(const Input_Event& event);
  // A change the user made to a native control, handed to the control at the pump.
  void Queue_Change(Control& control, std::function<void()> delivery);

  bool Waiting() const { return !events_.empty() || !changes_.empty(); }
  // Anything but a move: moves come in floods and end nothing by themselves.
  bool Press_Waiting() const;

  // What waits for a form that goes away never arrives.
  void Forget_Events(const Form& form);
  void Forget_Changes(const Form& form);

  // The events in their order, then the changes; what arrives meanwhile is delivered too.
  void Deliver_All();
  void Deliver_Changes();

 private:
  std::function<void(bool press)> arrived_;
  std::deque<Input_Event> events_;
  std::deque<std::pair<Control*, std::function<void()>>> changes_;
};

}  // namespace platform
