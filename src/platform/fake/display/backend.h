// The recording backend of the unit tests: fixed screen and clock, scripted answers and
// input, every service call written to a log in order.
// Implements the port's table in backend.cpp, and is its own Control_Peers and
// System_Dialogs (system_dialogs.cpp). Left at the port's default: Refresh_Rate,
// Sleep_Until_Press, Present_Areas (one frame for their bounding box), the copies on screen,
// Read_Screen, Screen_Memory, Flush_Frame, Wait_Frame_Read, Change_Password.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "platform/common/input_queue.h"
#include "platform/port/backend.h"

namespace platform::fake {

// Thrown where the real backend would stop the process; no handler of the program catches it.
struct Program_Ended {};

struct Scripted_Input {
  Input_Event::Kind kind;  // a key or the mouse
  int code_or_button = 0, shift = 0, x = 0, y = 0;
  long long at_pump = 0;  // delivered by the first Process_Events at or after this count
  // When set, at_pump counts from the first pump after this call was logged for the
  // after_count-th time: a script that follows the program's progress, not its pump count.
  std::string after_call = {};
  long long after_count = 0;
};

// It is its own controls' peers and system dialogs: the tests read one object.
class Fake_Backend : public Backend, public Control_Peers, public System_Dialogs {
 public:
  Fake_Backend();

  // Script.
  Text command_line;
  Text app_path = u"/opt/vortan";
  int screen_width = 1024, screen_height = 768;
  double twips_per_pixel = 15;
  int platform_id = 2;  // 0: GetVersionExA fails
  std::vector<int> password_answers;  // consumed in order; negative or none left: cannot be called
  std::set<Text> open_titles;         // windows of other programs, by title
  std::map<HWND, Rect> foreign_rects;
  std::vector<Scripted_Input> input;
  Surface desktop;                    // what the desktop capture reads
  bool record_blits = true;
  bool recording = true;  // off: no call is written down at all (benchmarks)

  void Key_At(long long pump, int code) { input.push_back({Input_Event::Key_Down, code, 0, 0, 0, pump}); }
  void Key_After(const std::string& call, long long count, long long pumps_later, int code) {
    input.push_back({Input_Event::Key_Down, code, 0, 0, 0, pumps_later, call, count});
  }
  void Click_At(long long pump, int button = Left_Button) {
    input.push_back({Input_Event::Mouse_Down, button, 0, 10, 10, pump});
  }
  void Move_At(long long pump, int x, int y) {
    input.push_back({Input_Event::Mouse_Move, 0, 0, x, y, pump});
  }

  // Dialog script (system_dialogs.cpp): answers of the system's dialogs, consumed in order;
  // none left means cancelled.
  std::vector<Text> folder_answers, open_file_answers;
  bool cursor_known = true;
  int cursor_x = 300, cursor_y = 200;
  bool address_opens = true;
  std::vector<Text> message_boxes, opened_addresses;
  std::vector<File_Filter> last_file_filters;
  int screen_pointer = Pointer_Default;
  std::vector<std::pair<Rect, Rect>> animations;

  // What happened.
  std::vector<std::string> log;
  long long pumps = 0, frames = 0;
  bool pointer_hidden = false;
  uint64_t clock_ns = 1'000'000'000ull;
  std::vector<std::string> Calls_Starting(const std::string& prefix) const;

  // Backend.
  Text Command_Line() override { return command_line; }
  Text App_Path() override { return app_path; }
  int Screen_Width() override { return screen_width; }
  int Screen_Height() override { return screen_height; }
  double Twips_Per_Pixel() override { return twips_per_pixel; }
  uint64_t Clock_Ns() override { return clock_ns; }
  void Sleep_Until(uint64_t t) override { clock_ns = std::max(clock_ns, t); }
  void Capture_Desktop(Surface& screen) override;
  HWND Create_Window(Form& form) override;
  void Show_Window(Form& form) override;
  void Destroy_Window(Form& form) override;
  void Set_Topmost(Form& form) override;
  void Present(Form& form, const Rect& area) override;
  bool Embed(Form& form, HWND parent) override;
  void Set_Pointer_Hidden(bool hidden) override { pointer_hidden = hidden; }
  void Process_Events() override;
  void Wait_For_Events(int timeout_ms) override;
  HWND Find_Window(Text_View title) override;
  bool Window_Rect(HWND window, Rect& rect) override;
  int Platform_Id() override { return platform_id; }
  void Screen_Saver_State(unsigned, unsigned) override {}
  bool Verify_Password(HWND window, int& accepted) override;
  [[noreturn]] void End_Program() override { throw Program_Ended{}; }
  bool Recording() const override { return recording; }
  Control_Peers& Peers() override { return *this; }
  System_Dialogs& Dialogs() override { return *this; }
  bool Measure_Text(const Font& font, Text_View text, int& width, int& height) override;
  bool Cursor_Position(int& x, int& y) override;
  void Set_Screen_Pointer(int pointer) override { screen_pointer = pointer; }
  void Animate_Caption(const Rect& from, const Rect& to) override { animations.emplace_back(from, to); }
  int Message_Box(Form* owner, Text_View prompt, Text_View title, int buttons) override;
  bool Browse_For_Folder(Form* owner, Text_View title, Text& path) override;
  bool Open_File_Name(Form* owner, Text_View title, const std::vector<File_Filter>& filters,
                      Text& path) override;
  bool Open_Address(Text_View address) override;
  void Record(std::string call) override;

 private:
  void Start_Waiting_Input();
  HWND next_window_ = 0x1000;
  size_t log_seen_ = 0;
  size_t next_password_ = 0;
};

// A deterministic desktop picture for captures: bands and a grid, so moves are visible.
Surface Test_Desktop(int width, int height);

}  // namespace platform::fake
