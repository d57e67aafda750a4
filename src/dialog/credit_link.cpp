// The bottom line: the credit and the home-page link, which drifts through the colours on
// Timer1 and opens the address when clicked.
#include "platform/dialog_services.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "vortan_p.h"

namespace vortan {

using namespace platform;

void Vortan_P::lbl_URL_MouseUp(int, int, float, float) {
  ShellExecuteA(hWnd(), u"open", lbl_URL().Caption(), u"", u"", SW_SHOWNORMAL);
}

void Vortan_P::Timer1_Timer() {
  auto at_end = [](int16_t channel) { return channel == 0 || channel == 250; };
  // The generator is never seeded here: every opening walks the same colours.
  if (at_end(Link_Red) && at_end(Link_Green) && at_end(Link_Blue)) {
    Link_Red_Dir = int16_t(Floor(Rnd() * 3));
    Link_Green_Dir = int16_t(Floor(Rnd() * 3));
    Link_Blue_Dir = int16_t(Floor(Rnd() * 3));
  }
  for (auto [channel, direction] : {std::pair{&Link_Red, Link_Red_Dir}, {&Link_Green, Link_Green_Dir},
                                    {&Link_Blue, Link_Blue_Dir}})
    if (direction == 1 && *channel != 0) *channel = int16_t(*channel - 10);
  for (auto [channel, direction] : {std::pair{&Link_Red, Link_Red_Dir}, {&Link_Green, Link_Green_Dir},
                                    {&Link_Blue, Link_Blue_Dir}})
    if (direction == 2 && *channel != 250) *channel = int16_t(*channel + 10);
  lbl_URL().Set_Fore_Colour(uint32_t(Link_Red) + 256u * uint32_t(Link_Green) + 65536u * uint32_t(Link_Blue));
}

}  // namespace vortan
