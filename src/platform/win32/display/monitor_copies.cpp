// The monitors from EnumDisplayMonitors, and the copies of the program over the monitors
// past the primary one. One process per monitor keeps the program's one form and one
// thread: each copy runs the whole saver over its own monitor, without music.
#include "monitor_copies.h"
#include "platform/win32/system/paths.h"
#include "platform/win32/system/wide_text.h"
#include <windows.h>
#include <algorithm>
#include <climits>

namespace platform::win32_display {
namespace {

// Gives further monitors a process of their own and ties the lifetimes of these processes
// together. The starting process lists the monitors, leaves out covered and repeated ones, and
// launches its own program once for each that remains, with a role written by Copy_Arguments; the
// new process reads that role back with Take_Copy_Role. The starter polls its copies through
// Monitor_Copies, while a copy polls the starter through Parent_Watch. Writer and reader of the
// role share one switch and one number order, so they must change together.
constexpr char16_t Role_Switch[] = u"/monitor-copy:";
// Holds edges to 1048576 either way, so a width or height taken from them stays well inside an
// int.
constexpr long long Largest_Coordinate = 1 << 20;

// A whole number of the role at `at`, up to its separator; false unless sound.
bool Read_Number(Text_View text, size_t& at, long long& value) {
  bool negative = at < text.size() && text[at] == u'-';
  if (negative) ++at;
  size_t first = at;
  value = 0;
  // Ten digits at most keep the value far inside a long long; an eleventh fails the check below
  // rather than being cut off.
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9' && at - first < 10)
    value = value * 10 + (text[at++] - u'0');
  if (at == first || (at < text.size() && text[at] >= u'0' && text[at] <= u'9')) return false;
  if (negative) value = -value;
  return true;
}

// Touching edges count, so equal rectangles lie inside each other; that is how a mirrored monitor
// is caught.
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

BOOL CALLBACK Add_Monitor(HMONITOR monitor, ::HDC, LPRECT, LPARAM list) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // TRUE carries the enumeration on, so a monitor that cannot be read is merely left out.
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  auto& areas = *reinterpret_cast<std::vector<Rect>*>(list);
  Rect area{int(info.rcMonitor.left), int(info.rcMonitor.top), int(info.rcMonitor.right), int(info.rcMonitor.bottom)};
  if (info.dwFlags & MONITORINFOF_PRIMARY) areas.insert(areas.begin(), area);
  else areas.push_back(area);
  return TRUE;
}

void* Start_Copy(const std::wstring& program, const Text& arguments) {
  // A writable string of its own, since CreateProcessW may change the command line it is given;
  // the quotes keep a path with spaces in one piece.
  std::wstring line = L"\"" + program + L"\" " + win32_system::Wide(arguments);
  STARTUPINFOW start{};
  start.cb = sizeof start;
  PROCESS_INFORMATION process{};
  // No handle of ours goes with it: a copy holds no pipe or file of the saver's open.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process))
    return nullptr;
  // The process handle alone is kept, and the caller must close it.
  CloseHandle(process.hThread);
  return process.hProcess;
}

}  // namespace

// The arguments change only once the whole role has passed. "/monitor-copy:1920,0,3840,1080,4312
// /s" gives the monitor from 1920,0 to 3840,1080 and the parent 4312, and leaves "/s".
std::optional<Copy_Role> Take_Copy_Role(Text& arguments) {
  Text_View text = arguments;
  Text_View name = Role_Switch;
  if (text.size() < name.size() || text.substr(0, name.size()) != name) return std::nullopt;
  size_t at = name.size();
  long long numbers[5];
  for (int i = 0; i < 5; ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != u',')) return std::nullopt;
    if (!Read_Number(text, at, numbers[i])) return std::nullopt;
    // The fifth number is a process id and may exceed the coordinate limit; its own bounds follow
    // the loop.
    if (numbers[i] < -Largest_Coordinate || (i < 4 && numbers[i] > Largest_Coordinate)) return std::nullopt;
  }
  if (at < text.size() && text[at] != u' ') return std::nullopt;
  Copy_Role role{{int(numbers[0]), int(numbers[1]), int(numbers[2]), int(numbers[3])}, 0};
  if (role.monitor.Empty() || numbers[4] <= 0 || numbers[4] > LONG_MAX) return std::nullopt;
  role.parent = static_cast<unsigned long>(numbers[4]);
  while (at < text.size() && text[at] == u' ') ++at;
  // The view looks into this same string, so the erase has to come after its last use.
  arguments.erase(0, at);
  return role;
}

Text Copy_Arguments(const Copy_Role& role, Text_View arguments) {
  std::string numbers = std::to_string(role.monitor.left) + "," + std::to_string(role.monitor.top) + "," +
                        std::to_string(role.monitor.right) + "," + std::to_string(role.monitor.bottom) + "," +
                        std::to_string(role.parent);
  Text line = Role_Switch;
  line.append(numbers.begin(), numbers.end());
  if (!arguments.empty()) line.append(u" ").append(arguments);
  return line;
}

std::vector<Rect> Monitor_Areas() {
  std::vector<Rect> areas;
  EnumDisplayMonitors(nullptr, nullptr, Add_Monitor, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

std::vector<Rect> Other_Monitors(const std::vector<Rect>& monitors, const Rect& taken) {
  std::vector<Rect> others;
  for (const Rect& area : monitors) {
    // With 0,0 to 1920,1080 taken, a second entry of that area is dropped and 1920,0 to 3840,1080
    // is kept.
    if (area.Empty() || Inside(area, taken) || others.size() == Most_Copies) continue;
    if (std::none_of(others.begin(), others.end(), [&](const Rect& other) { return Inside(area, other); }))
      others.push_back(area);
  }
  return others;
}

// Closing a handle does not end its process; End_All does that, and needs the handles still open.
Monitor_Copies::~Monitor_Copies() {
  for (void* process : processes_) CloseHandle(process);
}

// A copy that fails to start leaves no handle, so Any_Ended never reports it.
void Monitor_Copies::Start(const std::vector<Rect>& monitors, Text_View arguments) {
  std::wstring program = win32_system::Program_Path();
  if (program.empty()) return;
  for (const Rect& monitor : monitors)
    if (void* process = Start_Copy(program, Copy_Arguments({monitor, GetCurrentProcessId()}, arguments)))
      processes_.push_back(process);
}

// A zero timeout makes this a poll that does not block. With no copies it is false.
bool Monitor_Copies::Any_Ended() const {
  return std::any_of(processes_.begin(), processes_.end(),
                     [](void* process) { return WaitForSingleObject(process, 0) != WAIT_TIMEOUT; });
}

// TerminateProcess returns before the process is gone. All are told first and waited for
// afterwards, so they wind down side by side, with at most a second's wait for each.
void Monitor_Copies::End_All() {
  for (void* process : processes_) TerminateProcess(process, 0);
  // Their windows are gone from the screen once the processes are.
  for (void* process : processes_) WaitForSingleObject(process, 1000);
}

// SYNCHRONIZE is the one right a wait needs. While the handle is open the system cannot give the
// id to another process.
Parent_Watch::Parent_Watch(unsigned long parent) : process_(OpenProcess(SYNCHRONIZE, FALSE, parent)) {}

Parent_Watch::~Parent_Watch() {
  if (process_) CloseHandle(process_);
}

bool Parent_Watch::Ended() const { return !process_ || WaitForSingleObject(process_, 0) != WAIT_TIMEOUT; }

}  // namespace platform::win32_display
