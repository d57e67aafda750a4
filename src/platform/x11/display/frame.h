// The frame drawn round dialog forms in their own windows: the raised edge, the caption bar
// with the form's icon and caption, the close box; the window is dragged by its caption.
#pragma once
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QWidget>
#include "platform/forms.h"

namespace platform::x11_display {

enum class Frame_Part { Client, Border, Caption, Close };
Frame_Part Frame_Hit(const Form& form, QPoint window_point);
void Paint_Frame(QPainter& painter, const Form& form, bool close_pressed);

// The frame's own mouse work in a form's window. A press on the frame makes the moves and
// the release that follow the frame's too; each call answers whether the event was the
// frame's, and so not the form's.
class Frame_Mouse {
 public:
  Frame_Mouse(QWidget& window, const Form& form) : window_(window), form_(form) {}
  bool Press(const QMouseEvent& event);
  bool Move(const QMouseEvent& event);
  // `closed`: the release ended a click of the close box.
  bool Release(const QMouseEvent& event, bool& closed);
  bool Close_Pressed() const { return close_pressed_; }

 private:
  QWidget& window_;
  const Form& form_;
  bool dragging_ = false, close_pressed_ = false, frame_press_ = false;
  QPoint drag_offset_;
};

}  // namespace platform::x11_display
