// The receiving side of a picture decoder's pipe and its waiting policy.
#include "picture_wire.h"
#include <algorithm>
#include <chrono>
#include "platform/port/backend.h"
#include "platform/pump.h"
#include "picture_checks.h"
#include "session.h"

namespace platform::picture_wire {
namespace {

using Clock = std::chrono::steady_clock;

// A decode that takes a while must not hold up the program: once it has lasted Quiet_Wait,
// pending messages are pumped whenever the pipe stays quiet for a slice, as the program's
// own long work pumps, so timers tick and a key or click can end the saver meanwhile (the
// decoder dies with the program). A quick decode, and rows that keep coming, are never
// interrupted. How long the decode has lasted is read on the layer's clock, which paces all
// the program's work; the ceiling on the wait is in real time.
constexpr uint64_t Quiet_Wait_Ns = 30'000'000;
constexpr int Pump_Slice_Ms = 10;

class Transfer {
 public:
  Transfer(Source& source, int wait_seconds)
      : source_(source),
        started_ns_(Current_Backend().Clock_Ns()),
        deadline_(Clock::now() + std::chrono::seconds(wait_seconds)) {}

  // Exactly `size` bytes, unless the deadline passes or the writer goes away first.
  bool Read_All(void* data, size_t size) {
    auto* p = static_cast<char*>(data);
    while (size > 0) {
      long long got = Next(p, size);
      if (got == Source::Nothing_Yet) continue;
      if (got <= 0) return false;
      p += got, size -= size_t(got);
    }
    return true;
  }

  // The writer has closed the pipe with nothing more in it.
  bool Read_End() {
    char extra;
    long long got;
    do got = Next(&extra, 1);
    while (got == Source::Nothing_Yet);
    return got == 0;
  }

 private:
  long long Next(void* data, size_t size) {
    if (!Wait_Readable()) return Source::Failed;
    return source_.Read(data, size);
  }

  // False when time is up.
  bool Wait_Readable() {
    for (;;) {
      Clock::time_point now = Clock::now();
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - now).count();
      if (left <= 0) return false;
      if (source_.Wait(int(std::min<long long>(left, Pump_Slice_Ms)))) return true;
      if (Lasted_Ns() >= Quiet_Wait_Ns && !Current_Session().loaded_forms.empty()) Do_Events();
    }
  }

  uint64_t Lasted_Ns() const {
    uint64_t now = Current_Backend().Clock_Ns();
    return now > started_ns_ ? now - started_ns_ : 0;
  }

  Source& source_;
  uint64_t started_ns_;
  Clock::time_point deadline_;
};

}  // namespace

Picture Receive(Source& source, int wait_seconds) {
  Transfer transfer(source, wait_seconds);
  Header header{};
  if (!transfer.Read_All(&header, sizeof header) || header.magic != Header_Magic ||
      !picture_checks::Fits_Limits(header.width, header.height))
    return nullptr;
  auto surface = std::make_shared<Surface>(int(header.width), int(header.height));
  if (!transfer.Read_All(surface->Data(), size_t(header.width) * header.height * sizeof(Pixel)) ||
      !transfer.Read_End())
    return nullptr;
  return surface;
}

}  // namespace platform::picture_wire
