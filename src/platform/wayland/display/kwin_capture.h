// The desktop of one output read through KWin's screenshot service on the session bus, for
// KDE Plasma, which offers no wlroots screen copy: KWin grants it to the programs an installed
// .desktop file names by their path.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::wayland_display {

class Kwin_Capture {
 public:
  // Asks for the output's picture; null when no session bus is there to ask (none is started),
  // it cannot be reached by `deadline_ns`, or the output has no name.
  static std::unique_ptr<Kwin_Capture> Begin(const std::string& output_name, uint64_t deadline_ns);
  ~Kwin_Capture();
  Kwin_Capture(const Kwin_Capture&) = delete;
  Kwin_Capture& operator=(const Kwin_Capture&) = delete;

  // Waits until `deadline_ns` at most for the answer and every row of it; false when KWin
  // refused, sent something we do not read, or was too late.
  bool Finish(uint64_t deadline_ns);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The rows as XRGB8888, top row first, into `bytes` of `stride` bytes a row.
  void Rows_Into(uint8_t* bytes, int stride) const;
  // Why there is no picture, for the one line that says so: empty when no screenshot service
  // answered at all (no KWin, or one older than the service).
  const std::string& Refusal() const { return refusal_; }

  struct Call;  // the bus's side of it

 private:
  Kwin_Capture() = default;
  bool Take_Description();
  bool Read_Rows(uint64_t deadline_ns);
  bool Refuse(std::string why);

  std::unique_ptr<Call> call_;
  int width_ = 0, height_ = 0, stride_ = 0;
  uint32_t format_ = 0;
  std::vector<uint8_t> rows_;
  std::string refusal_;
};

}  // namespace platform::wayland_display
