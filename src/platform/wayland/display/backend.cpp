// The saver on Wayland: the desktop is read (capture.cpp: the screen copy, KWin's screenshot
// service, or on GNOME the desktop portal's) before the overlay maps; the storm's blocks are
// copied in the overlay's buffers, what else is drawn is put there from the screen surface,
// and the overlay commits it at the compositor's frame callbacks (screen.cpp). Every other
// output gets a copy of the program (monitor_copies.cpp). Only the saver's roles come here;
// the dialog stays with Qt on X11.
#include "backend.h"
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/common/input_queue.h"
#include "platform/linux/system/program_copies.h"
#include "platform/linux/system/gnome_shell.h"
#include "platform/linux/system/termination.h"
#include "buffer_size.h"
#include "capture.h"
#include "connection.h"
#include "monitor_copies.h"
#include "input.h"
#include "screen.h"
#include "title_claim.h"

namespace platform::wayland_display {
namespace {

constexpr HWND First_Window_Id = 0x10000;
constexpr uint64_t Longest_Redraw_Ns = 300'000'000ull;
constexpr uint64_t Longest_Late_Answer_Ns = 3'000'000'000ull;  // a portal started by our request

class Wayland_Backend : public Backend {
 public:
  Wayland_Backend(int argc, char** argv, std::unique_ptr<Connection> connection, Output& output, bool copy,
                  std::vector<std::string> copy_arguments, int stage_picture)
      : argc_(argc), argv_(argv), connection_(std::move(connection)), output_(&output), copy_(copy),
        seats_(*connection_, [this](const Input_Event& event) { Queue(event); }),
        copies_(*connection_, Copy_Command(argc, argv, std::move(copy_arguments))) {
    copies_.on_user_end = [this] { End_Program(); };
    copies_.on_killed = [this](const std::string& output, int signal_number) { Copy_Killed(output, signal_number); };
    // A keyboard the saver did not hold yet: a seat's new one, or one a stopped copy kept.
    copies_.on_keyboard_lost = seats_.on_keyboard_added = [this] {
      if (overlay_) overlay_->Take_Keyboard();
    };
    connection_->on_output_added = [this](Output& added) {
      if (covering_others_ && &added != output_) copies_.Start(added);
    };
    connection_->on_output_changed = [this](Output& changed) {
      if (&changed == output_ && !restarting_) Own_Output_Changed();
    };
    connection_->on_output_removed = [this](Output& gone) {
      if (&gone == output_) Own_Output_Gone();
      copies_.Drop(gone);
      if (overlay_) overlay_->Take_Keyboard();
    };
    // The compositor copies the desktop and places the overlay while the program starts.
    capture_ = Output_Capture::Begin(*connection_, output, stage_picture, !copy);
    Make_Overlay();
  }

  // Runtime.
  Text Command_Line() override {
    std::string line;
    for (int i = 1; i < argc_; ++i) line += (i > 1 ? " " : "") + std::string(argv_[i]);
    return From_Utf8(line);
  }
  Text App_Path() override { return From_Utf8(linux_system::Program_Folder()); }
  int Screen_Width() override { return output_->width; }
  int Screen_Height() override { return output_->height; }
  double Twips_Per_Pixel() override { return 15; }
  double Refresh_Rate() override { return output_->refresh_mhz / 1000.0; }

  // Time: every wait reads the compositor's events, so frame callbacks commit on time.
  uint64_t Clock_Ns() override { return wayland_display::Clock_Ns(); }
  void Sleep_Until(uint64_t t) override { Wait(t, [] { return false; }); }
  void Sleep_Until_Press(uint64_t t) override { Wait(t, [this] { return input_.Press_Waiting(); }); }

  // The overlay goes up at once showing the copy itself, which then reaches the screen
  // surface while the compositor puts it on the output.
  void Capture_Desktop(Surface& screen) override {
    desktop_asked_ = true;
    Finish_Capture();
    std::unique_ptr<Output_Capture> capture = std::move(desktop_);
    if (capture) {
      std::unique_ptr<Shm_Buffer> copy = capture->Take_Showable(output_->width, output_->height);
      if (copy && overlay_ && overlay_->Map_Showing(copy)) overlay_->Read_Latest(screen);
      else capture->Copy_Into(screen);
      return;
    }
    // An output too large to share a picture of is told of when the overlay covers it.
    if (connection_->screencopy && Pool_Bytes(output_->width, output_->height) != 0)
      std::fprintf(stderr, "vortan: the compositor did not copy %s: the saver starts on black there\n",
                   output_->name.c_str());
  }

