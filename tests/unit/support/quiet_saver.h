// Test support: the saver form without its load handler (which would enter the storm loop),
// sized to a 1024 x 768 screen with Master filled, as a storm's end finds it.
#pragma once
#include "platform/surface.h"
#include "saver/vortan_s.h"

namespace vortan::testing {

struct Quiet_Saver : Vortan_S {
  void Form_Load() override {}

  explicit Quiet_Saver(platform::Pixel master_fill = 0xFFFFFF) {
    Move_Twips(0, 0, 1024 * 15, 768 * 15);
    Scr_Width = 1024, Scr_Height = 768;
    Display.Move(0, 0, 1024, 768);
    Master.Move(0, 0, 1024, 768);
    platform::Fill_Rect(Master.hDC(), {0, 0, 1024, 768}, master_fill);
  }
};

}  // namespace vortan::testing
