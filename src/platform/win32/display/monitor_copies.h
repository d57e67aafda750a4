// The monitors as the system lists them, and the copies of the program that give each
// monitor but the primary one its own storm: started by the saver, ended with it.
#pragma once
#include <optional>
#include <vector>
#include "platform/surface.h"
#include "platform/text.h"

namespace platform::win32_display {

// What a copy learns from the front of its command line: the monitor it covers, in the
// system's screen coordinates, and the process that started it.
struct Copy_Role {
  Rect monitor;
  unsigned long parent = 0;
};

// The role taken off the front of `arguments` (which keep what follows it), or nothing
// when the arguments do not start with a whole, sound role.
std::optional<Copy_Role> Take_Copy_Role(Text& arguments);
// A copy's arguments: its role, then the arguments the saver itself was given.
Text Copy_Arguments(const Copy_Role& role, Text_View arguments);

// Every monitor of the desktop, the primary one first.
std::vector<Rect> Monitor_Areas();
// The monitors a copy should cover besides the `taken` one: none inside it or inside one
// already chosen (a mirrored monitor), none empty, at most Most_Copies.
std::vector<Rect> Other_Monitors(const std::vector<Rect>& monitors, const Rect& taken);
constexpr size_t Most_Copies = 8;

// The copies one saver started. Each is a whole process with its own storm and no music;
// input on its monitor ends it, and the saver that sees it gone ends too.
class Monitor_Copies {
 public:
  Monitor_Copies() = default;
  Monitor_Copies(const Monitor_Copies&) = delete;
  Monitor_Copies& operator=(const Monitor_Copies&) = delete;
  ~Monitor_Copies();

  void Start(const std::vector<Rect>& monitors, Text_View arguments);
  bool Any_Ended() const;
  void End_All();

 private:
  std::vector<void*> processes_;
};

// A copy's watch on the saver that started it: true once that process has ended (or could
// not be found, so it already had).
class Parent_Watch {
 public:
  explicit Parent_Watch(unsigned long parent);
  Parent_Watch(const Parent_Watch&) = delete;
  Parent_Watch& operator=(const Parent_Watch&) = delete;
  ~Parent_Watch();
  bool Ended() const;

 private:
  void* process_ = nullptr;
};

}  // namespace platform::win32_display
