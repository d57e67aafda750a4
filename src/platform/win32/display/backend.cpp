// The Windows display backend: one native window per form shows the part of the layer's
// surface under it (screen.cpp); window messages are queued (input.cpp) and handed to the
// forms in the pumps. Dialog forms get the system's caption and frame; their controls are
// child windows (peers.cpp). The saver covers the primary monitor and starts a copy for
// each other one (monitor_copies.cpp); a copy covers its own monitor and ends with the saver.
#include "backend.h"
#include "platform/common/session.h"
#include "capture.h"
#include "dpi.h"
#include "input.h"
#include "monitor_copies.h"
#include "native_window.h"
#include "peers.h"
#include "screen.h"
#include "system_dialogs.h"
#include "platform/win32/system/services.h"
// Windows' headers after the layer's: their macros would otherwise rename its constants.
#include <windows.h>
#include <mmsystem.h>
#include <algorithm>
#include <cstdio>
#include <map>

namespace platform::win32_display {
namespace {

constexpr wchar_t Form_Class[] = L"Vortan_Form";
constexpr wchar_t Owner_Class[] = L"Vortan_Owner";
constexpr int Program_Icon = 1;  // the icon of the program's resources

const wchar_t* Wide(Text_View text, std::wstring& storage) {
  storage.assign(text.begin(), text.end());
  return storage.c_str();
}

}  // namespace

class Win32_Backend : public Backend {
 public:
  Win32_Backend() {
    instance_ = GetModuleHandleW(nullptr);
    Register_Classes();
    QueryPerformanceFrequency(&frequency_);
    arguments_ = win32_system::Arguments_Of(GetCommandLineW());
    copy_role_ = Take_Copy_Role(arguments_);
    if (copy_role_) parent_ = std::make_unique<Parent_Watch>(copy_role_->parent);
    timeBeginPeriod(1);  // Sleep keeps to the millisecond while the frames are paced
  }
  ~Win32_Backend() override { timeEndPeriod(1); }

