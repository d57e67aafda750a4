// The Linux display backend: one Qt widget per form shows the part of the layer's surface
// under it (windows.cpp); input is queued by the windows (input.cpp) and handed to the forms
// in the pumps. Dialog forms get a frame (frame.cpp); their text and value controls are Qt
// widgets (peers.cpp). The full-screen saver is drawn by the X server (screen.cpp) in a bare
// Qt window that only takes input, or, in hack mode, in another program's window.
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>
#include <unistd.h>
#include "backend.h"
#include "platform/linux/system/music_lock.h"
#include "platform/linux/system/program_copies.h"
#include "platform/linux/system/termination.h"
#include "desktop.h"
#include "capture.h"
#include "display_check.h"
#include "monitor_copies.h"
#include "screen.h"
#include "session_environment.h"
#include "fonts.h"
#include "peers.h"
#include "system_dialogs.h"
#include "platform/linux/system/gnome_shell.h"
#include "platform/linux/system/portal_screenshot.h"
#include "windows.h"
#include "platform/common/input_queue.h"

namespace platform::x11_display {
namespace {

class Qt_Backend : public Backend {
 public:
  Qt_Backend(int argc, char** argv, const Start_Options& options)
      : argc_(argc), argv_(argv), hack_mode_(options.hack_mode), saver_role_(options.saver) {
    {
      Startup_Runtime_Folder runtime_folder;
      application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Watch_For_Termination();
    wait_timer_ = std::make_unique<QTimer>();
    wait_timer_->setTimerType(Qt::PreciseTimer);
    wait_timer_->setSingleShot(true);
    Install_Font_Substitutes();
    std::string problem;
    if (hack_mode_) {
      target_ = options.window ? options.window : desktop_.Root();
      problem = screen_.Watch(target_);
      if (problem.empty()) See_Target();
    } else {
      if (!screen_.Usable(&problem)) Fail(problem);
      monitor_ = drawn_size_ = desktop_.Primary_Monitor();
    }
    if (problem.empty() && Saver_Role() && Too_Large(monitor_)) problem = Too_Large_Problem();
    if (!problem.empty()) Fail(problem);
    // The saver on GNOME sees the desktop only with the consent the portal asks for once, in a
    // dialog the saver would cover: the settings dialog asks it, where the user can answer it
    // (not the host's preview pane, nor the password change).
    if (options.settings && linux_system::On_Gnome_Wayland()) consent_question_ = linux_system::Portal_Screenshot::Ask_Consent();
  }

  // Runtime.
  Text Command_Line() override {
    if (hack_mode_) return u"/s";  // inside a daemon's window the saver is what runs
    std::string line;
    for (int i = 1; i < argc_; ++i) {
      if (i > 1) line += ' ';
      line += argv_[i];
    }
    return From_Utf8(line);
  }
  Text App_Path() override { return From_Utf8(linux_system::Program_Folder()); }
  QScreen* Primary() { return QGuiApplication::primaryScreen(); }
  // Device pixels of the primary monitor, or of the window hack mode draws in, for the
  // saver; the other roles lay out their windows in Qt's pixels, which follow the scale factor.
  int Screen_Width() override {
    if (!monitor_.Empty() && Saver_Role()) return monitor_.Width();
    return Primary() ? Primary()->geometry().width() : 1024;
  }
  int Screen_Height() override {
    if (!monitor_.Empty() && Saver_Role()) return monitor_.Height();
    return Primary() ? Primary()->geometry().height() : 768;
  }
  // The saver runs in hack mode, and for the saver's command lines: the entry read the role.
  bool Saver_Role() const { return saver_role_; }
  double Twips_Per_Pixel() override {
    double dpi = Primary() ? Primary()->logicalDotsPerInch() : 96;
    return 1440.0 / (dpi > 0 ? dpi : 96);
  }
  double Refresh_Rate() override { return Primary() ? Primary()->refreshRate() : 60; }

  // Time.
  uint64_t Clock_Ns() override {
    return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch()).count());
  }
  void Sleep_Until(uint64_t t) override {
    uint64_t now = Clock_Ns();
    if (t > now) std::this_thread::sleep_for(std::chrono::nanoseconds(t - now));
  }
  void Sleep_Until_Press(uint64_t t) override {
    // Qt reads X events on its own thread; waiting in an event loop lets a press cut the wait.
    sleeping_for_press_ = true;
    while (!input_.Press_Waiting()) {
      uint64_t now = Clock_Ns();
      if (now >= t) break;
      if (t - now < 1000000) {
        Sleep_Until(t);
        break;
      }
      // Whole milliseconds, rounded up: one wake-up per wait, not a last sleep for the
      // rest; the frames' deadlines lie on a fixed schedule, so none drifts later.
      Wait_In_Loop(int((t - now + 999999) / 1000000));
    }
    sleeping_for_press_ = false;
  }

