// The buffers one surface flips between. Drawing goes straight into one the compositor does
// not hold, brought up to date first from what it missed since it last had the latest picture:
// the block moves are done again in it when that is all there was (measured cheaper than a copy
// from another buffer), else the tiles drawn are copied from the latest buffer. No Wayland
// type here: any buffer of pixels will do.
#pragma once
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#include "platform/common/row_moves.h"
#include "platform/surface.h"
#include "tile_mask.h"

namespace platform::wayland_display {

// A block copied within a picture (both blocks inside it).
struct Block_Move {
  Rect from;
  int to_x, to_y;
};

// Buffer: Width(), Height(), Stride(), Bytes() (rows of Pixel) and a `busy` flag that the
// ring sets when it hands the buffer over and the compositor's release clears.
template <class Buffer>
class Buffer_Ring {
 public:
  // A compositor that holds the last buffer until the next commit (pixman) needs two; a
  // third covers a release that comes a little after the commit. No more are made.
  static constexpr size_t Most = 3;
  using Maker = std::function<std::unique_ptr<Buffer>()>;

  explicit Buffer_Ring(Maker make) : make_(std::move(make)) {}

  // The buffer drawing goes into until it is handed over, holding the latest picture (the
  // first one made holds nothing yet: the first drawing covers it all). Null when the
  // compositor holds every buffer there is and no other may be made: when `patient`, none
  // past the second (a release is on its way), else none past the Most.
  Buffer* Drawing(bool patient = false) {
    if (drawing_ < 0) Choose(patient);
    return drawing_ < 0 ? nullptr : slots_[size_t(drawing_)].buffer.get();
  }
  // A buffer that already holds a picture becomes the first one, to be handed over next.
  void Adopt(std::unique_ptr<Buffer> buffer) {
    int slot = Add_Slot(std::move(buffer));
    if (slot >= 0) Choose_Slot(slot, false);
  }
  // As Drawing, for a caller that draws every pixel: nothing is brought up to date.
  Buffer* Drawing_To_Overwrite() {
    if (drawing_ < 0) Choose(false, false);
    return drawing_ < 0 ? nullptr : slots_[size_t(drawing_)].buffer.get();
  }
  // The latest buffer, held or not, when the compositor keeps every one.
  Buffer* Drawing_Even_Held() {
    if (!Drawing() && latest_ >= 0) drawing_ = latest_;
    return drawing_ < 0 ? nullptr : slots_[size_t(drawing_)].buffer.get();
  }
  bool Can_Draw() const { return drawing_ >= 0 || Free_Slot() >= 0 || slots_.size() < Most; }
  // An area of the drawing buffer was drawn: every other buffer misses it.
  void Drawn(const Rect& area) {
    for (size_t i = 0; i < slots_.size(); ++i)
      if (int(i) != drawing_) slots_[i].Missed(area);
  }
  // Copies a block within the drawing buffer.
  void Move(const Block_Move& move) {
    Move_In(*slots_[size_t(drawing_)].buffer, move);
    for (size_t i = 0; i < slots_.size(); ++i)
      if (int(i) != drawing_) slots_[i].Missed_Move(move, Area_Of(*slots_[i].buffer));
  }
  // The drawing buffer, now the compositor's; the next drawing starts in another one. Null
  // when nothing was drawn.
  Buffer* Hand_Over() {
    if (drawing_ < 0) return nullptr;
    Buffer* buffer = slots_[size_t(drawing_)].buffer.get();
    buffer->busy = true;
    drawing_ = -1;
    return buffer;
  }
  // Everything drawn so far; null before anything was.
  const Buffer* Latest() const { return latest_ < 0 ? nullptr : slots_[size_t(latest_)].buffer.get(); }
  size_t Size() const { return slots_.size(); }

 private:
  struct Slot {
    std::unique_ptr<Buffer> buffer;
    Tile_Mask missed;          // what it lacks of the latest picture
    std::vector<Block_Move> moves;  // ... when it is only these moves, in order
    bool replayable = false;
    long long moved_area = 0;
    uint64_t latest_at = 0;  // the count of choices when it last had the latest picture

    void Missed(const Rect& area) {
      missed.Mark(area);
      Forget_Moves();
    }
    // Past a whole picture's worth a copy of the missed tiles is surely no dearer.
    void Missed_Move(const Block_Move& move, long long whole) {
      missed.Mark({move.to_x, move.to_y, move.to_x + move.from.Width(), move.to_y + move.from.Height()});
      if (!replayable) return;
      moves.push_back(move);
      moved_area += (long long)move.from.Width() * move.from.Height();
      if (moved_area > whole) Forget_Moves();
    }
    void Forget_Moves() {
      replayable = false;
      moves.clear();
      moved_area = 0;
    }
    void Up_To_Date() {
      missed.Clear();
      moves.clear();
      moved_area = 0;
      replayable = true;
    }
  };

  static long long Area_Of(const Buffer& buffer) { return (long long)buffer.Width() * buffer.Height(); }
  static Pixel* Row(const Buffer& buffer, int y) {
    return reinterpret_cast<Pixel*>(buffer.Bytes() + size_t(y) * size_t(buffer.Stride()));
  }
  static void Move_In(Buffer& buffer, const Block_Move& move) {
    size_t stride = size_t(buffer.Stride());
    Move_Rows(Row(buffer, move.to_y) + move.to_x, stride, Row(buffer, move.from.top) + move.from.left, stride,
              move.from.Width(), move.from.Height());
  }

  // The free buffer that had the latest picture last: it has the least to catch up on.
  int Free_Slot() const {
    int best = -1;
    for (size_t i = 0; i < slots_.size(); ++i)
      if (!slots_[i].buffer->busy && (best < 0 || slots_[i].latest_at > slots_[size_t(best)].latest_at)) best = int(i);
    return best;
  }
  void Choose(bool patient, bool catch_up = true) {
    int chosen = Free_Slot();
    if (chosen < 0 && slots_.size() < (patient ? 2 : Most)) chosen = Add_Slot(make_());
    if (chosen >= 0) Choose_Slot(chosen, catch_up);
  }
  void Choose_Slot(int chosen, bool catch_up) {
    Slot& slot = slots_[size_t(chosen)];
    if (catch_up && latest_ >= 0 && chosen != latest_) {
      if (slot.replayable) {
        for (const Block_Move& move : slot.moves) Move_In(*slot.buffer, move);
      } else {
        Copy_Missed(*slots_[size_t(latest_)].buffer, slot);
      }
    }
    slot.Up_To_Date();
    slot.latest_at = ++choices_;
    drawing_ = latest_ = chosen;
  }
  int Add_Slot(std::unique_ptr<Buffer> buffer) {
    if (!buffer) return -1;
    Slot slot;
    slot.buffer = std::move(buffer);
    slot.missed.Resize(slot.buffer->Width(), slot.buffer->Height());
    slot.missed.Mark_All();
    slots_.push_back(std::move(slot));
    return int(slots_.size() - 1);
  }
  static void Copy_Missed(const Buffer& from, Slot& to) {
    Buffer& into = *to.buffer;
    to.missed.For_Each_Run([&](const Rect& run) {
      size_t bytes = size_t(run.Width()) * sizeof(Pixel);
      for (int y = run.top; y < run.bottom; ++y) std::memcpy(Row(into, y) + run.left, Row(from, y) + run.left, bytes);
    });
  }

  Maker make_;
  std::vector<Slot> slots_;
  int drawing_ = -1, latest_ = -1;
  uint64_t choices_ = 0;
};

}  // namespace platform::wayland_display
