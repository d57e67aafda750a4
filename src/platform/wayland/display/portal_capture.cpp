// The stage's PNG is decoded by the program's picture decoder, row by row, keeping only the
// rows and columns of the output's area.
#include "portal_capture.h"
#include <unistd.h>
#include <cstring>
#include "platform/linux/pictures/decode.h"

namespace platform::wayland_display {
namespace {

// Keeps the area's part of each row; the picture must hold the whole area.
class Area_Sink : public linux_pictures::Row_Sink {
 public:
  Area_Sink(int x, int y, int width, int height, std::vector<Pixel>& rows)
      : x_(x), y_(y), width_(width), height_(height), rows_(rows) {}
  // The check comes before any memory is set aside, and Put_Row relies on it: it copies `width_`
  // pixels from `x_` on without looking at the row's length. An area 1920 wide at x 1920 needs a
  // picture at least 3840 wide.
  bool Begin(int width, int height) override {
    if (x_ < 0 || y_ < 0 || x_ + width_ > width || y_ + height_ > height) return false;
    rows_.assign(size_t(width_) * size_t(height_), 0);
    return true;
  }
  // Rows carry no number, so each call counts one, wanted or not. With `y_` 100 and `height_` 50,
  // rows 100 to 149 land in area rows 0 to 49; the others are passed over.
  bool Put_Row(const Pixel* row) override {
    int area_row = next_row_++ - y_;
    if (area_row >= 0 && area_row < height_)
      std::memcpy(rows_.data() + size_t(area_row) * size_t(width_), row + x_, size_t(width_) * sizeof(Pixel));
    return true;
  }
  // A picture that ends early leaves zeroed rows at the bottom; this count tells it from a full
  // one.
  bool Complete() const { return next_row_ >= y_ + height_; }

 private:
  int x_, y_, width_, height_;
  int next_row_ = 0;
  std::vector<Pixel>& rows_;
};

}  // namespace

std::unique_ptr<Portal_Capture> Portal_Capture::Begin(int x, int y, int width, int height, uint64_t deadline_ns) {
  if (width <= 0 || height <= 0) return nullptr;
  auto screenshot = linux_system::Portal_Screenshot::Begin_With_Consent(deadline_ns);
  if (!screenshot) return nullptr;
  std::unique_ptr<Portal_Capture> capture(new Portal_Capture());
  capture->screenshot_ = std::move(screenshot);
  capture->x_ = x, capture->y_ = y, capture->width_ = width, capture->height_ = height;
  return capture;
}

// An empty area is not refused here but in Finish, through Decode_Area. With `screenshot_` left
// null, Finish decodes at once and its deadline plays no part.
std::unique_ptr<Portal_Capture> Portal_Capture::From_Stage_Picture(int fd, int x, int y, int width, int height) {
  std::unique_ptr<Portal_Capture> capture(new Portal_Capture());
  capture->handed_over_ = fd;
  capture->x_ = x, capture->y_ = y, capture->width_ = width, capture->height_ = height;
  return capture;
}

Portal_Capture::~Portal_Capture() {
  if (handed_over_ >= 0) close(handed_over_);
}

bool Portal_Capture::Finish(uint64_t deadline_ns) {
  if (!screenshot_) return Decode_Area(handed_over_);
  if (!screenshot_->Finish(deadline_ns)) {
    refusal_ = screenshot_->Refusal();
    return false;
  }
  return Decode_Area(screenshot_->Picture_File());
}

bool Portal_Capture::Decode_Area(int fd) {
  Area_Sink sink(x_, y_, width_, height_, rows_);
  if (width_ > 0 && height_ > 0 && linux_pictures::Decode_Raster(fd, sink) && sink.Complete()) return true;
  // A decode that broke off may have filled part of the area already.
  rows_.clear();
  refusal_ = "its picture holds no " + std::to_string(width_) + "x" + std::to_string(height_) + " area at " +
             std::to_string(x_) + "," + std::to_string(y_);
  return false;
}

// Only for use after Finish returned true: `rows_` is empty before that and after a failure, and
// its size is not checked here. The source rows are packed without gaps, while `stride` may leave
// padding after each row in `bytes`.
void Portal_Capture::Rows_Into(uint8_t* bytes, int stride) const {
  for (int y = 0; y < height_; ++y)
    std::memcpy(bytes + size_t(y) * size_t(stride), rows_.data() + size_t(y) * size_t(width_),
                size_t(width_) * sizeof(Pixel));
}

}  // namespace platform::wayland_display
