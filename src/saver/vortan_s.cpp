// The saver form: start-up, input, the timers of the music, and the saver's end.
#include "vortan_s.h"
#include "music/sound_02.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/random.h"
#include "platform/runtime.h"
#include "platform/surface.h"
#include "platform/system_services.h"
#include "platform/window_services.h"
#include "startup/vortan_b.h"

namespace vortan {

using namespace platform;

namespace {

constexpr int Key_Left = 37, Key_Right = 39;

// The last three characters in capitals: "song.mp3" gives "MP3". A longer extension is cut, so
// "song.flac" gives "LAC" and starts nothing.
Text Music_Ending() { return Upper_Case(Right_Chars(Sound_02.BGM_File, 3)); }

}  // namespace

Vortan_S::Vortan_S() : Form(u"Vortan_Main") {
  Set_Back_Colour(0x000000);
  Display.Set_Auto_Redraw(true);
  Master.Set_Auto_Redraw(true);
  Master.Set_Visible(false);
  // Pic_Orgn must take the size of the picture put in it, because Lay_Out_Picture reads the
  // picture's width and height from the box.
  Pic_Orgn.Set_Auto_Redraw(true);
  Pic_Orgn.Set_Auto_Size(true);
  Pic_Orgn.Set_Visible(false);
  Display.On_Mouse_Down = [this](int b, int s, float x, float y) { Display_Mouse_Down(b, s, x, y); };
  Display.On_Mouse_Move = [this](int b, int s, float x, float y) { Display_Mouse_Move(b, s, x, y); };
  Timer1.On_Timer = [this] { Timer1_Timer(); };
  Timer2.On_Timer = [this] { Timer2_Timer(); };
}

bool Vortan_S::Saver_Mode() const { return Mode_Letter(Command_Line()) == u"S"; }

// Form_Load calls this before Show, so that the copy holds the desktop and not the saver's own
// window.
void Vortan_S::Capture_Desktop_Into_Master() {
  HWND desktop = GetDesktopWindow();
  HDC screen = GetDC(desktop);
  BitBlt(Master.hDC(), 0, 0, Scr_Width, Scr_Height, screen, 0, 0, SRCCOPY);
  ReleaseDC(desktop, screen);
}

// Kind 1 plays the CD watched by Timer2; kind 2 plays a file, and only MP3 needs Timer1. If the
// ending cannot be read it stays empty and neither file branch runs.
void Vortan_S::Start_Music() {
  if (Sound_02.BGM_Kind == 1) {
    Resume_Next([] { CD_Open(); });
    Resume_Next([&] { Timer2.Set_Enabled(true); });
  } else if (Sound_02.BGM_Kind == 2) {
    Text ending;
    Resume_Next([&] { ending = Music_Ending(); });
    if (ending == u"WAV") Resume_Next([] { WAV_Start(); });
    if (ending == u"MP3") {
      Resume_Next([] { MP3_Start(); });
      Resume_Next([&] { Timer1.Set_Enabled(true); });
    }
  }
}

// Each step has its own Resume_Next, so a failure skips that step alone. The screen size comes
// first because the boxes, the first picture, the block size and the eye are all worked out from
// it.
void Vortan_S::Form_Load() {
  Screen_Metrics screen = Screen();
  Resume_Next([&] { Move_Twips(0, 0, screen.width_twips, screen.height_twips); });
  // Twips to pixels: 15360 twips at 15 to the pixel make 1024.
  Resume_Next([&] { Scr_Width = CLng(screen.width_twips / screen.twips_per_pixel_x); });
  Resume_Next([&] { Scr_Height = CLng(screen.height_twips / screen.twips_per_pixel_y); });
  Resume_Next([&] { Move_Twips(0, 0, Width_Twips(), Height_Twips()); });
  Resume_Next([&] { Display.Move(0, 0, Scr_Width, Scr_Height); });
  Resume_Next([&] { Master.Move(Master.Left(), Master.Top(), Scr_Width, Scr_Height); });
  Resume_Next([&] { Display.Set_Back_Colour(0x000000); });
  if (Vortan_B.File_Count == 0) {
    Resume_Next([&] { Capture_Desktop_Into_Master(); });
  } else {
    // Next_Picture adds 1 before it reads the order, so the first picture is entry 1.
    Pic_Index = 0;
    Resume_Next([&] { Next_Picture(); });
  }
  Resume_Next([&] { Master.Set_Picture(Master.Image()); });
  Resume_Next([&] { Display.Set_Picture(Master.Image()); });
  Resume_Next([] { Randomize(); });
  Resume_Next([&] { New_Block_Size(); });
  Resume_Next([&] { Eye_To_Start(); });
  Resume_Next([] { Randomize(); });
  Resume_Next([&] { New_Sway_Step(); });
  Start_Music();
  Vortan_B.Twirl_Rate = 200;
  // Pixels the eye rises in one pass: a speed of 250 gives 2.5.
  North_Step = float(Vortan_B.North_Speed / 100.0);
  Resume_Next([&] { Show(); });
  // The flags make the call ignore the zero position and size, so only the stacking order changes.
  Resume_Next([&] { SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE); });
  // Does not return by itself: input and timers are handled by the Do_Events calls inside it, and
  // End_Saver ends the program from there.
  Resume_Next([&] { Storm_Loop(); });
}

