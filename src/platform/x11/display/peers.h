// The Qt side of the forms' native controls: a widget for each text and value control in
// the form's window, kept in step with the layer's state, and the pointers over them and
// over the forms.
#pragma once
#include <QCursor>
#include <QPoint>
#include <QWidget>
#include <map>
#include "platform/common/input_queue.h"
#include "platform/controls.h"
#include "platform/port/backend.h"

namespace platform::x11_display {

class Qt_Peers : public Control_Peers {
 public:
  // The user's changes wait in `input` until the program pumps.
  explicit Qt_Peers(Input_Queue& input) : input_(input) {}

  // Made with the form's window.
  void Create_Peers(Form& form, QWidget& window);
  void Forget(Form& form);
  void Control_Changed(Control& control, int what) override;
  bool Measure_Text(const Font& font, Text_View text, int& width, int& height) override;

  // Pointers: the form's custom one, the arrow, the screen-wide override.
  void Update_Pointer(Form& form, QWidget& window, QPoint client_point);
  void Set_Screen_Pointer(int pointer) override;

 private:
  QWidget* Peer_Of(Control& control);
  void Make_Peer(Control& control, QWidget& window);
  void Sync(Control& control, QWidget& peer, int what);
  void Sync_State(const Control& control, QWidget& peer);
  QCursor Custom_Cursor(const Form& form);

  Input_Queue& input_;
  std::map<Control*, QWidget*> peers_;
  std::map<const Form*, QCursor> cursors_;
  bool wait_pointer_ = false;
};

}  // namespace platform::x11_display
