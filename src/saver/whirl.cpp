// The whirl: the endless storm loop and its step, drawn straight on the screen.
#include <cmath>
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/surface.h"
#include "platform/window_services.h"
#include "startup/vortan_b.h"
#include "vortan_s.h"

namespace vortan {

using namespace platform;

// Picks a random point around the eye and a target one pixel nearer to it, turned by the angle s.
// At rate 200 and width 1024, s is 200 / 51200 * 2, about 0.0078 radians. Half a block is taken
// off to centre the block on each point.
void Vortan_S::Render_Twirl() {
  double r1 = Rnd();
  Twirl_Move.Radius = Eye_X * r1 * 1.6;
  double s = Vortan_B.Twirl_Rate / ((Scr_Width / 2.0) * 100) * 2;
  double r2 = Rnd();
  double theta = r2 * 12.566;
  double radius = Twirl_Move.Radius;
  Twirl_Move.Src_X = std::cos(theta) * radius + Eye_X - Block_Width / 2.0;
  Twirl_Move.Src_Y = std::sin(theta) * radius + Eye_Y - Block_Height / 2.0;
  Twirl_Move.Dst_X = (radius - 1) * std::cos(theta + s) + Eye_X - Block_Width / 2.0;
  Twirl_Move.Dst_Y = (radius - 1) * std::sin(theta + s) + Eye_Y - Block_Height / 2.0;
}

void Vortan_S::New_Block_Size() {
  // The divisor is a whole number from 5 to 49, so a width of 1024 gives blocks 205 down to 21
  // pixels wide.
  Block_Width = CLng(Scr_Width / Floor(45.0 * Rnd() + 5));
  Block_Height = CLng(Scr_Height / Floor(45.0 * Rnd() + 5));
}

void Vortan_S::Eye_To_Start() {
  Eye_X = CInt(Scr_Width / 2.0);
  Eye_Y = CInt(Scr_Height);
  // Keeps the fraction that Eye_Y rounds away; otherwise a step of 0.4 would never move the eye.
  Eye_Y_Exact = Eye_Y;
}

void Vortan_S::New_Sway_Step() { Sway_Step = CInt(Floor(5.0 * Rnd() + 3)); }

bool Vortan_S::Storm_Pass() {
  HDC screen = GetDC(0);
  for (int step = 1; step <= 100; ++step) {
    Render_Twirl();
    // Source and target are the same screen, so each copy works on what the earlier ones left.
    BitBlt(screen, CLng(Twirl_Move.Dst_X), CLng(Twirl_Move.Dst_Y), Block_Width, Block_Height,
           screen, CLng(Twirl_Move.Src_X), CLng(Twirl_Move.Src_Y), SRCCOPY);
  }
  ReleaseDC(0, screen);
  Eye_Y_Exact = float(Eye_Y_Exact - North_Step);
  Eye_Y = CInt(Eye_Y_Exact);
  Randomize();
  if (Floor(2.0 * Rnd()) == 0) Eye_X = Add_16(Eye_X, Sway_Step);
  else Eye_X = Add_16(Eye_X, int16_t(-Sway_Step));
  return Eye_Y <= 0;
}

void Vortan_S::Storm_End() {
  // A picture that cannot be loaded leaves Master black for its turn; the storms go on.
  if (Vortan_B.File_Count > 1) Resume_Next([&] { Next_Picture(); });
  Display.Set_Auto_Redraw(false);
  Render_Sweep();
  Display.Set_Auto_Redraw(true);
  Display.Set_Picture(Master.Image());
  Do_Events();
  Sleep(1000);
  New_Block_Size();
  // Without this the eye would stay at the top and every following pass would count as over.
  Eye_To_Start();
  Randomize();
  New_Sway_Step();
}

void Vortan_S::Storm_Loop() {
  for (;;) {
    if (Storm_Pass()) Storm_End();
    Sleep(1);
    Do_Events();
  }
}

}  // namespace vortan