// A null window means every window on the screen is repainted, which clears away what the storm
// drew straight on the screen. The cancel argument is left alone.
void Vortan_S::Form_Query_Unload(int&, int) { InvalidateRect(0, nullptr, false); }

void Vortan_S::Display_Mouse_Down(int, int, float, float) { End_Saver(); }
void Vortan_S::Form_Mouse_Down(int, int, float, float) { End_Saver(); }

void Vortan_S::Display_Mouse_Move(int, int, float x, float y) {
  // Started without arguments, the program ignores mouse movement; a click or key still ends it.
  if (Command_Line().empty()) return;
  if (!First_Seen) {
    First_X = x, First_Y = y, First_Seen = true;
    return;
  }
  // Both coordinates must differ from the first ones: after (100, 100), a move to (150, 100) is
  // ignored and one to (101, 102) ends the saver.
  if (x == First_X || y == First_Y) return;
  End_Saver();
  // Reached when the password was refused; the next move then sets a new starting point.
  First_Seen = false;
}

void Vortan_S::Form_Key_Down(int16_t& key_code, int) {
  Resume_Next([&] {
    if (Sound_02.BGM_Kind == 1) {
      if (key_code == Key_Right) Resume_Next([] { CD_NextTrack(); });
      else if (key_code == Key_Left) Resume_Next([] { CD_PrevTrack(); });
      else End_Saver();
    } else {
      End_Saver();
    }
  });
}

void Vortan_S::Timer1_Timer() { MP3_Watch(); }

void Vortan_S::Timer2_Timer() {
  CD_Watch();
  // The timer switches itself off once CD_Watching is False. End_Saver takes an enabled Timer2 as
  // the sign that there is a CD to stop.
  Timer2.Set_Enabled(Sound_02.CD_Watching != False);
}

// A system without the password service has no password to ask for: the saver ends as on
// NT. Only a service that answers can refuse.
bool Vortan_S::Password_Accepted() {
  int accepted = 1;
  Resume_Next([&] { accepted = VerifyScreenSavePwd(hWnd()); });
  return accepted != 0;
}

// The password comes before anything is stopped, so a refusal returns with music and storm still
// running. The cursor is shown for the question and hidden again on refusal.
void Vortan_S::End_Saver() {
  bool saver_mode = false;
  Resume_Next([&] { saver_mode = Saver_Mode(); });
  if (saver_mode && !Is_WinNT()) {
    Resume_Next([] { Vortan_B.Cursor_Count = ShowCursor(true); });
    if (!Password_Accepted()) {
      Resume_Next([] { Vortan_B.Cursor_Count = ShowCursor(false); });
      return;
    }
  }
  if (Timer2.Enabled()) {
    Resume_Next([&] { Timer2.Set_Enabled(false); });
    Resume_Next([] { CD_Stop(); });
  }
  if (Sound_02.BGM_Kind == 2) {
    Text ending;
    Resume_Next([&] { ending = Music_Ending(); });
    if (ending == u"WAV") Resume_Next([] { WAV_Stop(); });
    if (ending == u"MP3") Resume_Next([] { MP3_Stop(); });
  }
  if (saver_mode) {
    Resume_Next([] { Saver_Stopped(True); });
    Resume_Next([] { Vortan_B.Cursor_Count = ShowCursor(true); });
  }
  Resume_Next([] { SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0); });
  Resume_Next([&] { Unload(); });
  // Outside Resume_Next and last, so the program ends even when a step above failed.
  End_Program();
}

}  // namespace vortan
