// Shared-memory pixel buffers the compositor reads.
#pragma once
#include <wayland-client.h>
#include <functional>
#include <memory>
#include "platform/surface.h"

namespace platform::wayland_display {

class Shm_Buffer {
 public:
  // XRGB8888 (the layer's Pixel in memory) unless another wl_shm format is named; null when
  // the memory cannot be had, or the size cannot be told to the compositor (Pool_Bytes).
  static std::unique_ptr<Shm_Buffer> Make(wl_shm* shm, int width, int height, int stride = 0,
                                          uint32_t format = WL_SHM_FORMAT_XRGB8888);
  ~Shm_Buffer();
  Shm_Buffer(const Shm_Buffer&) = delete;
  Shm_Buffer& operator=(const Shm_Buffer&) = delete;
  wl_buffer* Handle() const { return buffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Stride() const { return stride_; }
  uint8_t* Bytes() const { return bytes_; }
  bool busy = false;  // the compositor holds it until it releases it
  std::function<void()> on_release;

 private:
  Shm_Buffer() = default;
  wl_buffer* buffer_ = nullptr;
  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  int width_ = 0, height_ = 0, stride_ = 0;
};

}  // namespace platform::wayland_display
