// The Qt windows of the forms: a widget per form that shows the part of the layer's surface
// under it, and the bare window of the full-screen saver, which the X server draws in.
// Both queue what the user does for the program's next pump.
#pragma once
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>
#include "frame.h"
#include "peers.h"
#include "platform/common/input_queue.h"

namespace platform::x11_display {

// The native window of one form; a dialog form's frame is drawn and handled here.
class Form_Window : public QWidget {
 public:
  Form_Window(Input_Queue& input, Qt_Peers& peers, Form& form);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Queue_Mouse(Input_Event::Kind kind, QMouseEvent* event, QPoint client_point);
  Input_Queue& input_;
  Qt_Peers& peers_;
  Form& form_;
  Frame_Mouse frame_{*this, form_};
};

// The full-screen saver's window: Qt gives it its place and its input; it paints nothing,
// the X server draws in it.
class Saver_Window : public QWindow {
 public:
  Saver_Window(Input_Queue& input, Form& form) : input_(input), form_(form) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Queue_Mouse(Input_Event::Kind kind, QMouseEvent* event);
  Input_Queue& input_;
  Form& form_;
};

}  // namespace platform::x11_display