  void Capture_Desktop(Surface& screen) override {
    if (hack_mode_) {
      // The daemon has blanked the screen already: its image loader knows the desktop.
      // The loader draws the window from its top-left corner: of use when that is the part seen.
      bool corner_seen = seen_x_ == 0 && seen_y_ == 0;
      if (!corner_seen || !Load_Desktop_Picture(desktop_, screen_, target_, screen))
        screen_.Read(target_, seen_x_, seen_y_, screen);
      return;
    }
    if (!monitor_.Empty() && screen_.Read(desktop_.Root(), monitor_.left, monitor_.top, screen)) return;
    Capture_Root(desktop_, screen);
  }
  Pixel* Screen_Memory(int width, int height) override { return screen_.Shared_Memory(width, height); }
  void Read_Screen(Surface& screen) override {
    if (hack_mode_) screen_.Read(target_, seen_x_, seen_y_, screen);
    else screen_.Read(desktop_.Root(), monitor_.left, monitor_.top, screen);
  }

  // Windows.
  HWND Create_Window(Form& form) override {
    Rect area = form.Screen_Area();
    bool full_screen = area.left == 0 && area.top == 0 && area.Width() == Screen_Width() &&
                       area.Height() == Screen_Height();
    if (full_screen && !drawn_form_ && (hack_mode_ || screen_.Usable())) return Create_Drawn_Window(form);
    auto window = std::make_unique<Form_Window>(input_, peers_, form);
    // The flags must be set before the native window exists: changing them makes a new one.
    if (full_screen)
      window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                             Qt::X11BypassWindowManagerHint);
    else if (form.Dialog_Frame()) {
      Check_Japanese_Font();
      // The frame is drawn by the form's window itself, so the window measures what the
      // program asked for with or without a window manager; a tool window stays out of the
      // task bar.
      window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    }
    window->setProperty("vortan_full_screen", full_screen);
    window->setWindowTitle(QString::fromStdString(To_Utf8(form.Caption())));
    if (const Picture& icon = form.Icon()) {
      QImage image(reinterpret_cast<const uchar*>(icon->Data()), icon->Width(), icon->Height(),
                   icon->Width() * 4, QImage::Format_RGB32);
      window->setWindowIcon(QIcon(QPixmap::fromImage(image.copy())));
    }
    HWND id = HWND(window->winId());
    peers_.Create_Peers(form, *window);
    windows_[&form] = std::move(window);
    return id;
  }
  // The dialogs' captions are Japanese: the first dialog says when no font can show them.
  void Check_Japanese_Font() {
    if (japanese_font_checked_) return;
    japanese_font_checked_ = true;
    Tell_If_No_Japanese_Font();
  }
  Form_Window* Window_Of(Form& form) {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
  }
  void Show_Window(Form& form) override {
    if (&form == drawn_form_) {
      Show_Drawn_Window();
      return;
    }
    Form_Window* window = Window_Of(form);
    if (!window) return;
    Rect area = form.Screen_Area();
    if (form.Embedded()) {
      window->setGeometry(0, 0, area.Width(), area.Height());
      window->show();
      return;
    }
    bool full_screen = window->property("vortan_full_screen").toBool();
    if (full_screen) monitor_covers::Cover_Other_Monitors(area);
    // Without a window manager a full-screen request does nothing: place it ourselves.
    window->setGeometry(area.left, area.top, area.Width(), area.Height());
    window->show();
    window->raise();
    window->activateWindow();
    if (full_screen) Grab(*window);
  }
  void Destroy_Window(Form& form) override {
    if (&form == drawn_form_) {
      // In hack mode the window is the daemon's: it stays as it is.
      if (saver_window_) saver_window_->destroy();
      saver_window_.reset();
      drawn_form_ = nullptr;
      return;
    }
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    peers_.Forget(form);
    it->second->hide();
    it->second->deleteLater();
    deletes_posted_ = true;
    it->second.release();
    windows_.erase(it);
    embedded_parents_.erase(&form);
  }
  void Set_Topmost(Form& form) override {
    if (&form == drawn_form_ && saver_window_) saver_window_->raise();
    if (Form_Window* window = Window_Of(form)) window->raise();
  }
  void Present(Form& form, const Rect& area) override {
    if (&form == drawn_form_) {
      screen_.Put(drawn_window_, form.Target(), area, area.left + seen_x_, area.top + seen_y_);
      return;
    }
    Form_Window* window = Window_Of(form);
    if (!window || !window->isVisible()) return;
    Rect origin = form.Screen_Area();
    window->repaint(area.left - (form.Embedded() ? 0 : origin.left),
                    area.top - (form.Embedded() ? 0 : origin.top), area.Width(), area.Height());
  }
  void Present_Areas(Form& form, const std::vector<Rect>& areas) override {
    if (&form == drawn_form_) {
      for (const Rect& area : areas)
        screen_.Put(drawn_window_, form.Target(), area, area.left + seen_x_, area.top + seen_y_);
      return;
    }
    Form_Window* window = Window_Of(form);
    if (!window || !window->isVisible()) return;
    Rect origin = form.Screen_Area();
    int dx = form.Embedded() ? 0 : origin.left, dy = form.Embedded() ? 0 : origin.top;
    QRegion region;
    for (const Rect& area : areas) region += QRect(area.left - dx, area.top - dy, area.Width(), area.Height());
    window->repaint(region);
  }
  bool Copies_On_Screen(Form& form) override { return &form == drawn_form_; }
  void Copy_On_Screen(Form&, const Rect& from, int to_x, int to_y) override {
    Rect moved = {from.left + seen_x_, from.top + seen_y_, from.right + seen_x_, from.bottom + seen_y_};
    screen_.Copy(drawn_window_, moved, to_x + seen_x_, to_y + seen_y_);
  }
  void Flush_Frame() override { screen_.Flush(); }
  void Wait_Frame_Read() override { screen_.Wait_Read(); }
  bool Embed(Form& form, HWND parent) override {
    Form_Window* window = Window_Of(form);
    if (!window || !desktop_.Window_Exists((unsigned long)parent)) return false;
    QWindow* host = QWindow::fromWinId(WId(parent));
    if (!host) return false;
    window->windowHandle()->setParent(host);
    embedded_parents_[&form] = (unsigned long)parent;
    return true;
  }
  void Set_Pointer_Hidden(bool hidden) override {
    if (hack_mode_) return;  // the pointer is the daemon's
    if (hidden) QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else QGuiApplication::restoreOverrideCursor();
  }

