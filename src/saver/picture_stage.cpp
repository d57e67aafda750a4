// The picture stage: the next picture of the order laid out in Master, and the reveal of
// Master on Display by a line turning once round the centre.
#include <cmath>
#include "platform/errors.h"
#include "catalogue/catalogue.h"
#include "platform/numbers.h"
#include "platform/pictures.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "startup/vortan_b.h"
#include "vortan_s.h"

namespace vortan {

using namespace platform;

namespace {

int16_t Sign(double value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }

// The runtime's For loop over doubles: runs while the counter has not passed the end.
template <class Body>
void For_Steps(double start, double end, double step, Body&& body) {
  for (double i = start; step > 0 ? i <= end : i >= end; i += step) body(i);
}

}  // namespace

void Vortan_S::Next_Picture() {
  Pic_Index = Add_16(Pic_Index, 1);
  Fill_Rect(Master.hDC(), {0, 0, Master.Width(), Master.Height()}, 0x000000);
  // A picture that cannot be loaded is black for its own turn only: the order still moves
  // on past it, then its error goes to the caller.
  Pass_On_After([&] { Lay_Out_Picture(); }, [&] { Wrap_Order(); });
}

void Vortan_S::Lay_Out_Picture() {
  Pic_Orgn.Set_Picture(Load_Picture(Vortan_B.File_List(Vortan_B.Play_Order(Pic_Index))));
  double w = Pic_Orgn.Width(), h = Pic_Orgn.Height();
  if (Vortan_B.Pic_Size == 0) {
    BitBlt(Master.hDC(), CLng((Scr_Width - w) / 2), CLng((Scr_Height - h) / 2), CLng(w), CLng(h),
           Pic_Orgn.hDC(), 0, 0, SRCCOPY);
  } else {
    double fitted_w, fitted_h;
    if (w > h) {
      fitted_w = Scr_Width;
      fitted_h = Scr_Width * h / w;
    } else {
      fitted_w = Scr_Height * w / h;
      fitted_h = Scr_Height;
    }
    SetStretchBltMode(Master.hDC(), COLORONCOLOR);
    StretchBlt(Master.hDC(), CLng((Scr_Width - fitted_w) / 2 + 4), CLng((Scr_Height - fitted_h) / 2 + 4),
               CLng(fitted_w - 8), CLng(fitted_h - 8), Pic_Orgn.hDC(), 0, 0, CLng(w), CLng(h), SRCCOPY);
  }
  Master.Refresh();
}

void Vortan_S::Wrap_Order() {
  if (Pic_Index == Vortan_B.File_Count && Vortan_B.File_Count > 1) {
    Make_Order();
    Pic_Index = 0;
  }
}

void Vortan_S::Render_Sweep() {
  Randomize();
  int direction = int(Floor(2.0 * Rnd()));
  Do_Events();
  double X = Master.Width() / 2.0, Y = Master.Height() / 2.0;
  auto sweep_angle = [&](double b) {
    double t = std::tan(b), u = std::cos(b), v = std::sin(b);
    bool shallow = std::fabs(t * X) < Y;
    int16_t g = Sign(shallow ? u : v);
    double L = shallow ? X : Y;
    auto copy_block = [&](double i) {
      int32_t x = CLng(shallow ? X + i : X + i / t);
      int32_t y = CLng(shallow ? Y + i * t : Y + i);
      BitBlt(Display.hDC(), x, y, 5, 5, Master.hDC(), x, y, SRCCOPY);
    };
    if (direction == 1) For_Steps((g - 1) * 0.5 * L, (g + 1) * 0.5 * L, 1, copy_block);
    else For_Steps(-(g + 1) * 0.5 * L, (g + 1) * 0.5 * L, g, copy_block);
    Do_Events();
  };
  if (direction == 0) For_Steps(0, 6.283, 0.01, sweep_angle);
  else For_Steps(6.283, 0, -0.01, sweep_angle);
}

}  // namespace vortan
