// The first bytes of a sound file: the RIFF WAVE header, or the ID3v2 tag and the MPEG audio
// frame headers after it. Only regular files are read, and reading never waits.
#include "sound_content.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform::linux_multimedia {
namespace {

// Up to `count` bytes from `offset` of a regular file; nothing for anything else.
std::optional<std::string> Bytes_At(const std::string& path, off_t offset, size_t count) {
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info;
  std::optional<std::string> bytes;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    std::string buffer(count, '\0');
    ssize_t got = pread(fd, buffer.data(), count, offset);
    if (got >= 0) bytes = buffer.substr(0, size_t(got));
  }
  close(fd);
  return bytes;
}

struct Frame_Header {
  int version;  // 1, 2, or 25 for MPEG 2.5
  int layer;    // 1, 2, 3
  int sample_rate;
  size_t length;  // bytes of the whole frame; 0 for a free-format frame
};

std::optional<Frame_Header> Frame_At(const std::string& bytes, size_t at) {
  if (at + 4 > bytes.size()) return std::nullopt;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0) return std::nullopt;
  int version_bits = (byte(1) >> 3) & 3, layer_bits = (byte(1) >> 1) & 3;
  int bitrate_index = byte(2) >> 4, rate_index = (byte(2) >> 2) & 3, padding = (byte(2) >> 1) & 1;
  if (version_bits == 1 || layer_bits == 0 || bitrate_index == 15 || rate_index == 3) return std::nullopt;
  static const int Rates[3] = {44100, 48000, 32000};
  static const int Kbps[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  Frame_Header header;
  header.version = version_bits == 3 ? 1 : version_bits == 2 ? 2 : 25;
  header.layer = 4 - layer_bits;
  header.sample_rate = Rates[rate_index] / (header.version == 1 ? 1 : header.version == 2 ? 2 : 4);
  long bitrate = Kbps[header.version == 1 ? 0 : 1][header.layer - 1][bitrate_index] * 1000L;
  if (header.layer == 1) header.length = size_t((12 * bitrate / header.sample_rate + padding) * 4);
  else if (header.layer == 3 && header.version != 1) header.length = size_t(72 * bitrate / header.sample_rate + padding);
  else header.length = size_t(144 * bitrate / header.sample_rate + padding);
  return header;
}

// Moves `head` on to where the audio starts: after an ID3v2 tag (and its footer) and the
// zeros that may pad it.
void Skip_Tag(const std::string& path, std::string& head) {
  if (head.size() < 10 || head.compare(0, 3, "ID3") != 0) return;
  size_t size = 0;
  for (int i = 6; i < 10; ++i) size = size << 7 | (static_cast<unsigned char>(head[i]) & 0x7F);
  size_t start = 10 + size + ((head[5] & 0x10) ? 10 : 0);
  head = Bytes_At(path, off_t(start), 8192).value_or(std::string());
  size_t zeros = head.find_first_not_of('\0');
  if (zeros == std::string::npos) zeros = head.size();
  head.erase(0, zeros);
}

}  // namespace

bool Holds_Riff_Wave(const std::string& path) {
  std::optional<std::string> head = Bytes_At(path, 0, 12);
  return head && head->size() == 12 && head->compare(0, 4, "RIFF") == 0 && head->compare(8, 4, "WAVE") == 0;
}

// One frame header may happen by chance in other data; the next frame must follow it where
// its length says, alike, unless the file ends there.
bool Holds_Mpeg_Audio(const std::string& path) {
  std::optional<std::string> first = Bytes_At(path, 0, 8192);
  if (!first) return false;
  std::string head = *first;
  Skip_Tag(path, head);
  std::optional<Frame_Header> frame = Frame_At(head, 0);
  if (!frame) return false;
  if (frame->length == 0 || frame->length == head.size()) return true;  // free format, or one frame alone
  std::optional<Frame_Header> next = Frame_At(head, frame->length);
  return next && next->version == frame->version && next->layer == frame->layer &&
         next->sample_rate == frame->sample_rate;
}

}  // namespace platform::linux_multimedia