  // Windows: the full-screen form is the overlay; a form of any other size is not shown.
  HWND Create_Window(Form& form) override {
    Rect area = form.Screen_Area();
    bool full_screen = area.left == 0 && area.top == 0 && area.Width() == Screen_Width() &&
                       area.Height() == Screen_Height();
    HWND id = next_window_++;
    if (full_screen && !drawn_form_) {
      drawn_form_ = &form;
      if (!copy_) Claim_Title(To_Utf8(form.Caption()));
    }
    return id;
  }
  void Show_Window(Form& form) override {
    if (&form != drawn_form_ || (overlay_ && overlay_->Shown())) return;
    if (!overlay_) Make_Overlay();
    if (!connection_->screencopy && !copy_) {
      Finish_Capture();  // KWin's or the portal's answer tells whether the desktop could have been had
      if (!desktop_came_) Say_What_Stands_For_The_Desktop();
    }
    // Its Overview would show the saver as one window among the others, once its desktop is had.
    if (connection_->mutter && !copy_) linux_system::Leave_Gnome_Overview();
    if (!overlay_->Show(form.Target(), To_Utf8(form.Caption()))) {
      if (!overlay_->Placed())
        std::fprintf(stderr, "vortan: the compositor gave the saver no surface on %s\n", output_->name.c_str());
      Leave(1);
    }
    if (!copy_) Cover_Other_Outputs();
  }
  void Destroy_Window(Form& form) override {
    if (&form != drawn_form_) return;
    input_.Forget_Events(form);
    seats_.Set_Overlay(nullptr);
    overlay_.reset();
    if (title_) connection_->Forget(title_->Fd());
    title_.reset();
    drawn_form_ = nullptr;
  }
  void Set_Topmost(Form&) override {}  // the overlay layer is above every window already
  void Present(Form& form, const Rect& area) override {
    if (&form == drawn_form_ && overlay_ && overlay_->Showing_Source()) overlay_->Put(area);
  }
  void Present_Areas(Form& form, const std::vector<Rect>& areas) override {
    if (&form != drawn_form_ || !overlay_ || !overlay_->Showing_Source()) return;
    for (const Rect& area : areas) overlay_->Put(area);
  }
  // The storm's blocks are copied in the overlay's buffer, as an X server copies them in its
  // window: the screen surface gets them only when the program reads it.
  bool Copies_On_Screen(Form& form) override { return &form == drawn_form_ && overlay_ && overlay_->Showing_Source(); }
  void Copy_On_Screen(Form&, const Rect& from, int to_x, int to_y) override { overlay_->Copy_Within(from, to_x, to_y); }
  void Read_Screen(Surface& screen) override {
    if (overlay_) overlay_->Read_Latest(screen);
  }
  void Flush_Frame() override {
    if (overlay_) overlay_->Commit_If_Due();
    connection_->Flush();
  }
  bool Embed(Form&, HWND) override { return false; }
  void Set_Pointer_Hidden(bool hidden) override { seats_.Set_Pointer_Hidden(hidden); }

  // Input.
  void Process_Events() override {
    if (!connection_->Poll()) Connection_Lost();
    copies_.Look_For_Stopped();
    if (late_) late_->Poll_Late_Answer();
    if (linux_system::Termination_Asked()) linux_system::End_For_Termination();
    input_.Deliver_All();
  }
  void Wait_For_Events(int timeout_ms) override {
    if (!input_.Waiting())
      Wait(Clock_Ns() + uint64_t(timeout_ms) * 1'000'000ull, [this] { return input_.Waiting(); });
  }

  // The copies on other outputs never refuse to run beside the first.
  HWND Find_Window(Text_View title) override { return !copy_ && Title_Claimed(To_Utf8(title)) ? 1 : 0; }
  bool Window_Rect(HWND, Rect&) override { return false; }

  // The system: locking is the desktop's work, as on the NT platform.
  int Platform_Id() override { return 2; }
  void Screen_Saver_State(unsigned, unsigned) override {}
  bool Verify_Password(HWND, int&) override { return false; }

  [[noreturn]] void End_Program() override { Leave(0); }

