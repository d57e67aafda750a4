// The artwork drawn sharp on a magnifying display: each picture that has a sharp version,
// clipped to the part of it that shows through its containers and the controls above it.
#include "sharp_artwork.h"
#include <QImage>
#include <QRegion>
#include "platform/common/sharp_pictures.h"

namespace platform::x11_display {
namespace {

QRect As_QRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

bool Shows(const Control& control) {
  if (!control.Visible()) return false;
  for (const Picture_Box* box = control.Container(); box; box = box->Container())
    if (!box->Visible()) return false;
  return true;
}

// Where an image shows in the form's client pixels: inside every container's inner area and
// not under a windowed control painted after it (a windowed control is painted after every
// graphical one of its container, and after the windowed ones before it).
QRegion Showing_Part(const Form& form, const Image_Control& image) {
  QRegion part(As_QRect(image.Form_Area()));
  const Control* level = &image;
  while (true) {
    const auto& controls = form.Controls();
    bool after_level = false;
    for (const Control* other : controls) {
      if (other == level) {
        after_level = true;
        continue;
      }
      bool later = !level->Is_Window() || after_level;
      if (other->Container() == level->Container() && other->Is_Window() && later && Shows(*other))
        part -= As_QRect(other->Form_Area());
    }
    const Picture_Box* box = level->Container();
    if (!box) return part;
    Rect inner = box->Form_Area();
    int border = box->Border_Width();
    part &= QRect(inner.left + border, inner.top + border, box->Scale_Width(), box->Scale_Height());
    level = box;
  }
}

}  // namespace

void Paint_Sharp_Artwork(QPainter& painter, const Form& form) {
  QPoint client(form.Client_Left(), form.Client_Top());
  for (const Control* control : form.Controls()) {
    auto* image = dynamic_cast<const Image_Control*>(control);
    if (!image || !image->Get_Picture() || !Shows(*image)) continue;
    Picture sharp = Sharp_Version(image->Get_Picture().get());
    if (!sharp) continue;
    QRegion part = Showing_Part(form, *image).translated(client);
    if (part.isEmpty()) continue;
    QImage picture(reinterpret_cast<const uchar*>(sharp->Data()), sharp->Width(), sharp->Height(),
                   sharp->Width() * 4, QImage::Format_RGB32);
    picture.setDevicePixelRatio(2);
    Rect area = image->Form_Area();
    QRectF target(area.left + client.x(), area.top + client.y(), image->Stretch() ? area.Width() : sharp->Width() / 2.0,
                  image->Stretch() ? area.Height() : sharp->Height() / 2.0);
    painter.save();
    painter.setClipRegion(part, Qt::IntersectClip);
    painter.drawImage(target, picture);
    painter.restore();
  }
}

}  // namespace platform::x11_display
