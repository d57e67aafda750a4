// Buffers on anonymous shared memory, and the pair's bookkeeping of missed areas.
#include "buffers.h"
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>

namespace platform::wayland_display {
namespace {

const wl_buffer_listener buffer_listener = {
    [](void* data, wl_buffer*) { static_cast<Shm_Buffer*>(data)->busy = false; }};

}  // namespace

std::unique_ptr<Shm_Buffer> Shm_Buffer::Make(wl_shm* shm, int width, int height, int stride, uint32_t format) {
  if (!shm || width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<Shm_Buffer> made(new Shm_Buffer());
  made->width_ = width, made->height_ = height;
  made->stride_ = stride > 0 ? stride : width * 4;
  made->size_ = size_t(made->stride_) * size_t(height);
  int fd = memfd_create("vortan-buffer", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, off_t(made->size_)) != 0) {
    close(fd);
    return nullptr;
  }
  void* memory = mmap(nullptr, made->size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  made->bytes_ = static_cast<uint8_t*>(memory);
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(made->size_));
  made->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, made->stride_, format);
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(made->buffer_, &buffer_listener, made.get());
  return made;
}

Shm_Buffer::~Shm_Buffer() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (bytes_) munmap(bytes_, size_);
}

bool Buffer_Pair::Make(wl_shm* shm, int width, int height) {
  for (int i = 0; i < 2; ++i) {
    buffers_[i] = Shm_Buffer::Make(shm, width, height);
    if (!buffers_[i]) return false;
    missed_[i].Resize(width, height);
    missed_[i].Mark_All();
  }
  return true;
}

Shm_Buffer* Buffer_Pair::Take(const Surface& source, const std::vector<Rect>& fresh) {
  int free = !buffers_[0]->busy ? 0 : !buffers_[1]->busy ? 1 : -1;
  if (free < 0) return nullptr;
  for (const Rect& area : fresh) {
    missed_[free].Mark(area);
    missed_[1 - free].Mark(area);
  }
  Copy_Tiles(source, missed_[free], *buffers_[free]);
  missed_[free].Clear();
  buffers_[free]->busy = true;
  return buffers_[free].get();
}

void Buffer_Pair::Copy_Tiles(const Surface& source, const Tile_Mask& tiles, Shm_Buffer& buffer) {
  Rect bounds = Intersect(source.Bounds(), {0, 0, buffer.Width(), buffer.Height()});
  tiles.For_Each_Run([&](const Rect& run) {
    Rect part = Intersect(run, bounds);
    if (part.Empty()) return;
    size_t bytes = size_t(part.Width()) * sizeof(Pixel);
    for (int y = part.top; y < part.bottom; ++y)
      std::memcpy(buffer.Bytes() + size_t(y) * size_t(buffer.Stride()) + size_t(part.left) * sizeof(Pixel),
                  source.Row(y) + part.left, bytes);
  });
}

}  // namespace platform::wayland_display
