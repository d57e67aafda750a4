// The sandbox of the picture decoders: a forked child decodes with capped memory, capped
// processor time and no core dump, and sends the rows back through a pipe while the parent
// reads them, waiting a while at most; the parent trusts nothing it did not check.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include "platform/common/picture_wire.h"
#include "decode.h"

namespace platform::linux_pictures {
namespace {

// What a decoder may take beyond what the child inherits.
using picture_wire::Decoder_Memory_Bytes;

bool Write_All(int fd, const void* data, size_t size) {
  auto* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t put = write(fd, p, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put, size -= size_t(put);
  }
  return true;
}

// The parent's end of the pipe.
class Pipe_Source : public picture_wire::Source {
 public:
  explicit Pipe_Source(int fd) : fd_(fd) {}
  bool Wait(int ms) override {
    pollfd waiting{fd_, POLLIN, 0};
    int ready = poll(&waiting, 1, ms);
    return ready != 0 && !(ready < 0 && errno == EINTR);
  }
  long long Read(void* data, size_t size) override {
    ssize_t got = read(fd_, data, size);
    if (got < 0) return errno == EINTR || errno == EAGAIN ? Nothing_Yet : Failed;
    return got;
  }

 private:
  int fd_;
};

// The child's side: the header, then the rows, gathered into large writes.
class Pipe_Sink : public Row_Sink {
 public:
  explicit Pipe_Sink(int fd) : fd_(fd) { buffer_.reserve(Chunk); }
  bool Begin(int width, int height) override {
    width_ = width;
    picture_wire::Header header = picture_wire::Header_Of(width, height);
    return Put(&header, sizeof header);
  }
  bool Put_Row(const Pixel* row) override { return Put(row, size_t(width_) * sizeof(Pixel)); }
  bool Flush() {
    bool written = Write_All(fd_, buffer_.data(), buffer_.size());
    buffer_.clear();
    return written;
  }

 private:
  static constexpr size_t Chunk = 1 << 20;
  bool Put(const void* data, size_t size) {
    if (buffer_.size() + size > Chunk && !Flush()) return false;
    if (size >= Chunk) return Write_All(fd_, data, size);
    auto* bytes = static_cast<const char*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
  }
  int fd_;
  int width_ = 0;
  std::vector<char> buffer_;
};

#if !defined(__SANITIZE_ADDRESS__)
unsigned long long Mapped_Bytes() {
  unsigned long long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "re")) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  return pages * (unsigned long long)sysconf(_SC_PAGESIZE);
}
#endif

// The child: dies with the parent, leaves no core, and stops at its memory and CPU limits.
// The CPU limit counts the decoder's own work, so a machine busy with other work only makes
// a decode slower, not a failure; the kernel's signal ends it at the limit, a kill a second
// later if it got past the signal.
// The address-space limit stays off under AddressSanitizer, whose shadow memory it would
// starve; the decoders still check sizes before they allocate.
void Confine_Child(pid_t parent) {
  // The parent's handlers would pass a signal sent to the decoder on to the parent itself,
  // through the pipes it shares: here the signals do what they do by default.
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) signal(signal_number, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  prctl(PR_SET_DUMPABLE, 0);
  rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
  rlimit cpu{Picture_Decode_Seconds, Picture_Decode_Seconds + 1};
  setrlimit(RLIMIT_CPU, &cpu);
#if !defined(__SANITIZE_ADDRESS__)
  if (unsigned long long mapped = Mapped_Bytes()) {
    rlimit memory{mapped + Decoder_Memory_Bytes, mapped + Decoder_Memory_Bytes};
    setrlimit(RLIMIT_AS, &memory);
  }
  // The decoders' complaints about broken files are of no use to anyone.
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) dup2(null, STDERR_FILENO);
#endif
}

[[noreturn]] void Run_Child(pid_t parent, const Sandboxed_Decoder& decode, int out) {
  bool decoded = false;
  try {
    Confine_Child(parent);
    Pipe_Sink sink(out);
    decoded = decode(sink) && sink.Flush();
  } catch (...) {
  }
  _exit(decoded ? 0 : 1);
}

bool Reap(pid_t child, bool kill_first) {
  if (kill_first) kill(child, SIGKILL);
  int status = 0;
  pid_t done;
  do done = waitpid(child, &status, 0);
  while (done < 0 && errno == EINTR);
  // With SIGCHLD ignored the system reaps children itself; the pipe's end then tells.
  if (done < 0) return errno == ECHILD;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

Picture Decode_In_Sandbox(int fd, double pixels_per_inch) {
  return Decode_In_Sandbox([&](Row_Sink& sink) { return Decode(fd, pixels_per_inch, sink); }, Picture_Wait_Seconds);
}

Picture Decode_In_Sandbox(const Sandboxed_Decoder& decode, int wait_seconds) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);  // fewer wake-ups; a smaller pipe only costs speed
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    Run_Child(parent, decode, ends[1]);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return nullptr;
  }
  Pipe_Source source(ends[0]);
  Picture picture = picture_wire::Receive(source, wait_seconds);
  close(ends[0]);
  bool exited_well = Reap(child, !picture);
  if (!picture || !exited_well) return nullptr;
  return picture;
}

}  // namespace platform::linux_pictures