 private:
  static std::vector<std::string> Copy_Command(int argc, char** argv, std::vector<std::string> switches) {
    std::vector<std::string> command = {"--backend", "wayland"};
    command.insert(command.end(), switches.begin(), switches.end());
    for (int i = 1; i < argc; ++i) command.push_back(argv[i]);
    return command;
  }
  // What the seats read goes to the form the overlay shows; without one it is no one's.
  void Queue(Input_Event event) {
    if (!drawn_form_) return;
    event.form = drawn_form_;
    input_.Queue(event);
  }
  // Every start that asks after the title is let go at once: none waits, none fills the queue.
  void Claim_Title(const std::string& title) {
    title_ = std::make_unique<Title_Claim>(title);
    if (title_->Fd() >= 0) connection_->Watch(title_->Fd(), [this] { title_->Answer(); });
  }
  template <class Done>
  void Wait(uint64_t deadline, Done done) {
    bool alive = connection_->Wait_Until(deadline, [&] { return linux_system::Termination_Asked() || done(); });
    if (!alive) Connection_Lost();
    if (linux_system::Termination_Asked()) linux_system::End_For_Termination();
  }
  void Make_Overlay() {
    overlay_ = std::make_unique<Overlay>(*connection_, *output_);
    overlay_->on_closed = [this] { Own_Output_Gone(); };
    seats_.Set_Overlay(overlay_.get());
  }
  // Waits once for the desktop's copy, keeping it when it came and why not when it did not.
  void Finish_Capture() {
    std::unique_ptr<Output_Capture> capture = std::move(capture_);
    if (!capture) return;
    if (capture->Finish()) {
      Share_Stage_Picture(*capture);
      desktop_ = std::move(capture);
      desktop_came_ = true;
    } else {
      refusal_ = capture->Refusal();
      if (capture->Answer_May_Come()) late_ = std::move(capture);
    }
  }
  // GNOME's one picture of every monitor, taken before anything covered them, gives each
  // copy its desktop too.
  void Share_Stage_Picture(const Output_Capture& capture) {
    if (copy_ || capture.Stage_Picture() < 0 || stage_picture_ >= 0) return;
    stage_picture_ = fcntl(capture.Stage_Picture(), F_DUPFD_CLOEXEC, 0);
    if (stage_picture_ >= 0) copies_.Share_Stage_Picture(stage_picture_);
  }
  // The program asks for the desktop only when its folder has no pictures.
  void Say_What_Stands_For_The_Desktop() {
    const char* instead = desktop_asked_ ? "black" : "the folder's first picture";
    if (connection_->mutter && !refusal_.empty())
      std::fprintf(stderr, "vortan: the desktop portal gave no picture of %s (%s): the saver starts on %s in "
                           "place of the desktop\n",
                   output_->name.c_str(), refusal_.c_str(), instead);
    else if (connection_->mutter)
      std::fprintf(stderr, "vortan: GNOME: the user has not let programs take screenshots through the desktop "
                           "portal (run \"vortan /c\" to be asked): the saver starts on %s in place of the desktop\n",
                   instead);
    else if (!refusal_.empty())
      std::fprintf(stderr, "vortan: KWin's screenshot service gave no picture of %s (%s): the saver starts on %s in "
                           "place of the desktop\n",
                   output_->name.c_str(), refusal_.c_str(), instead);
    else
      std::fprintf(stderr, "vortan: this compositor offers no screen copy (zwlr_screencopy_manager_v1): the saver "
                           "starts on %s in place of the desktop\n",
                   instead);
  }
  void Cover_Other_Outputs() {
    covering_others_ = true;
    for (const auto& output : connection_->Outputs())
      if (output.get() != output_ && output->described) copies_.Start(*output);
  }
  // A copy leaves quietly; the first copy starts over on the outputs there are now.
  [[noreturn]] void Own_Output_Gone() {
    if (copy_) Leave(Output_Gone_Status);
    copies_.End_All_And_Reap();
    linux_system::Start_Again();
  }
  // A new mode or rotation: the program's picture, its storm and the buffers were all made at
  // the old size, so the program starts over at the new one (a copy on its own output again,
  // the first one on every output), from the desktop as it then shows.
  [[noreturn]] void Own_Output_Changed() {
    restarting_ = true;
    // The desktop's own programs draw it again at the new size meanwhile (swaybg takes about
    // a tenth of a second at 1080p); a key pressed then ends the saver instead.
    connection_->Wait_Until(Clock_Ns() + Longest_Redraw_Ns, [this] { return input_.Press_Waiting(); });
    if (input_.Press_Waiting()) End_Program();
    if (copy_) setenv(Output_Variable, output_->name.c_str(), 1);
    copies_.End_All_And_Reap();
    // The compositor lets go of the old surface before the new start copies the output.
    seats_.Set_Overlay(nullptr);
    overlay_.reset();
    connection_->Round_Trip();
    linux_system::Start_Again();
  }
  // Its output would stay bare, and the keys pressed there lost: the saver ends as a whole, as
  // the user's key would end it.
  [[noreturn]] void Copy_Killed(const std::string& output, int signal_number) {
    std::fprintf(stderr, "vortan: the saver on %s was killed (%s): the saver ends\n", output.c_str(),
                 strsignal(signal_number));
    Leave(1);
  }
  // A portal that answers after the first frame has still written its picture into the user's
  // folder: the saver, already off the screen, waits a little for its name to remove it.
  void Remove_Late_Picture() {
    if (!late_ || !late_->Answer_May_Come()) return;
    seats_.Set_Overlay(nullptr);
    overlay_.reset();
    connection_->Flush();
    late_->Await_Late_Answer(Clock_Ns() + Longest_Late_Answer_Ns);
  }
  [[noreturn]] void Connection_Lost() {
    std::fprintf(stderr, "vortan: the connection to the Wayland compositor broke\n");
    Leave(1);
  }
  [[noreturn]] void Leave(int status) {
    copies_.End_All();
    Remove_Late_Picture();
    std::fflush(nullptr);
    _exit(status);
  }

