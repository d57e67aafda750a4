// The desktop as an output shows it, read before the saver's own surface covers it: with the
// wlroots screen copy, else through KWin's screenshot service, or on GNOME the desktop
// portal's. The copy is asked for at the start and made while the program starts; a screen
// copy comes as the output's buffer holds it (turned with the output, maybe bottom row
// first), KWin's and the portal's as the output shows it.
#pragma once
#include <memory>
#include "platform/surface.h"
#include "buffers.h"
#include "connection.h"
#include "kwin_capture.h"
#include "orientation.h"
#include "portal_capture.h"

struct zwlr_screencopy_frame_v1;

namespace platform::wayland_display {

class Output_Capture {
 public:
  // Null when neither the compositor nor KWin's service nor the portal (with consent) can be asked.
  // `stage_picture`: the stage's picture the first run of the program had (GNOME), or -1; only
  // the first run asks the portal (GNOME Shell takes one screenshot at a time for it).
  static std::unique_ptr<Output_Capture> Begin(Connection& connection, Output& output, int stage_picture = -1,
                                               bool first_run = true);
  ~Output_Capture();
  Output_Capture(const Output_Capture&) = delete;
  Output_Capture& operator=(const Output_Capture&) = delete;

  // Waits for the copy; false when the compositor refused it.
  bool Finish();
  // Why KWin or the portal gave no copy, for the line that says so; empty when it was not
  // asked or is absent.
  std::string Refusal() const { return kwin_ ? kwin_->Refusal() : portal_ ? portal_->Refusal() : ""; }
  // A portal's answer that comes after Finish gave up: its file is removed.
  bool Answer_May_Come() const { return portal_ && !portal_->Answered(); }
  void Poll_Late_Answer() {
    if (portal_) portal_->Poll();
  }
  int Stage_Picture() const { return portal_ ? portal_->Stage_Picture() : -1; }
  void Await_Late_Answer(uint64_t deadline_ns) {
    if (portal_) portal_->Await(deadline_ns);
  }
  // The copy as the output shows it into the top-left of `into`.
  void Copy_Into(Surface& into) const;
  // The copy as a buffer to show: XRGB8888 rows of `width` x `height`, top row first, as the
  // output shows them (the copy's own buffer when it is that already); null when the copy,
  // as shown, is not of that size.
  std::unique_ptr<Shm_Buffer> Take_Showable(int width, int height);

  // The compositor's listeners.
  void Offered(uint32_t format, int width, int height, int stride);
  void Described();
  void Flags(uint32_t flags);
  void Ready() { ready_ = true; }
  void Failed() { failed_ = true; }

 private:
  explicit Output_Capture(Connection& connection) : connection_(connection) {}
  template <class Service>
  bool Finish_From(Service& service, uint64_t wait_ns);
  Buffer_Layout Layout() const;

  Connection& connection_;
  zwlr_screencopy_frame_v1* frame_ = nullptr;
  uint32_t format_ = 0;
  int width_ = 0, height_ = 0, stride_ = 0;
  int turn_ = Turn_Normal;  // the output's transform when the copy was asked for
  bool offered_ = false;  // a buffer in a format we read was described
  bool described_ = false, ready_ = false, failed_ = false, y_invert_ = false;
  std::unique_ptr<Shm_Buffer> buffer_;
  std::unique_ptr<Kwin_Capture> kwin_;  // KDE Plasma's way, without the screen copy
  std::unique_ptr<Portal_Capture> portal_;  // GNOME's
};

}  // namespace platform::wayland_display
