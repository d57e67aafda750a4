// The forms' Qt windows painted from the layer's surface: the part under the window, the
// sharp artwork where the window magnifies, and a dialog's frame. Their input is input.cpp.
#include "windows.h"
#include <QImage>
#include <QPainter>
#include <QRegion>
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

}  // namespace platform::x11_display
