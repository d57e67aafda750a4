// The keys and the mouse of the forms' windows and of the saver's, queued for the program's
// next pump: a form's in its client area's pixels, the saver's in device pixels. A dialog's
// frame takes the presses on it first, and the window manager's close asks the form.
#include "windows.h"
#include "keys.h"

namespace platform::x11_display {

void Form_Window::keyPressEvent(QKeyEvent* event) {
  input_.Queue({&form_, Input_Event::Key_Down, Key_Code_Of(*event), Shift_State(event->modifiers()), 0, 0});
}

void Form_Window::Queue_Mouse(Input_Event::Kind kind, QMouseEvent* event, QPoint client) {
  input_.Queue({&form_, kind, Button_Of(event->button()), Shift_State(event->modifiers()), client.x(), client.y()});
}

void Form_Window::mousePressEvent(QMouseEvent* event) {
  if (frame_.Press(*event)) return;
  QPoint client = event->position().toPoint() - QPoint(form_.Client_Left(), form_.Client_Top());
  Queue_Mouse(Input_Event::Mouse_Down, event, client);
}

void Form_Window::mouseMoveEvent(QMouseEvent* event) {
  if (frame_.Move(*event)) return;
  QPoint client = event->position().toPoint() - QPoint(form_.Client_Left(), form_.Client_Top());
  if (form_.Dialog_Frame()) peers_.Update_Pointer(form_, *this, client);
  Queue_Mouse(Input_Event::Mouse_Move, event, client);
}

void Form_Window::mouseReleaseEvent(QMouseEvent* event) {
  bool closed = false;
  if (frame_.Release(*event, closed)) {
    if (closed) input_.Queue({&form_, Input_Event::Close, 0, 0, 0, 0});
    return;
  }
  QPoint client = event->position().toPoint() - QPoint(form_.Client_Left(), form_.Client_Top());
  Queue_Mouse(Input_Event::Mouse_Up, event, client);
}

void Form_Window::closeEvent(QCloseEvent* event) {
  // The window manager's close of a dialog asks the form, which unloads in the next pump.
  if (!form_.Dialog_Frame()) {
    QWidget::closeEvent(event);
    return;
  }
  event->ignore();
  input_.Queue({&form_, Input_Event::Close, 0, 0, 0, 0});
}

void Saver_Window::keyPressEvent(QKeyEvent* event) {
  input_.Queue({&form_, Input_Event::Key_Down, Key_Code_Of(*event), Shift_State(event->modifiers()), 0, 0});
}

// Qt's pixels to the device pixels the saver draws in.
void Saver_Window::Queue_Mouse(Input_Event::Kind kind, QMouseEvent* event) {
  QPointF at = event->position() * devicePixelRatio();
  input_.Queue({&form_, kind, Button_Of(event->button()), Shift_State(event->modifiers()), int(at.x()), int(at.y())});
}
void Saver_Window::mousePressEvent(QMouseEvent* event) { Queue_Mouse(Input_Event::Mouse_Down, event); }
void Saver_Window::mouseMoveEvent(QMouseEvent* event) { Queue_Mouse(Input_Event::Mouse_Move, event); }
void Saver_Window::mouseReleaseEvent(QMouseEvent* event) { Queue_Mouse(Input_Event::Mouse_Up, event); }

}  // namespace platform::x11_display
