// The preview: sized to the host pane, made its child, showing the built-in still.
#include "vortan_r.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/pump.h"
#include "platform/runtime.h"
#include "platform/window_services.h"
#include "resources/resources.h"

namespace vortan {

using namespace platform;

Vortan_R::Vortan_R() : Form(u"Preview Window") {
  Set_Back_Colour(0x000000);
  Move_Twips(0, 0, 2520, 1920);
  Img_Prev.Move(0, 0, 152, 112);
  Resume_Next([&] { Img_Prev.Set_Picture(Preview_Still()); });
}

void Vortan_R::Form_Unload(int&) {
  (void)GetWindow(hWnd(), GW_OWNER);
  PostMessageA(hWnd(), WM_CLOSE, 0, 0);
}

void Show_Preview(Vortan_R& form, double handle_number) {
  // A handle that does not fit 32 bits names no window.
  HWND host = 0;
  Resume_Next([&] { host = CLng(handle_number); });
  Rect rect;
  GetWindowRect(host, rect);
  Screen_Metrics screen = Screen();
  // A pane too large for 16-bit twips is taken at the largest size that fits.
  auto twips = [](double value) {
    int16_t size = 32767;
    Resume_Next([&] { size = CInt(value); });
    return size;
  };
  int16_t width = twips(screen.twips_per_pixel_x * (rect.right - rect.left));
  int16_t height = twips(screen.twips_per_pixel_y * (rect.bottom - rect.top));
  form.Load();
  HWND window = form.hWnd();
  SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_CHILD);
  // Without a host pane there is nowhere to show the still: the preview ends.
  if (SetParent(window, host) == 0) End_Program();
  form.Move_Twips(0, 0, width, height);
  form.Img_Prev.Move(0, 0, int(width / screen.twips_per_pixel_x), int(height / screen.twips_per_pixel_y));
  form.Show();
}

}  // namespace vortan
