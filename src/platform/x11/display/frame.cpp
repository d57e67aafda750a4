// The dialog frame: painted from the form's icon and caption, hit and dragged by the mouse.
#include "frame.h"
#include <QLinearGradient>
#include <QWindow>
#include "fonts.h"

namespace platform::x11_display {
namespace {

// In window coordinates, shared by painting and hit testing so that the two agree. For a width of
// 400 the box covers x 378 to 393, two pixels inside the caption bar, which ends at 395.
QRect Close_Box(const Form& form) {
  int width = form.Screen_Area().Width();
  return QRect(width - 4 - 2 - 16, 6, 16, 14);
}

}  // namespace

// The order of the tests matters: the close box lies within the caption's rows, so it must be
// asked before the caption. A form without a dialog frame is client area throughout.
Frame_Part Frame_Hit(const Form& form, QPoint at) {
  if (!form.Dialog_Frame()) return Frame_Part::Client;
  QRect client(form.Client_Left(), form.Client_Top(), form.Client_Width(), form.Client_Height());
  if (client.contains(at)) return Frame_Part::Client;
  if (Close_Box(form).contains(at)) return Frame_Part::Close;
  if (at.y() >= 4 && at.y() < form.Client_Top()) return Frame_Part::Caption;
  return Frame_Part::Border;
}

// The first fill covers the client area as well, so the form's contents have to be painted after
// this.
void Paint_Frame(QPainter& painter, const Form& form, bool close_pressed) {
  Rect area = form.Screen_Area();
  int w = area.Width(), h = area.Height();
  // The raised window edge, then the face between it and the client area.
  painter.fillRect(0, 0, w, h, QColor(0xD4, 0xD0, 0xC8));
  painter.setPen(QColor(0xD4, 0xD0, 0xC8));
  painter.drawLine(0, 0, w - 2, 0);
  painter.drawLine(0, 0, 0, h - 2);
  painter.setPen(Qt::white);
  painter.drawLine(1, 1, w - 3, 1);
  painter.drawLine(1, 1, 1, h - 3);
  // Both ends of a line are drawn, so the light lines stop short and leave the corners to the dark
  // ones: at width 400 the white top line ends at x 397, and the dark edges take 398 and 399.
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawLine(0, h - 1, w - 1, h - 1);
  painter.drawLine(w - 1, 0, w - 1, h - 1);
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(1, h - 2, w - 2, h - 2);
  painter.drawLine(w - 2, 1, w - 2, h - 2);
  // The caption bar: icon, caption, close box.
  QRect bar(4, 4, w - 8, 18);
  QLinearGradient fill(bar.left(), 0, bar.right(), 0);
  fill.setColorAt(0, QColor(0x1E, 0x3C, 0x78));
  fill.setColorAt(1, QColor(0x8C, 0xA8, 0xD8));
  painter.fillRect(bar, fill);
  if (const Picture& icon = form.Icon()) {
    // QImage wraps the icon's pixels without copying them, so they must stay in place until
    // drawImage is done. The format ignores the fourth byte, so the icon is drawn opaque.
    QImage image(reinterpret_cast<const uchar*>(icon->Data()), icon->Width(), icon->Height(),
                 icon->Width() * 4, QImage::Format_RGB32);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(6, 5, 16, 16), image);
  }
  QFont caption = To_QFont(Font{});
  caption.setBold(true);
  caption.setPixelSize(12);
  painter.setFont(caption);
  painter.setPen(Qt::white);
  // The text is clipped to this rectangle, which ends 6 pixels before the close box: at width 400,
  // x 372 against 378.
  painter.drawText(QRect(26, 4, w - 26 - 28, 18), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf16(form.Caption().data(), qsizetype(form.Caption().size())));
  QRect box = Close_Box(form);
  painter.fillRect(box, QColor(0xD4, 0xD0, 0xC8));
  // Pressing swaps the light and dark edges, and the cross moves one pixel down and right, so the
  // box looks sunken.
  painter.setPen(close_pressed ? QColor(0x40, 0x40, 0x40) : Qt::white);
  painter.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
  painter.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
  painter.setPen(close_pressed ? Qt::white : QColor(0x40, 0x40, 0x40));
  painter.drawLine(box.bottomLeft(), box.bottomRight());
  painter.drawLine(box.topRight(), box.bottomRight());
  QPoint shift = close_pressed ? QPoint(1, 1) : QPoint(0, 0);
  QPen cross(Qt::black, 1.6);
  painter.setPen(cross);
  painter.setRenderHint(QPainter::Antialiasing);
  // QRectF gives the true middle of the even-sized box; QRect's own center would round to a whole
  // pixel up and left of it.
  QPointF c = QRectF(box).center() + shift;
  painter.drawLine(c + QPointF(-3.5, -3), c + QPointF(3.5, 3));
  painter.drawLine(c + QPointF(-3.5, 3), c + QPointF(3.5, -3));
  painter.setRenderHint(QPainter::Antialiasing, false);
}

// True means the frame took the press. frame_press_ then keeps the following moves and the release
// with the frame, even when the pointer passes over the client area.
bool Frame_Mouse::Press(const QMouseEvent& event) {
  frame_press_ = false;
  switch (Frame_Hit(form_, event.position().toPoint())) {
    case Frame_Part::Client: return false;
    case Frame_Part::Close:
      // Other buttons on the box are still taken by the frame but do not arm closing.
      close_pressed_ = event.button() == Qt::LeftButton;
      window_.update();
      break;
    case Frame_Part::Caption:
      // A window manager moves the window itself; without one the window follows the drag.
      if (event.button() == Qt::LeftButton && !window_.windowHandle()->startSystemMove()) {
        dragging_ = true;
        // Keeps the grabbed point under the pointer: pressed at 150,60 with the window at 100,50,
        // the offset is 50,10, and a move to 200,80 puts the window at 150,70.
        drag_offset_ = event.globalPosition().toPoint() - window_.pos();
      }
      break;
    case Frame_Part::Border: break;
  }
  frame_press_ = true;
  return true;
}

bool Frame_Mouse::Move(const QMouseEvent& event) {
  if (dragging_) window_.move(event.globalPosition().toPoint() - drag_offset_);
  return dragging_ || frame_press_;
}

bool Frame_Mouse::Release(const QMouseEvent& event, bool& closed) {
  // `closed` is left unset here, so it means something only when the result is true.
  if (!frame_press_) return false;
  // Closing needs both press and release on the box; sliding off before letting go cancels it.
  closed = close_pressed_ && Frame_Hit(form_, event.position().toPoint()) == Frame_Part::Close;
  frame_press_ = dragging_ = close_pressed_ = false;
  window_.update();
  return true;
}

}  // namespace platform::x11_display
