// The scaled view of a form: magnified composition, then the sharp artwork on the parts of
// each image that nothing windowed covers.
#include "scaled_view.h"
#include <algorithm>
#include "sharp_pictures.h"

namespace platform {
namespace {

// Division that rounds towards minus infinity, for points left of or above the client area.
int Floor_Div(long long a, long long b) { return int(a >= 0 ? a / b : -((-a + b - 1) / b)); }

bool Shows(const Control& control) {
  if (!control.Visible()) return false;
  for (const Picture_Box* box = control.Container(); box; box = box->Container())
    if (!box->Visible()) return false;
  return true;
}

// Removes `cut` from a set of disjoint rectangles, keeping it disjoint.
void Subtract(std::vector<Rect>& parts, const Rect& cut) {
  std::vector<Rect> kept;
  for (const Rect& r : parts) {
    Rect both = Intersect(r, cut);
    if (both.Empty()) {
      kept.push_back(r);
      continue;
    }
    for (Rect piece : {Rect{r.left, r.top, r.right, both.top}, Rect{r.left, both.bottom, r.right, r.bottom},
                       Rect{r.left, both.top, both.left, both.bottom}, Rect{both.right, both.top, r.right, both.bottom}})
      if (!piece.Empty()) kept.push_back(piece);
  }
  parts.swap(kept);
}

// Where an image shows in the form's client pixels: inside every container's inner area and
// not under a windowed control painted after it (a windowed control is painted after every
// graphical one of its container, and after the windowed ones before it).
std::vector<Rect> Showing_Part(const Form& form, const Image_Control& image) {
  std::vector<Rect> parts{image.Form_Area()};
  const Control* level = &image;
  while (!parts.empty()) {
    bool after_level = false;
    for (const Control* other : form.Controls()) {
      if (other == level) {
        after_level = true;
        continue;
      }
      bool later = !level->Is_Window() || after_level;
      if (other->Container() == level->Container() && other->Is_Window() && later && Shows(*other))
        Subtract(parts, other->Form_Area());
    }
    const Picture_Box* box = level->Container();
    if (!box) break;
    Rect inner = box->Form_Area();
    int border = box->Border_Width();
    Rect scale_area{inner.left + border, inner.top + border, inner.left + border + box->Scale_Width(),
                    inner.top + border + box->Scale_Height()};
    for (Rect& part : parts) part = Intersect(part, scale_area);
    std::erase_if(parts, [](const Rect& part) { return part.Empty(); });
    level = box;
  }
  return parts;
}

void Magnify(Form& form, Display_Scale scale, const Rect& area, std::vector<Pixel>& out) {
  const Surface& surface = form.Target();
  Rect screen = form.Screen_Area();
  int origin_x = screen.left + form.Client_Left(), origin_y = screen.top + form.Client_Top();
  std::vector<int> columns(size_t(area.Width()));
  for (int x = 0; x < area.Width(); ++x) columns[size_t(x)] = origin_x + scale.To_Layout(area.left + x);
  Pixel back = form.Back_Colour();
  for (int y = 0; y < area.Height(); ++y) {
    int sy = origin_y + scale.To_Layout(area.top + y);
    Pixel* row = out.data() + size_t(y) * size_t(area.Width());
    bool inside = sy >= 0 && sy < surface.Height();
    const Pixel* source = inside ? surface.Row(sy) : nullptr;
    for (int x = 0; x < area.Width(); ++x) {
      int sx = columns[size_t(x)];
      row[x] = source && sx >= 0 && sx < surface.Width() ? source[sx] : back;
    }
  }
}

// An image's sharp version over the device pixels of its showing part.
void Draw_Sharp(const Form& form, const Image_Control& image, const Surface& sharp, Display_Scale scale,
                const Rect& area, std::vector<Pixel>& out) {
  Rect place = image.Form_Area();
  if (!image.Stretch()) place = {place.left, place.top, place.left + sharp.Width() / 2, place.top + sharp.Height() / 2};
  Rect target = scale.To_Device(place);
  if (target.Empty() || Intersect(target, area).Empty()) return;
  for (const Rect& part : Showing_Part(form, image)) {
    Rect drawn = Intersect(Intersect(scale.To_Device(part), target), area);
    for (int y = drawn.top; y < drawn.bottom; ++y) {
      int sy = int((long long)(y - target.top) * sharp.Height() / target.Height());
      const Pixel* source = sharp.Row(sy);
      Pixel* row = out.data() + size_t(y - area.top) * size_t(area.Width()) - area.left;
      for (int x = drawn.left; x < drawn.right; ++x)
        row[x] = source[(long long)(x - target.left) * sharp.Width() / target.Width()];
    }
  }
}

}  // namespace

int Display_Scale::To_Device(int layout) const { return -Floor_Div(-(long long)layout * dpi, 96); }

int Display_Scale::To_Layout(int device) const { return Floor_Div((long long)device * 96, dpi); }

Rect Display_Scale::To_Device(const Rect& layout) const {
  return {To_Device(layout.left), To_Device(layout.top), To_Device(layout.right), To_Device(layout.bottom)};
}

std::vector<Pixel> Scaled_Pixels(Form& form, Display_Scale scale, const Rect& area) {
  if (area.Empty()) return {};
  std::vector<Pixel> out(size_t(area.Width()) * size_t(area.Height()));
  Magnify(form, scale, area, out);
  if (!scale.Sharp_Artwork()) return out;
  for (const Control* control : form.Controls()) {
    auto* image = dynamic_cast<const Image_Control*>(control);
    if (!image || !image->Get_Picture() || !Shows(*image)) continue;
    if (Picture sharp = Sharp_Version(image->Get_Picture().get()); sharp && sharp->Width() && sharp->Height())
      Draw_Sharp(form, *image, *sharp, scale, area, out);
  }
  return out;
}

}  // namespace platform