  // Input.
  void Process_Events() override {
    // A wait that has just ended took every event there was: a frame's pump then costs no
    // second turn of Qt's loop.
    if (Clock_Ns() - waited_ns_ > 200'000) QCoreApplication::processEvents(QEventLoop::AllEvents);
    Delete_Closed_Windows();
    Retry_Grabs();
    Watch_Hosts();
    Watch_Drawn_Window();
    input_.Deliver_All();
  }
  void Wait_For_Events(int timeout_ms) override {
    if (!input_.Waiting()) Wait_In_Loop(timeout_ms);
  }

  // The controls' widgets, the system's dialogs, the pointer.
  Control_Peers& Peers() override { return peers_; }
  System_Dialogs& Dialogs() override { return dialogs_; }
  bool Cursor_Position(int& x, int& y) override {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    QPoint at = QCursor::pos();
    x = at.x(), y = at.y();
    return true;
  }

  // A daemon runs one copy per monitor: in hack mode no copy refuses to run beside another.
  HWND Find_Window(Text_View title) override {
    return hack_mode_ ? 0 : HWND(desktop_.Find_Viewable(To_Utf8(title)));
  }
  bool Window_Rect(HWND window, Rect& rect) override { return desktop_.Window_Rect((unsigned long)window, rect); }

  // The system. Locking the screen is the desktop's work here, as on the NT platform.
  int Platform_Id() override { return 2; }
  void Screen_Saver_State(unsigned, unsigned) override {}
  bool Verify_Password(HWND, int&) override { return false; }

  [[noreturn]] void End_Program() override {
    monitor_covers::End_Copies();
    linux_system::music_lock::Let_Go();
    Await_Consent_Answer();
    std::fflush(nullptr);
    _exit(0);
  }

 private:
  // The portal's question outlives our windows: once answered "Allow", the portal writes a
  // picture into the home folder, which we remove. It gives up on its own after about 25 s.
  void Await_Consent_Answer() {
    if (!consent_question_ || consent_question_->Answered()) return;
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
    QApplication::processEvents();
    consent_question_->Await(Clock_Ns() + Longest_Consent_Wait_Ns);
  }

  HWND Create_Drawn_Window(Form& form) {
    drawn_form_ = &form;
    drawn_window_ = target_;  // hack mode: watched from the start
    if (hack_mode_) return HWND(drawn_window_);
    saver_window_ = std::make_unique<Saver_Window>(input_, form);
    saver_window_->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                            Qt::X11BypassWindowManagerHint);
    saver_window_->setTitle(QString::fromStdString(To_Utf8(form.Caption())));
    saver_window_->create();
    drawn_window_ = (unsigned long)saver_window_->winId();
    std::string problem = screen_.Watch(drawn_window_);
    if (!problem.empty()) Fail(problem);
    return HWND(drawn_window_);
  }
  void Show_Drawn_Window() {
    if (!saver_window_) return;
    monitor_covers::Cover_Other_Monitors(monitor_);
    // Qt places windows in its own pixels; the saver covers the monitor in device pixels.
    double ratio = saver_window_->devicePixelRatio() > 0 ? saver_window_->devicePixelRatio() : 1;
    saver_window_->setGeometry(int(monitor_.left / ratio), int(monitor_.top / ratio),
                               int(std::ceil(monitor_.Width() / ratio)), int(std::ceil(monitor_.Height() / ratio)));
    saver_window_->show();
    saver_window_->raise();
    saver_window_->requestActivate();
    // The grabs take once the window is viewable: the pumps try again until they do, and
    // its expose brings the first frame, so nothing waits for the map here.
    pending_saver_grab_ = true;
    Retry_Grabs();
  }
  // An exposed window is repainted; a resized daemon window starts the
  // program over at the new size; a window that went away ends it.
  void Watch_Drawn_Window() {
    if (!drawn_form_) return;
    X11_Screen::Events events = screen_.Take_Events(drawn_size_.Width(), drawn_size_.Height());
    if (events.gone && hack_mode_) {
      char problem[64];
      std::snprintf(problem, sizeof problem, "the window 0x%lx is gone", target_);
      Fail(problem);  // as a hack whose window is taken away dies of its X errors
    }
    if (events.resized && hack_mode_) Start_Over();
    if (events.exposed) drawn_form_->Invalidate_All();  // a repaint, as the runtime makes one
  }
  [[noreturn]] void Start_Over() { linux_system::Start_Again(); }
  // Hack mode draws in the part of the window inside its screen: a window far larger than
  // the screen costs no more than the screen.
  void See_Target() {
    int width = 0, height = 0;
    desktop_.Window_Size(target_, width, height);
    drawn_size_ = monitor_ = {0, 0, width, height};
    Rect placed;
    int root_width = 0, root_height = 0;
    if (!desktop_.Window_Rect(target_, placed) || !desktop_.Window_Size(desktop_.Root(), root_width, root_height))
      return;  // on another screen than the default one: the whole window
    Rect seen = Intersect(placed, {0, 0, root_width, root_height});
    if (seen.Empty()) return;  // nothing of it shows: the whole window, as good as any part
    seen_x_ = seen.left - placed.left, seen_y_ = seen.top - placed.top;
    monitor_ = {0, 0, seen.Width(), seen.Height()};
  }
  // The saver holds a few pictures of what it covers: past this it would hold gigabytes.
  static bool Too_Large(const Rect& area) {
    return area.Width() > Largest_Side || area.Height() > Largest_Side ||
           int64_t(area.Width()) * area.Height() > Largest_Area;
  }
  std::string Too_Large_Problem() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the area to draw, %dx%d pixels, is larger than Vortan can hold (%d on a side, %lld pixels in all)",
                  monitor_.Width(), monitor_.Height(), Largest_Side, static_cast<long long>(Largest_Area));
    return text;
  }
  // A caught termination signal ends the program from the event loop, wherever it pumps.
  void Watch_For_Termination() {
    int wakeup = linux_system::Termination_Wakeup();
    if (wakeup < 0) return;
    termination_ = std::make_unique<QSocketNotifier>(wakeup, QSocketNotifier::Read);
    QObject::connect(termination_.get(), &QSocketNotifier::activated, [] { linux_system::End_For_Termination(); });
  }
  [[noreturn]] static void Fail(const std::string& problem) {
    linux_system::music_lock::Let_Go();
    std::fprintf(stderr, "vortan: %s\n", problem.c_str());
    std::fflush(nullptr);
    _exit(1);
  }
  // One timer for every wait and no event loop of its own: a frame's wait is then a single
  // poll that the timer or an event ends, with nothing made, registered or woken per frame.
  void Wait_In_Loop(int ms) {
    bool outer = waiting_, outer_woken = woken_;
    waiting_ = true, woken_ = false;
    wait_timer_->start(ms);
    while (!woken_ && wait_timer_->isActive()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    wait_timer_->stop();
    waiting_ = outer, woken_ = outer_woken || woken_;
    waited_ns_ = Clock_Ns();
  }
  // Without an event loop of ours running, windows closed with deleteLater wait for this.
  void Delete_Closed_Windows() {
    if (!deletes_posted_) return;
    deletes_posted_ = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // With no window manager nothing gives the saver the keyboard: take keyboard and pointer.
  void Grab(Form_Window& window) {
    for (int i = 0; i < 50 && !window.windowHandle()->isExposed(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pending_grab_ = &window;
    Retry_Grabs();
  }
  void Retry_Grabs() {
    if (pending_saver_grab_ && saver_window_) {
      bool keyboard = saver_window_->setKeyboardGrabEnabled(true);
      bool mouse = saver_window_->setMouseGrabEnabled(true);
      pending_saver_grab_ = !(keyboard && mouse);
    }
    if (!pending_grab_) return;
    QWindow* handle = pending_grab_->windowHandle();
    bool keyboard = handle->setKeyboardGrabEnabled(true);
    bool mouse = handle->setMouseGrabEnabled(true);
    if (keyboard && mouse) pending_grab_ = nullptr;
  }
  void Watch_Hosts() {
    uint64_t now = Clock_Ns();
    if (embedded_parents_.empty() || now < next_host_check_) return;
    next_host_check_ = now + 250'000'000ull;
    std::vector<Form*> orphans;
    for (auto& [form, parent] : embedded_parents_)
      if (!desktop_.Window_Exists(parent)) orphans.push_back(form);
    for (Form* form : orphans) {
      embedded_parents_.erase(form);
      form->Unload();  // the host closed its pane
    }
  }

  int argc_;
  char** argv_;
  bool hack_mode_ = false;
  bool saver_role_ = false;
  static constexpr uint64_t Longest_Consent_Wait_Ns = 30'000'000'000ull;
  std::unique_ptr<linux_system::Portal_Screenshot> consent_question_;  // GNOME's screenshot consent, being asked
  static constexpr int Largest_Side = 16384;
  static constexpr int64_t Largest_Area = int64_t(1) << 25;  // an 8K monitor's 7680x4320 fits
  unsigned long target_ = 0;  // hack mode: the window we draw in
  Rect monitor_;              // what the saver covers, in root pixels
  Rect drawn_size_;           // the whole of the window the saver draws in
  int seen_x_ = 0, seen_y_ = 0;  // hack mode: where in the window the part inside its screen starts
  std::unique_ptr<QApplication> application_;
  bool japanese_font_checked_ = false;
  X11_Desktop desktop_;
  X11_Screen screen_{desktop_.Native()};
  Form* drawn_form_ = nullptr;  // the full-screen form the X server draws
  unsigned long drawn_window_ = 0;
  std::unique_ptr<Saver_Window> saver_window_;
  bool pending_saver_grab_ = false;
  std::map<Form*, std::unique_ptr<Form_Window>> windows_;
  std::map<Form*, unsigned long> embedded_parents_;
  std::unique_ptr<QTimer> wait_timer_;
  std::unique_ptr<QSocketNotifier> termination_;  // a caught signal, acted on by the event loop
  bool waiting_ = false, woken_ = false;
  bool deletes_posted_ = false;
  uint64_t waited_ns_ = 0;  // when a wait last took Qt's events
  bool sleeping_for_press_ = false;
  Form_Window* pending_grab_ = nullptr;
  uint64_t next_host_check_ = 0;
  // Moves come in floods and end nothing by themselves: only a press cuts a sleep short.
  Input_Queue input_{[this](bool press) {
    if ((press || !sleeping_for_press_) && waiting_) woken_ = true;
  }};
  Qt_Peers peers_{input_};
  Qt_System_Dialogs dialogs_{[this](Form* owner) -> QWidget* { return owner ? Window_Of(*owner) : nullptr; }};
};

}  // namespace

std::unique_ptr<Backend> Start(int argc, char** argv, const Start_Options& options) {
  Require_Display();
  Catch_Toolkit_Fatal_Messages();
  Prepare_Session_Environment();
  return std::make_unique<Qt_Backend>(argc, argv, options);
}

}  // namespace platform::x11_display