  int argc_;
  char** argv_;
  std::unique_ptr<Connection> connection_;
  Output* output_;
  bool copy_;
  Seats seats_;
  Output_Copies copies_;
  bool covering_others_ = false;
  bool restarting_ = false;  // at a new mode, while the desktop is drawn again
  bool desktop_asked_ = false;
  bool desktop_came_ = false;
  std::string refusal_;  // KWin's or the portal's, when it gave no copy
  Form* drawn_form_ = nullptr;
  std::unique_ptr<Output_Capture> capture_;  // until the program asks for the desktop
  std::unique_ptr<Output_Capture> desktop_;  // its copy, until the program takes it
  int stage_picture_ = -1;  // open for the copies' start, for the whole run
  std::unique_ptr<Output_Capture> late_;     // a portal's request that may still answer
  std::unique_ptr<Overlay> overlay_;
  std::unique_ptr<Title_Claim> title_;
  Input_Queue input_;
  HWND next_window_ = First_Window_Id;
};

// The open file of the stage's picture the first run handed to this copy; -1 when none.
int Stage_Picture_Handed_Over(bool copy) {
  const char* named = std::getenv(Stage_Picture_Variable);
  std::string number = named ? named : "";
  unsetenv(Stage_Picture_Variable);
  if (!copy || number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6)
    return -1;
  int fd = std::atoi(number.c_str());
  if (fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) return -1;
  return fd;
}

// The output this run covers: the one a first copy named for it, else the first there is.
Output* Chosen_Output(Connection& connection, const char* named) {
  if (named) return connection.Find_Output(named);
  for (const auto& output : connection.Outputs())
    if (output->described && output->width > 0) return output.get();
  return nullptr;
}

}  // namespace

std::unique_ptr<Backend> Start(int argc, char** argv, std::vector<std::string> copy_arguments) {
  std::unique_ptr<Connection> connection = Connection::Open();
  if (!connection) return nullptr;
  const char* variable = std::getenv(Output_Variable);
  std::string named = variable ? variable : "";
  bool copy = variable != nullptr;
  unsetenv(Output_Variable);  // the copy's own children are no copies
  int stage_picture = Stage_Picture_Handed_Over(copy);
  Output* output = Chosen_Output(*connection, copy ? named.c_str() : nullptr);
  if (!output) {
    if (copy) _exit(Output_Gone_Status);  // it went before the copy came up
    std::fprintf(stderr, "vortan: the Wayland compositor shows no output to cover\n");
    return nullptr;
  }
  if (!connection->compositor || !connection->shm || (!connection->layer_shell && !connection->wm_base)) {
    std::fprintf(stderr, "vortan: this Wayland compositor offers no surface to cover an output with\n");
    return nullptr;
  }
  if (!connection->layer_shell && !copy)
    std::fprintf(stderr, "vortan: this compositor has no layer shell (zwlr_layer_shell_v1): "
                         "the saver is an ordinary full-screen window\n");
  return std::make_unique<Wayland_Backend>(argc, argv, std::move(connection), *output, copy,
                                           std::move(copy_arguments), stage_picture);
}

}  // namespace platform::wayland_display
