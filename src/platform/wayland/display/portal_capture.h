// The desktop of one output on GNOME, which offers no screen copy: the portal's picture of the
// whole stage, cut to the output's place in it. Only with the user's consent already given.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "platform/linux/system/portal_screenshot.h"
#include "platform/surface.h"

namespace platform::wayland_display {

class Portal_Capture {
 public:
  // Asks for the stage's picture for the area `width` x `height` at `x`, `y` of it; null when
  // there is no session bus, no consent, or no portal reached by `deadline_ns`.
  static std::unique_ptr<Portal_Capture> Begin(int x, int y, int width, int height, uint64_t deadline_ns);
  // The area of a picture of the stage another run of the program had, open on `fd` (taken).
  static std::unique_ptr<Portal_Capture> From_Stage_Picture(int fd, int x, int y, int width, int height);
  ~Portal_Capture();
  Portal_Capture(const Portal_Capture&) = delete;
  Portal_Capture& operator=(const Portal_Capture&) = delete;

  // Waits until `deadline_ns` at most; false when no picture came, or it does not hold the area.
  bool Finish(uint64_t deadline_ns);
  // A late answer's file is still removed when it comes.
  void Poll() {
    if (screenshot_) screenshot_->Poll();
  }
  void Await(uint64_t deadline_ns) {
    if (screenshot_) screenshot_->Await(deadline_ns);
  }
  bool Answered() const { return !screenshot_ || screenshot_->Answered(); }
  // The stage's picture once Finish has it, for the program's copies on the other outputs; -1 when none.
  int Stage_Picture() const { return screenshot_ ? screenshot_->Picture_File() : -1; }
  // The area's rows as XRGB8888, top row first, into `bytes` of `stride` bytes a row.
  void Rows_Into(uint8_t* bytes, int stride) const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Refusal() const { return refusal_; }

 private:
  Portal_Capture() = default;

  bool Decode_Area(int fd);

  std::unique_ptr<linux_system::Portal_Screenshot> screenshot_;  // none for a picture handed over
  int handed_over_ = -1;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  std::vector<Pixel> rows_;
  std::string refusal_;
};

}  // namespace platform::wayland_display
