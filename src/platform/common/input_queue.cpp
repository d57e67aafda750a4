// The input queue the display backends share.
#include "input_queue.h"
#include <algorithm>

namespace platform {

// Holds the user's input and the changes to native controls until the program pumps, then hands
// them over. Queue and Queue_Change only store an entry and signal its arrival; Deliver_All
// empties the events first, each going to its form, and then the changes. Entries hold plain
// pointers, so the Forget methods must run before a form or control goes away, and Forget_Changes
// needs the controls still alive to ask for their owner.
void Deliver(const Input_Event& event) {
  Form& form = *event.form;
  switch (event.kind) {
    case Input_Event::Key_Down: form.Deliver_Key_Down(event.code, event.shift); break;
    case Input_Event::Mouse_Down: form.Deliver_Mouse_Down(event.code, event.shift, event.x, event.y); break;
    case Input_Event::Mouse_Move: form.Deliver_Mouse_Move(event.code, event.shift, event.x, event.y); break;
    case Input_Event::Mouse_Up: form.Deliver_Mouse_Up(event.code, event.shift, event.x, event.y); break;
    case Input_Event::Close: form.Deliver_Close(); break;
    case Input_Event::Host_Gone: form.Unload(); break;
  }
}

void Input_Queue::Queue(const Input_Event& event) {
  events_.push_back(event);
  if (arrived_) arrived_(event.kind != Input_Event::Mouse_Move);
}

void Input_Queue::Queue_Change(Control& control, std::function<void()> delivery) {
  changes_.emplace_back(&control, std::move(delivery));
  if (arrived_) arrived_(true);
}

bool Input_Queue::Press_Waiting() const {
  return !changes_.empty() || std::any_of(events_.begin(), events_.end(), [](const Input_Event& event) {
           return event.kind != Input_Event::Mouse_Move;
         });
}

void Input_Queue::Forget_Events(const Form& form) {
  std::erase_if(events_, [&](const Input_Event& event) { return event.form == &form; });
}

void Input_Queue::Forget_Changes(const Form& form) {
  std::erase_if(changes_, [&](const auto& change) { return &change.first->Owner() == &form; });
}

void Input_Queue::Deliver_All() {
  while (!events_.empty()) {
    // Copied and removed before delivery, since a handler may itself add to the queue, empty it or
    // forget entries.
    Input_Event event = events_.front();
    events_.pop_front();
    Deliver(event);
  }
  Deliver_Changes();
}

void Input_Queue::Deliver_Changes() {
  while (!changes_.empty()) {
    std::function<void()> delivery = std::move(changes_.front().second);
    changes_.pop_front();
    delivery();
  }
}

}  // namespace platform
