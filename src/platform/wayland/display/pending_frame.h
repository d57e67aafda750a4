// What was drawn on a surface since its last commit, waiting for the next one: the block
// moves not yet done in a buffer, and the one box the compositor is told to redraw. Both stay
// bounded however long the compositor withholds its frame callbacks (as it may from a surface
// it does not show). No Wayland type here.
#pragma once
#include <vector>
#include "buffer_ring.h"

namespace platform::wayland_display {

class Pending_Frame {
 public:
  // Many frames' worth of the storm's blocks (a few hundred a frame at 4K); more are done in
  // a buffer at once instead of waiting for a commit that may not come.
  static constexpr size_t Most_Moves = 4096;

  void Damage(const Rect& area) { box_ = Union(box_, area); }
  // Keeps `move` for later; true when so many are kept that the caller does them now.
  bool Keep(const Block_Move& move) {
    moves_.push_back(move);
    Damage({move.to_x, move.to_y, move.to_x + move.from.Width(), move.to_y + move.from.Height()});
    return moves_.size() >= Most_Moves;
  }
  // The moves kept, done in the ring's drawing buffer, in order.
  template <class Buffer>
  void Do_Moves(Buffer_Ring<Buffer>& ring) {
    for (const Block_Move& move : moves_) ring.Move(move);
    Drop_Moves();
  }
  // With no buffer to do them in, nothing they would move can be shown either.
  void Drop_Moves() { moves_.clear(); }
  bool Moves_Kept() const { return !moves_.empty(); }
  size_t Moves_Count() const { return moves_.size(); }
  bool Any() const { return !box_.Empty(); }
  // The box of everything since the last commit; the next one starts empty.
  Rect Take_Damage() {
    Rect box = box_;
    box_ = {};
    return box;
  }

 private:
  std::vector<Block_Move> moves_;
  Rect box_;
};

}  // namespace platform::wayland_display
