// Buffers on anonymous shared memory.
#include "buffers.h"
#include <sys/mman.h>
#include <unistd.h>
#include "buffer_size.h"

namespace platform::wayland_display {
namespace {

// Makes pixel memory that this program and the compositor both map, and tells the owner when the
// compositor has finished with it. Make sizes and maps an anonymous file, then names it to the
// compositor through a pool. The release event clears `busy` before it calls `on_release`, so the
// callback already finds the buffer free.
const wl_buffer_listener buffer_listener = {
    [](void* data, wl_buffer*) {
      Shm_Buffer& buffer = *static_cast<Shm_Buffer*>(data);
      buffer.busy = false;
      if (buffer.on_release) buffer.on_release();
    }};

}  // namespace

std::unique_ptr<Shm_Buffer> Shm_Buffer::Make(wl_shm* shm, int width, int height, int stride, uint32_t format) {
  int32_t bytes = Pool_Bytes(width, height, stride);
  if (!shm || bytes == 0) return nullptr;
  std::unique_ptr<Shm_Buffer> made(new Shm_Buffer());
  made->width_ = width, made->height_ = height;
  made->stride_ = stride > 0 ? stride : width * int(Bytes_Per_Pixel);
  made->size_ = size_t(bytes);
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
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, bytes);
  made->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, made->stride_, format);
  // The pool and the descriptor can go at once: the mapping and the wl_buffer keep the memory
  // alive.
  wl_shm_pool_destroy(pool);
  close(fd);
  // The listener keeps this raw address, which stays good because the object lives on the heap and
  // cannot be copied.
  wl_buffer_add_listener(made->buffer_, &buffer_listener, made.get());
  return made;
}

Shm_Buffer::~Shm_Buffer() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (bytes_) munmap(bytes_, size_);
}

}  // namespace platform::wayland_display
