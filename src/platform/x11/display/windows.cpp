// The forms' Qt windows: painting from the layer's surface, and the keys and the mouse
// queued in the client area's pixels (the saver's in device pixels).
#include "windows.h"
#include <QImage>
#include <QPainter>
#include <QRegion>
#include "keys.h"
#include "sharp_artwork.h"

namespace platform::x11_display {

Form_Window::Form_Window(Input_Queue& input, Qt_Peers& peers, Form& form)
    : input_(input), peers_(peers), form_(form) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::StrongFocus);
}

void Form_Window::paintEvent(QPaintEvent* event) {
  Surface& surface = form_.Target();
  Rect area = form_.Screen_Area();
  int dx = form_.Embedded() ? 0 : area.left, dy = form_.Embedded() ? 0 : area.top;
  QImage view(reinterpret_cast<const uchar*>(surface.Data()), surface.Width(), surface.Height(),
              surface.Width() * 4, QImage::Format_RGB32);
  QPainter painter(this);
  for (const QRect& target : event->region()) painter.drawImage(target, view, target.translated(dx, dy));
  if (devicePixelRatioF() > 1) {
    painter.setClipRegion(event->region());
    Paint_Sharp_Artwork(painter, form_);
  }
  if (form_.Dialog_Frame()) {
    QRect client(form_.Client_Left(), form_.Client_Top(), form_.Client_Width(), form_.Client_Height());
    painter.setClipRegion(QRegion(rect()).subtracted(client));
    Paint_Frame(painter, form_, frame_.Close_Pressed());
  }
}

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
