// The Wayland backend's buffer ring, on buffers in memory: whatever the compositor holds and
// whenever it lets go, whatever was drawn (block moves, fills) and whether the first buffer
// came with a picture, every buffer handed over shows exactly the picture drawn so far, no
// held buffer is drawn in, and no more buffers are made than the compositor's holding needs.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "platform/wayland/display/buffer_ring.h"
#include "platform/wayland/display/pending_frame.h"

namespace vortan::testing {
namespace {

using platform::Pixel;
using platform::Rect;
using platform::wayland_display::Buffer_Ring;
using platform::wayland_display::Pending_Frame;

struct Memory_Buffer {
  Memory_Buffer(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0xDEAD) {}
  int Width() const { return width; }
  int Height() const { return height; }
  int Stride() const { return width * int(sizeof(Pixel)); }
  uint8_t* Bytes() const { return reinterpret_cast<uint8_t*>(const_cast<Pixel*>(pixels.data())); }
  int width, height;
  std::vector<Pixel> pixels;
  bool busy = false;
};
using Ring = Buffer_Ring<Memory_Buffer>;

constexpr int W = 70, H = 45;  // not whole tiles

// How long the compositor keeps what it was handed: let go at once (a renderer that uploads
// the pixels), at the next hand-over (pixman), or only after two more.
struct Holding {
  const char* name;
  size_t kept;          // hand-overs a buffer stays held for
  size_t most_buffers;  // the ring needs no more
};

Rect Random_Block(std::mt19937& random) {
  int w = int(random() % 30) + 1, h = int(random() % 20) + 1;
  int x = int(random() % unsigned(W - w + 1)), y = int(random() % unsigned(H - h + 1));
  return {x, y, x + w, y + h};
}

Ring Make_Ring() {
  return Ring([] { return std::make_unique<Memory_Buffer>(W, H); });
}

// The first buffer holds the picture already (the desktop's copy), or the first drawing
// covers it all.
void Start_With(Ring& ring, const std::vector<Pixel>& picture, bool adopted) {
  if (adopted) {
    auto copy = std::make_unique<Memory_Buffer>(W, H);
    copy->pixels = picture;
    ring.Adopt(std::move(copy));
    return;
  }
  Memory_Buffer* first = ring.Drawing();
  ASSERT_NE(first, nullptr);
  first->pixels = picture;
  ring.Drawn({0, 0, W, H});
}

// A fill, or a block moved (overlapping ones too, either way), in the ring and in `picture`.
// The block `from` moved to the top left of `to` in the reference picture, both cut to the
// smaller size, as a block move does (overlapping rows read before any is written); answers
// `from` as cut.
Rect Move_In_Picture(std::vector<Pixel>& picture, Rect from, const Rect& to) {
  int w = std::min(from.Width(), to.Width()), h = std::min(from.Height(), to.Height());
  from.right = from.left + w, from.bottom = from.top + h;
  std::vector<Pixel> before = picture;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      picture[size_t((to.top + y) * W + to.left + x)] = before[size_t((from.top + y) * W + from.left + x)];
  return from;
}

void Draw_One(Ring& ring, Memory_Buffer& drawing, std::vector<Pixel>& picture, std::mt19937& random, int fills) {
  Rect to = Random_Block(random);
  if (int(random() % 10) < fills) {
    Pixel colour = Pixel(random() & 0xFFFFFF);
    for (int y = to.top; y < to.bottom; ++y)
      for (int x = to.left; x < to.right; ++x) picture[size_t(y * W + x)] = drawing.pixels[size_t(y * W + x)] = colour;
    ring.Drawn(to);
    return;
  }
  Rect from = Move_In_Picture(picture, Random_Block(random), to);
  ring.Move({from, to.left, to.top});
}

void Run_Frames(const Holding& holding, int fills, bool adopted) {
  std::mt19937 random(7);
  Ring ring = Make_Ring();
  std::vector<Pixel> picture(size_t(W) * size_t(H));
  for (Pixel& pixel : picture) pixel = Pixel(random() & 0xFFFFFF);
  Start_With(ring, picture, adopted);
  std::vector<Memory_Buffer*> held;
  for (int frame = 0; frame < 200; ++frame) {
    // Now and then more moves than a picture's worth.
    for (int step = frame % 10 == 9 ? 60 : int(random() % 4); step >= 0; --step) {
      Memory_Buffer* drawing = ring.Drawing();
      ASSERT_NE(drawing, nullptr);
      ASSERT_FALSE(drawing->busy) << "drawn in a held buffer at frame " << frame;
      ASSERT_EQ(drawing->pixels, picture) << "not up to date at frame " << frame;
      Draw_One(ring, *drawing, picture, random, fills);
    }
    Memory_Buffer* handed = ring.Hand_Over();
    ASSERT_NE(handed, nullptr);
    ASSERT_EQ(handed->pixels, picture) << "handed over wrong at frame " << frame;
    ASSERT_EQ(ring.Latest(), handed);
    held.push_back(handed);
    while (held.size() > holding.kept) {
      held.front()->busy = false;
      held.erase(held.begin());
    }
  }
  EXPECT_EQ(ring.Size(), holding.most_buffers);
}

TEST(WaylandBufferRing, EveryBufferHandedOverShowsThePictureDrawnSoFar) {
  const Holding holdings[] = {{"released at once", 0, 1}, {"held until the next", 1, 2}, {"held for two more", 2, 3}};
  // Frames of block moves alone are brought up to date by moving again, the others by copying.
  const int fills_in_ten[] = {0, 1, 5};
  for (const Holding& holding : holdings)
    for (int fills : fills_in_ten)
      for (bool adopted : {false, true}) {
        SCOPED_TRACE(std::string(holding.name) + ", fills in ten: " + std::to_string(fills) +
                     (adopted ? ", adopted" : ""));
        Run_Frames(holding, fills, adopted);
      }
}

// Two held: a patient caller waits for a release, another gets a third buffer; all held, it
// draws in the latest only when asked to.
TEST(WaylandBufferRing, WithEveryBufferHeldItDrawsOnlyWhenAskedTo) {
  Ring ring = Make_Ring();
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(ring.Drawing(true), nullptr);
    ring.Drawn({0, 0, W, H});
    ring.Hand_Over();
  }
  EXPECT_EQ(ring.Drawing(true), nullptr);
  EXPECT_EQ(ring.Size(), 2u);
  ASSERT_NE(ring.Drawing(), nullptr);
  ring.Hand_Over();
  EXPECT_EQ(ring.Size(), Ring::Most);
  EXPECT_FALSE(ring.Can_Draw());
  EXPECT_EQ(ring.Drawing(), nullptr);
  EXPECT_EQ(ring.Drawing_Even_Held(), ring.Latest());
  EXPECT_EQ(ring.Size(), Ring::Most);
}

// A compositor that shows one frame and then sends no frame callback (it may withhold them
// from a surface it does not show): the surface's moves wait for a commit that never comes.
// However many are drawn, no more than a bounded number wait, the damage is one box, and the
// buffer handed over at last shows exactly the picture drawn.
TEST(WaylandBufferRing, WithoutFrameCallbacksTheWaitingWorkStaysBounded) {
  std::mt19937 random(11);
  Ring ring = Make_Ring();
  std::vector<Pixel> picture(size_t(W) * size_t(H));
  for (Pixel& pixel : picture) pixel = Pixel(random() & 0xFFFFFF);
  Start_With(ring, picture, true);
  ring.Hand_Over();  // the frame shown; the compositor keeps it and says no more
  Pending_Frame pending;
  Rect damage;
  size_t most_waiting = 0;
  for (int step = 0; step < 100'000; ++step) {
    Rect to = Random_Block(random);
    // Now and then at first an area drawn from the program's own picture; then moves alone,
    // as a storm makes them.
    if (step < 10'000 && step % 1000 == 999) {
      Memory_Buffer* drawing = ring.Drawing();
      ASSERT_NE(drawing, nullptr);
      pending.Do_Moves(ring);
      for (int y = to.top; y < to.bottom; ++y)
        for (int x = to.left; x < to.right; ++x)
          picture[size_t(y * W + x)] = drawing->pixels[size_t(y * W + x)] = Pixel(step);
      ring.Drawn(to);
      pending.Damage(to);
      damage = Union(damage, to);
      continue;
    }
    Rect from = Move_In_Picture(picture, Random_Block(random), to);
    damage = Union(damage, {to.left, to.top, to.left + from.Width(), to.top + from.Height()});
    if (pending.Keep({from, to.left, to.top})) {
      ASSERT_NE(ring.Drawing(), nullptr);
      pending.Do_Moves(ring);
    }
    most_waiting = std::max(most_waiting, pending.Moves_Count());
  }
  EXPECT_LE(most_waiting, Pending_Frame::Most_Moves);
  ASSERT_NE(ring.Drawing(), nullptr);
  pending.Do_Moves(ring);
  Memory_Buffer* handed = ring.Hand_Over();
  ASSERT_NE(handed, nullptr);
  EXPECT_EQ(handed->pixels, picture);
  Rect told = pending.Take_Damage();
  EXPECT_EQ(std::vector<int>({told.left, told.top, told.right, told.bottom}),
            std::vector<int>({damage.left, damage.top, damage.right, damage.bottom}));
  EXPECT_FALSE(pending.Any());
  EXPECT_LE(ring.Size(), 2u);
}

}  // namespace
}  // namespace vortan::testing
