// The saver form Vortan_S: the full-screen window, its start-up and end, the storm loop,
// the whirl step and the picture stage.
#pragma once
#include <cstdint>
#include "platform/forms.h"
#include "platform/pump.h"

namespace vortan {

// One step's move of the whirl.
struct Twirl_Move_Record {
  double Src_X = 0, Src_Y = 0, Dst_X = 0, Dst_Y = 0, Radius = 0;
};

class Vortan_S : public platform::Form {
 public:
  Vortan_S();

  // Events.
  void Form_Load() override;
  void Form_Query_Unload(int& cancel, int unload_mode) override;
  void Form_Key_Down(int16_t& key_code, int shift) override;
  void Form_Mouse_Down(int button, int shift, float x, float y) override;
  void Display_Mouse_Down(int button, int shift, float x, float y);
  void Display_Mouse_Move(int button, int shift, float x, float y);
  void Timer1_Timer();
  void Timer2_Timer();

  void End_Saver();
  void Storm_Loop();    // whirl.cpp
  void Render_Twirl();  // whirl.cpp
  void Next_Picture();  // picture_stage.cpp
  void Render_Sweep();  // picture_stage.cpp

  // The storm's start at the bottom edge: block size, eye, sway step.
  void New_Block_Size();
  void Eye_To_Start();
  void New_Sway_Step();
  // One pass: 100 steps on the screen, the eye rises and sways. Answers whether the storm is over.
  bool Storm_Pass();
  void Storm_End();

  platform::Picture_Box Display{*this, 0xC0C0C0};
  platform::Picture_Box Master{*this, 0xC0C0C0};
  platform::Picture_Box Pic_Orgn{*this, 0xC0C0C0};
  platform::Timer Timer1{1000};
  platform::Timer Timer2{200};

  // Form-level state.
  int32_t Scr_Width = 0, Scr_Height = 0;
  int16_t Pic_Index = 0;
  int32_t Block_Width = 0, Block_Height = 0;
  int16_t Eye_X = 0, Eye_Y = 0;
  float Eye_Y_Exact = 0;
  float North_Step = 0;
  int16_t Sway_Step = 0;
  Twirl_Move_Record Twirl_Move;
  // Kept by the MouseMove handler of Display between calls.
  float First_X = 0, First_Y = 0;
  bool First_Seen = false;

 private:
  bool Saver_Mode() const;
  bool Password_Accepted();
  void Start_Music();
  void Capture_Desktop_Into_Master();
  void Lay_Out_Picture();  // picture_stage.cpp
  void Wrap_Order();       // picture_stage.cpp
};

}  // namespace vortan
