// A picture of the whole desktop through the desktop portal's screenshot on the session bus
// (GNOME, which gives its own screenshot service to no other program), and the user's consent
// to it, which the portal asks once in a dialog of its own and keeps in its permission store.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform::linux_system {

class Portal_Screenshot {
 public:
  struct Call;  // the bus's side of it

  // Asks the portal for a picture without a dialog, only when the permission store holds the
  // user's consent (else the portal would ask while the saver covers the screen); null when
  // there is no bus, no consent, or no answer to the asking by `deadline_ns` (monotonic).
  static std::unique_ptr<Portal_Screenshot> Begin_With_Consent(uint64_t deadline_ns);
  // Asks the portal whether the user consents, where the user can answer its dialog: once
  // answered, the picture it takes is removed. Null when there is no bus or consent is given.
  static std::unique_ptr<Portal_Screenshot> Ask_Consent();
  ~Portal_Screenshot();
  Portal_Screenshot(const Portal_Screenshot&) = delete;
  Portal_Screenshot& operator=(const Portal_Screenshot&) = delete;

  // Waits until `deadline_ns` at most for the answer; its file is removed at once, kept open.
  // False when the portal refused, named no file of the user's, or was late (a file that
  // comes later is still removed by Poll or Await).
  bool Finish(uint64_t deadline_ns);
  // Handles what has come without waiting (a late answer's file is removed).
  void Poll();
  // Waits until `deadline_ns` at most for an answer still to come (its file is removed).
  void Await(uint64_t deadline_ns);
  bool Answered() const;
  // The picture's file, open for reading, no longer in any folder; -1 when none.
  int Picture_File() const { return picture_fd_; }
  const std::string& Refusal() const { return refusal_; }

 private:
  Portal_Screenshot();
  bool Take_Answer();

  std::unique_ptr<Call> call_;
  int picture_fd_ = -1;
  std::string refusal_;
};

}  // namespace platform::linux_system