  // Runtime.
  Text Command_Line() override { return arguments_; }
  Text App_Path() override { return win32_system::Program_Folder(); }
  // The layer's screen is the primary monitor, or a copy's own one.
  int Screen_Width() override { return copy_role_ ? copy_role_->monitor.Width() : GetSystemMetrics(SM_CXSCREEN); }
  int Screen_Height() override { return copy_role_ ? copy_role_->monitor.Height() : GetSystemMetrics(SM_CYSCREEN); }
  // The forms are laid out at 96 pixels per inch; a dialog's window shows that layout at
  // its monitor's scale, the saver covers the screen in device pixels.
  double Twips_Per_Pixel() override { return 15; }
  double Refresh_Rate() override {
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof monitor;
    POINT origin{Screen_X(), Screen_Y()};
    bool named = GetMonitorInfoW(MonitorFromPoint(origin, MONITOR_DEFAULTTOPRIMARY), &monitor);
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    return EnumDisplaySettingsW(named ? monitor.szDevice : nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency > 1
               ? mode.dmDisplayFrequency
               : 60;
  }

  // Time.
  uint64_t Clock_Ns() override {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    uint64_t ticks = uint64_t(now.QuadPart), rate = uint64_t(frequency_.QuadPart);
    return ticks / rate * 1'000'000'000ull + ticks % rate * 1'000'000'000ull / rate;
  }
  void Sleep_Until(uint64_t t) override {
    for (uint64_t now = Clock_Ns(); now < t; now = Clock_Ns()) {
      uint64_t ms = (t - now) / 1'000'000;
      ::Sleep(ms >= 2 ? DWORD(ms - 1) : 0);  // the last millisecond by yielding
    }
  }
  void Sleep_Until_Press(uint64_t t) override {
    while (!input_.Press_Waiting()) {
      Watch_Copies();
      uint64_t now = Clock_Ns();
      if (now >= t) break;
      uint64_t ms = (t - now) / 1'000'000;
      if (ms < 1) {
        Sleep_Until(t);
        break;
      }
      Wait_For_Messages(DWORD(ms));
      Dispatch_Messages();
    }
  }

  // The desktop as it is, read before the saver's window shows.
  void Capture_Desktop(Surface& screen) override { win32_display::Capture_Desktop(screen, Screen_X(), Screen_Y()); }

  // Windows.
  HWND Create_Window(Form& form) override {
    auto window = std::make_unique<Native_Window>();
    window->backend = this;
    window->form = &form;
    Rect area = form.Screen_Area();
    window->full_screen = area.left == 0 && area.top == 0 && area.Width() == Screen_Width() &&
                          area.Height() == Screen_Height();
    DWORD style = WS_POPUP | WS_CLIPCHILDREN, ex_style = WS_EX_TOOLWINDOW;
    ::HWND owner = nullptr;
    if (window->full_screen) {
      ex_style |= WS_EX_TOPMOST;
      window->screen_x = Screen_X(), window->screen_y = Screen_Y();
      // A copy never takes the activation: the saver keeps the keys and sees no other
      // program come forward.
      if (copy_role_) ex_style |= WS_EX_NOACTIVATE;
      else saver_form_ = &form;
    } else if (form.Dialog_Frame()) {
      // An owned window stays out of the task bar and keeps the normal caption.
      style |= WS_CAPTION | WS_SYSMENU;
      ex_style = WS_EX_DLGMODALFRAME;
      owner = Hidden_Owner();
      RECT place{area.left, area.top, area.right, area.bottom};
      window->scale.dpi = Fitting_Dpi(form, Dpi_At(place), Work_Area_At(place), style, ex_style);
    }
    peers_.Set_Dpi(form, window->scale.dpi);
    RECT outer = Outer_Rect(*window, style, ex_style);
    std::wstring title;
    ::HWND hwnd = CreateWindowExW(ex_style, Form_Class, Wide(form.Caption(), title), style, outer.left,
                                  outer.top, outer.right - outer.left, outer.bottom - outer.top, owner,
                                  nullptr, instance_, window.get());
    window->hwnd = hwnd;
    if (!hwnd) return 0;
    peers_.Create_Peers(form, hwnd);
    windows_[&form] = std::move(window);
    return HWND(reinterpret_cast<intptr_t>(hwnd));
  }
  void Show_Window(Form& form) override {
    Native_Window* window = Window_Of(form);
    if (!window) return;
    if (form.Embedded()) {
      Rect area = form.Screen_Area();
      ::SetWindowPos(window->hwnd, nullptr, 0, 0, area.Width(), area.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
      return;
    }
    RECT outer = Outer_Rect(*window, DWORD(GetWindowLongPtrW(window->hwnd, GWL_STYLE)),
                            DWORD(GetWindowLongPtrW(window->hwnd, GWL_EXSTYLE)));
    ::SetWindowPos(window->hwnd, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
    if (window->full_screen && copy_role_) {
      ShowWindow(window->hwnd, SW_SHOWNOACTIVATE);
      return;
    }
    if (&form == saver_form_) Cover_Other_Monitors();
    ShowWindow(window->hwnd, SW_SHOW);
    SetForegroundWindow(window->hwnd);
    SetFocus(window->hwnd);
  }
  void Destroy_Window(Form& form) override {
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    peers_.Forget(form);
    Native_Window& window = *it->second;
    window.destroying = true;
    if (IsWindow(window.hwnd)) DestroyWindow(window.hwnd);
    input_.Forget_Events(form);
    windows_.erase(it);
    if (&form == saver_form_) saver_form_ = nullptr;
  }
  void Set_Topmost(Form& form) override {
    if (Native_Window* window = Window_Of(form))
      ::SetWindowPos(window->hwnd, reinterpret_cast<::HWND>(-1) /* topmost */, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  void Present(Form& form, const Rect& area) override { Present_Areas(form, {area}); }
  void Present_Areas(Form& form, const std::vector<Rect>& areas) override {
    if (Native_Window* window = Window_Of(form)) screen_.Present(*window, areas);
  }
  bool Embed(Form& form, HWND parent) override {
    Native_Window* window = Window_Of(form);
    ::HWND host = reinterpret_cast<::HWND>(parent);
    if (!window || !parent || !IsWindow(host)) return false;
    LONG_PTR style = GetWindowLongPtrW(window->hwnd, GWL_STYLE);
    SetWindowLongPtrW(window->hwnd, GWL_STYLE, (style & ~LONG_PTR(WS_POPUP)) | WS_CHILD);
    if (!::SetParent(window->hwnd, host)) return false;
    window->host = host;
    SetTimer(window->hwnd, Host_Watch_Timer, 250, nullptr);
    return true;
  }
  // The system's display counter follows the layer's: one step each time it crosses zero.
  void Set_Pointer_Hidden(bool hidden) override { ::ShowCursor(hidden ? FALSE : TRUE); }

  // Input.
  void Process_Events() override {
    Watch_Copies();
    Dispatch_Messages();
    input_.Deliver_All();
    peers_.Refresh_Labels();
  }
  void Wait_For_Events(int timeout_ms) override {
    if (!input_.Waiting()) Wait_For_Messages(DWORD(std::max(timeout_ms, 0)));
  }

  // The controls' child windows, the system's dialogs, the pointer.
  Control_Peers& Peers() override { return peers_; }
  System_Dialogs& Dialogs() override { return dialogs_; }
  bool Cursor_Position(int& x, int& y) override {
    POINT at;
    if (!::GetCursorPos(&at)) return false;
    x = at.x, y = at.y;
    return true;
  }

  // A copy runs beside the saver that started it.
  HWND Find_Window(Text_View title) override {
    if (copy_role_) return 0;
    std::wstring wide;
    return HWND(reinterpret_cast<intptr_t>(FindWindowW(nullptr, Wide(title, wide))));
  }
  bool Window_Rect(HWND window, Rect& rect) override {
    RECT r;
    if (!::GetWindowRect(reinterpret_cast<::HWND>(window), &r)) return false;
    rect = {int(r.left), int(r.top), int(r.right), int(r.bottom)};
    return true;
  }

  // The system.
  int Platform_Id() override { return win32_system::System_Platform_Id(); }
  // The system's states and the password are the saver's, not its copies'.
  void Screen_Saver_State(unsigned action, unsigned param) override {
    if (!copy_role_) win32_system::Set_Screen_Saver_State(action, param);
  }
  bool Verify_Password(HWND window, int& accepted) override {
    if (copy_role_) return false;
    return win32_system::Verify_Screen_Saver_Password(reinterpret_cast<void*>(window), accepted);
  }
  bool Change_Password(const char* registry_key, HWND window, int& result) override {
    return win32_system::Change_Screen_Saver_Password(registry_key, reinterpret_cast<void*>(window), result);
  }

  [[noreturn]] void End_Program() override {
    copies_.End_All();
    std::fflush(nullptr);
    ExitProcess(0);
  }

  // The window procedure's side.
  LRESULT Handle(Native_Window& window, UINT message, WPARAM wparam, LPARAM lparam);
  // A scroll bar's thumb is dragged in the system's own message loop, where the program's
  // pump does not run: the track reaches the form's handler, and its drawing the screen, at once.
  void Deliver_Inside_Drag() {
    input_.Deliver_Changes();
    peers_.Refresh_Labels();
    for (Form* form : Current_Session().loaded_forms) form->Paint_Pending();
    Present_Screen_Areas();
  }

 private:
  void Register_Classes() {
    WNDCLASSEXW form_class{};
    form_class.cbSize = sizeof form_class;
    form_class.lpfnWndProc = Window_Procedure;
    form_class.hInstance = instance_;
    form_class.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(Program_Icon));
    form_class.hIconSm = form_class.hIcon;
    form_class.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    form_class.lpszClassName = Form_Class;
    RegisterClassExW(&form_class);
    WNDCLASSEXW owner_class = form_class;
    owner_class.lpfnWndProc = DefWindowProcW;
    owner_class.lpszClassName = Owner_Class;
    RegisterClassExW(&owner_class);
  }
  ::HWND Hidden_Owner() {
    if (!owner_)
      owner_ = CreateWindowExW(0, Owner_Class, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_, nullptr);
    return owner_;
  }
  int Screen_X() const { return copy_role_ ? copy_role_->monitor.left : 0; }
  int Screen_Y() const { return copy_role_ ? copy_role_->monitor.top : 0; }
  // Once per run, before the saver's own window shows: the other monitors are still as the
  // user left them when their copies read them.
  void Cover_Other_Monitors() {
    if (copies_started_) return;
    copies_started_ = true;
    Rect primary{0, 0, Screen_Width(), Screen_Height()};
    copies_.Start(Other_Monitors(Monitor_Areas(), primary), arguments_);
  }
  // Input on any monitor ends the whole saver: a copy that ended is input to the saver,
  // which ends in its own way (asking the password where the system has one); a copy
  // whose saver has gone ends at once.
  void Watch_Copies() {
    if (parent_ && parent_->Ended()) End_Program();
    if (saver_form_ && !copy_ended_ && copies_.Any_Ended()) {
      copy_ended_ = true;
      Queue_Ending_Input(*saver_form_);
    }
  }
  void Queue_Ending_Input(Form& form) { input_.Queue({&form, Input_Event::Mouse_Down, Left_Button, 0, 0, 0}); }
  // The window's outer rectangle: a dialog's client area lies where the layer placed it.
  // Scaled, it grows round the same centre and keeps its caption on the monitor's work area.
  static RECT Outer_Rect(const Native_Window& window, DWORD style, DWORD ex_style) {
    const Form& form = *window.form;
    Rect area = form.Screen_Area();
    if (form.Embedded()) return {0, 0, area.Width(), area.Height()};
    if (!form.Dialog_Frame())
      return {area.left + window.screen_x, area.top + window.screen_y, area.right + window.screen_x,
              area.bottom + window.screen_y};
    Rect client{area.left + form.Client_Left(), area.top + form.Client_Top(),
                area.left + form.Client_Left() + form.Client_Width(),
                area.top + form.Client_Top() + form.Client_Height()};
    const Display_Scale& scale = window.scale;
    RECT outer{client.left, client.top, client.right, client.bottom};
    if (scale.dpi != 96) {
      int width = scale.To_Device(client.Width()), height = scale.To_Device(client.Height());
      int left = client.left + client.Width() / 2 - width / 2, top = client.top + client.Height() / 2 - height / 2;
      outer = {left, top, left + width, top + height};
    }
    Adjust_Window_Rect(outer, style & ~DWORD(WS_CHILD), ex_style, scale.dpi);
    if (scale.dpi != 96) Keep_On_Work_Area(outer);
    return outer;
  }
  static RECT Work_Area_At(const RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor)) return {0, 0, 1 << 15, 1 << 15};
    return monitor.rcWork;
  }
  // The largest scale up to the monitor's own at which the whole dialog, its frame and
  // caption with it, fits the monitor's work area; never below one to one.
  static int Fitting_Dpi(const Form& form, int dpi, const RECT& work, DWORD style, DWORD ex_style) {
    for (; dpi > 96; --dpi) {
      Display_Scale scale{dpi};
      RECT outer{0, 0, scale.To_Device(form.Client_Width()), scale.To_Device(form.Client_Height())};
      Adjust_Window_Rect(outer, style & ~DWORD(WS_CHILD), ex_style, dpi);
      if (outer.right - outer.left <= work.right - work.left && outer.bottom - outer.top <= work.bottom - work.top) break;
    }
    return dpi;
  }
  static void Keep_On_Work_Area(RECT& outer) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& work = monitor.rcWork;
    int dx = std::max<LONG>(std::min<LONG>(0, work.right - outer.right), work.left - outer.left);
    int dy = std::max<LONG>(std::min<LONG>(0, work.bottom - outer.bottom), work.top - outer.top);
    OffsetRect(&outer, dx, dy);
  }
  // Moved to a monitor of another scale: a dialog follows it as far as the monitor's work
  // area holds it whole, to the system's suggested place or else round its present centre;
  // the saver keeps its device pixels.
  void Follow_Dpi(Native_Window& window, int dpi, const RECT* suggested) {
    Form& form = *window.form;
    if (!form.Dialog_Frame() || window.full_screen || dpi <= 0) return;
    RECT now{};
    GetWindowRect(window.hwnd, &now);
    DWORD style = DWORD(GetWindowLongPtrW(window.hwnd, GWL_STYLE)), ex_style = DWORD(GetWindowLongPtrW(window.hwnd, GWL_EXSTYLE));
    int fitting = Fitting_Dpi(form, dpi, Work_Area_At(suggested ? *suggested : now), style, ex_style);
    window.scale.dpi = fitting;
    peers_.Set_Dpi(form, fitting);
    RECT outer = suggested && fitting == dpi ? *suggested : Rescaled_In_Place(window, suggested);
    ::SetWindowPos(window.hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window.hwnd, nullptr, FALSE);
  }
  // The frame kept as the window has it now, round the centre of `around` where given.
  static RECT Rescaled_In_Place(const Native_Window& window, const RECT* around = nullptr) {
    RECT outer{}, client{};
    GetWindowRect(window.hwnd, &outer);
    GetClientRect(window.hwnd, &client);
    MapWindowPoints(window.hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    int width = window.scale.To_Device(window.form->Client_Width());
    int height = window.scale.To_Device(window.form->Client_Height());
    int left = (client.left + client.right) / 2 - width / 2, top = (client.top + client.bottom) / 2 - height / 2;
    RECT rescaled{left - (client.left - outer.left), top - (client.top - outer.top),
                  left + width + (outer.right - client.right), top + height + (outer.bottom - client.bottom)};
    if (around)
      OffsetRect(&rescaled, (around->left + around->right - rescaled.left - rescaled.right) / 2,
                 (around->top + around->bottom - rescaled.top - rescaled.bottom) / 2);
    Keep_On_Work_Area(rescaled);
    return rescaled;
  }
  static LRESULT CALLBACK Window_Procedure(::HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  Native_Window* Window_Of_Saver() { return saver_form_ ? Window_Of(*saver_form_) : nullptr; }
  Native_Window* Window_Of(Form& form) {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
  }
  void* Owner_Window(Form* owner) {
    Native_Window* window = owner ? Window_Of(*owner) : nullptr;
    return window ? window->hwnd : nullptr;
  }

  HINSTANCE instance_ = nullptr;
  LARGE_INTEGER frequency_{};
  ::HWND owner_ = nullptr;
  std::map<Form*, std::unique_ptr<Native_Window>> windows_;
  // The run's arguments, without a copy's role; the role, and the saver a copy watches.
  Text arguments_;
  std::optional<Copy_Role> copy_role_;
  std::unique_ptr<Parent_Watch> parent_;
  // The saver's full-screen form and the copies it started over the other monitors.
  Form* saver_form_ = nullptr;
  Monitor_Copies copies_;
  bool copies_started_ = false, copy_ended_ = false;
  // What arrives is seen at the next pump, which follows at once.
  Input_Queue input_;
  Win32_Screen screen_;
  Win32_Peers peers_{input_};
  Win32_System_Dialogs dialogs_{[this](Form* owner) { return Owner_Window(owner); }};
};

LRESULT CALLBACK Win32_Backend::Window_Procedure(::HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Native_Window*>(create->lpCreateParams)->hwnd = hwnd;
  }
  auto* window = reinterpret_cast<Native_Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  return window->backend->Handle(*window, message, wparam, lparam);
}

LRESULT Win32_Backend::Handle(Native_Window& window, UINT message, WPARAM wparam, LPARAM lparam) {
  ::HWND hwnd = window.hwnd;
  intptr_t result = 0;
  if (peers_.Handle_Message(hwnd, message, wparam, lparam, result)) {
    if (message == WM_HSCROLL && LOWORD(wparam) == SB_THUMBTRACK) Deliver_Inside_Drag();
    return result;
  }
  if (std::optional<LRESULT> answer = Queue_Input(input_, window, message, wparam, lparam)) return *answer;
  switch (message) {
    case WM_ERASEBKGND: return 1;  // every pixel comes from the surface
    case WM_PAINT: screen_.Paint(window); return 0;
    case WM_ACTIVATEAPP:
      // Another program came forward: the saver ends, as the system's own savers do.
      if (!wparam && &window == Window_Of_Saver()) Queue_Ending_Input(*window.form);
      break;
    case WM_DPICHANGED:
      Follow_Dpi(window, LOWORD(wparam), reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

std::unique_ptr<Backend> Start() { return std::make_unique<Win32_Backend>(); }

bool Runs_As_Monitor_Copy() {
  Text arguments = win32_system::Arguments_Of(GetCommandLineW());
  return Take_Copy_Role(arguments).has_value();
}

}  // namespace platform::win32_display
