// The "cdaudio" device: an audio CD in a drive or a disc image, read with libcdio-paranoia
// on a reader thread a couple of seconds ahead of the audio output, which mixes it in.
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include "devices.h"
#include "platform/linux/system/dynamic_library.h"
#include "platform/common/mci_errors.h"

namespace platform::linux_multimedia {
namespace {

constexpr int Samples_Per_Sector = CDIO_CD_FRAMESIZE_RAW / 2;  // 588 stereo frames
constexpr long Sectors_Per_Second = CDIO_CD_FRAMES_PER_SEC;
constexpr long Pregap = CDIO_PREGAP_SECTORS;  // MSF 00:02:00 is sector 0
constexpr size_t Ring_Sectors = 2 * Sectors_Per_Second;

void Quiet_Log(cdio_log_level_t, const char*) {}

// libcdio with its paranoia reader, opened when a CD is first played. The paranoia reader
// brings the drive access and libcdio with it: all are looked up through it.
#define VORTAN_CDIO_FUNCTIONS(F)                                                                \
  F(cdio_cddap_close_no_free_cdio) F(cdio_cddap_identify_cdio) F(cdio_cddap_open) F(cdio_destroy) \
  F(cdio_get_default_device) F(cdio_get_driver_id) F(cdio_get_first_track_num)                   \
  F(cdio_get_media_changed) F(cdio_get_num_tracks) F(cdio_get_track_format)                      \
  F(cdio_get_track_last_lsn) F(cdio_get_track_lsn) F(cdio_log_set_handler) F(cdio_open)          \
  F(cdio_paranoia_free) F(cdio_paranoia_init) F(cdio_paranoia_modeset) F(cdio_paranoia_read)     \
  F(cdio_paranoia_seek)

VORTAN_LIBRARY_TABLE(Cdio, "libcdio_paranoia.so.2", VORTAN_CDIO_FUNCTIONS)

struct Track {
  int number;
  lsn_t start, end;  // end: one past the track's last sector
  bool audio;
};

enum class Time_Format { Msf, Tmsf, Milliseconds };

struct Sector {
  lsn_t lsn = 0;
  std::array<int16_t, Samples_Per_Sector> samples{};
};

// Splits "a:b:c" into at most `most` whole numbers; nothing when it is not such a text.
std::optional<std::vector<long>> Fields(const std::string& text, size_t most) {
  std::vector<long> out;
  size_t at = 0;
  while (true) {
    size_t colon = text.find(':', at);
    std::string part = text.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
    if (part.empty() || part.size() > 6 || part.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    out.push_back(std::strtol(part.c_str(), nullptr, 10));
    if (out.size() > most) return std::nullopt;
    if (colon == std::string::npos) return out;
    at = colon + 1;
  }
}

// ---- which names reach the CD library ----
// The library opens files with calls that wait for a writer on a pipe, so only a drive (a
// block device) or regular files may reach it: the name itself, the files a .cue or .toc
// sheet names, and the .cue sheet it looks for beside a .bin image.

enum class Entry { Missing, Regular, Block_Device, Other };

Entry Entry_Of(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return Entry::Missing;
  if (S_ISREG(info.st_mode)) return Entry::Regular;
  return S_ISBLK(info.st_mode) ? Entry::Block_Device : Entry::Other;
}

std::string Lower_Extension(const std::string& path) {
  size_t dot = path.rfind('.'), slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot);
  for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The file names of a sheet's FILE, AUDIOFILE and DATAFILE lines, quoted or not.
std::vector<std::string> Files_Named_By(const std::string& sheet) {
  std::vector<std::string> names;
  std::ifstream in(sheet);
  std::string line;
  for (int count = 0; count < 10000 && std::getline(in, line); ++count) {
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) continue;
    size_t word_end = line.find_first_of(" \t", at);
    if (word_end == std::string::npos) continue;
    std::string word = line.substr(at, word_end - at);
    for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (word != "FILE" && word != "AUDIOFILE" && word != "DATAFILE") continue;
    size_t begin = line.find_first_not_of(" \t", word_end);
    if (begin == std::string::npos) continue;
    size_t end = line[begin] == '"' ? line.find('"', ++begin) : line.find_first_of(" \t\r", begin);
    names.push_back(line.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
  }
  return names;
}

std::string Folder_Of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// A companion file may be missing (the library then finds no disc), but never a special file.
bool Companion_Safe(const std::string& path) {
  Entry entry = Entry_Of(path);
  return entry == Entry::Missing || entry == Entry::Regular;
}

bool Sheet_Safe(const std::string& sheet) {
  if (Entry_Of(sheet) != Entry::Regular) return Companion_Safe(sheet);
  for (const std::string& name : Files_Named_By(sheet)) {
    if (!Companion_Safe(name)) return false;
    if (!name.empty() && name[0] != '/' && !Companion_Safe(Folder_Of(sheet) + name)) return false;
  }
  return true;
}

bool Safe_Cd_Source(const std::string& name) {
  Entry entry = Entry_Of(name);
  if (entry == Entry::Block_Device) return true;
  if (entry != Entry::Regular) return false;
  std::string extension = Lower_Extension(name);
  if (extension == ".cue" || extension == ".toc") return Sheet_Safe(name);
  if (extension == ".bin") return Sheet_Safe(name.substr(0, name.size() - 4) + ".cue");
  return true;
}

CdIo_t* Open_Disc(const std::string& name) {
  return !name.empty() && Safe_Cd_Source(name) ? Cdio().cdio_open(name.c_str(), DRIVER_UNKNOWN) : nullptr;
}

std::string Two_Digits(std::initializer_list<long> parts) {
  std::string out;
  char field[16];
  for (long part : parts) {
    std::snprintf(field, sizeof field, "%02ld", part);
    if (!out.empty()) out += ':';
    out += field;
  }
  return out;
}

class Cd_Audio : public Device, public Sample_Source {
 public:
  Cd_Audio(Audio_Output& output, CdIo_t* cdio, std::string source)
      : output_(output), cdio_(cdio), source_(std::move(source)), ring_(Ring_Sectors) {
    Read_Disc();
  }

  ~Cd_Audio() override {
    Halt();
    output_.Remove_Source(this);
    Release_Reader();
    if (cdio_) Cdio().cdio_destroy(cdio_);
  }

  uint32_t Play(const std::optional<std::string>& from, const std::optional<std::string>& to) override {
    Settle();
    if (uint32_t error = Need_Disc()) return error;
    if (Audio_End() <= Audio_Start()) return Not_Ready;
    lsn_t start = position_, end = Audio_End();
    if (from && !Parse_Position(*from, start)) return Bad_Position;
    if (to && !Parse_Position(*to, end)) return Bad_Position;
    if (start < Audio_Start() || start >= Audio_End() || end <= start || end > Audio_End())
      return Out_Of_Range;
    if (!output_.Ready()) return No_Audio_Device;
    Start_Reader(start, end);
    return Ok;
  }

  uint32_t Stop() override {
    Settle();
    Halt();
    return Ok;
  }

  uint32_t Status(const Words& item, std::string& answer) override {
    Settle();
    if (item == Words{"mode"}) {
      if (!playing_ && Need_Disc() != Ok) answer = "not ready";
      else answer = playing_ ? "playing" : "stopped";
      return Ok;
    }
    bool known = item == Words{"current", "track"} || item == Words{"number", "of", "tracks"} ||
                 item == Words{"position"} || (item.size() == 3 && item[0] == "position" && item[1] == "track");
    if (!known) return Bad_Keyword;
    if (uint32_t error = Need_Disc()) return error;
    if (item[0] == "current") {
      answer = std::to_string(Track_At(Current_Position()).number);
    } else if (item[0] == "number") {
      answer = std::to_string(tracks_.size());
    } else if (item.size() == 1) {
      answer = Format_Position(Current_Position());
    } else {
      std::optional<long> number = Read_Whole(item[2]);
      if (!number) return Bad_Position;
      const Track* track = Find_Track(*number);
      if (!track) return Out_Of_Range;
      answer = Format_Position(track->start);
    }
    return Ok;
  }

  uint32_t Set(const Words& item) override {
    if (item.size() != 3 || item[0] != "time" || item[1] != "format") return Bad_Keyword;
    if (item[2] == "tmsf") format_ = Time_Format::Tmsf;
    else if (item[2] == "msf") format_ = Time_Format::Msf;
    else if (item[2] == "milliseconds" || item[2] == "ms") format_ = Time_Format::Milliseconds;
    else return Bad_Keyword;
    return Ok;
  }

  // The audio thread: the sectors read ahead, added into the output.
  void Mix_Into(int16_t* samples, size_t count) override {
    std::lock_guard lock(mutex_);
    bool freed = false;
    while (count > 0 && filled_ > 0) {
      Sector& front = ring_[head_];
      size_t n = std::min(count, size_t(Samples_Per_Sector - front_used_));
      for (size_t i = 0; i < n; ++i) {
        int sum = int(samples[i]) + front.samples[front_used_ + i];
        samples[i] = int16_t(std::clamp(sum, -32768, 32767));
      }
      samples += n, count -= n, front_used_ += n;
      if (front_used_ == Samples_Per_Sector) {
        head_ = (head_ + 1) % ring_.size();
        --filled_;
        front_used_ = 0;
        freed = true;
      }
    }
    if (freed) room_.notify_one();
  }

 private:
  // The table of contents, read again whenever the drive reports a changed disc.
  void Read_Disc() {
    tracks_.clear();
    track_t first = Cdio().cdio_get_first_track_num(cdio_);
    track_t count = Cdio().cdio_get_num_tracks(cdio_);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return;
    for (int number = first; number < first + count; ++number) {
      lsn_t start = Cdio().cdio_get_track_lsn(cdio_, track_t(number));
      lsn_t last = Cdio().cdio_get_track_last_lsn(cdio_, track_t(number));
      if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) {
        tracks_.clear();
        return;
      }
      bool audio = Cdio().cdio_get_track_format(cdio_, track_t(number)) == TRACK_FORMAT_AUDIO;
      tracks_.push_back({number, start, last + 1, audio});
    }
    position_ = Audio_Start();
  }

  uint32_t Need_Disc() {
    if (!playing_ && (!cdio_ || Cdio().cdio_get_media_changed(cdio_) == 1)) {
      // A drive caches its table of contents: only a fresh handle sees the new disc.
      Release_Reader();
      if (cdio_) Cdio().cdio_destroy(cdio_);
      cdio_ = Open_Disc(source_);
      tracks_.clear();
      if (cdio_) Read_Disc();
    }
    return cdio_ && !tracks_.empty() ? Ok : Not_Ready;
  }

  lsn_t Audio_Start() const {
    for (const Track& track : tracks_)
      if (track.audio) return track.start;
    return 0;
  }
  lsn_t Audio_End() const {
    for (auto track = tracks_.rbegin(); track != tracks_.rend(); ++track)
      if (track->audio) return track->end;
    return 0;
  }

  const Track* Find_Track(long number) const {
    for (const Track& track : tracks_)
      if (track.number == number) return &track;
    return nullptr;
  }
  const Track& Track_At(lsn_t lsn) const {
    for (const Track& track : tracks_)
      if (lsn < track.end) return track;
    return tracks_.back();
  }

  bool Parse_Position(const std::string& text, lsn_t& lsn) const {
    if (format_ == Time_Format::Milliseconds) {
      std::optional<long> ms = Read_Whole(text);
      if (!ms || *ms < 0) return false;
      lsn = lsn_t(*ms * Sectors_Per_Second / 1000 - Pregap);
      return true;
    }
    bool tmsf = format_ == Time_Format::Tmsf;
    std::optional<std::vector<long>> parts = Fields(text, tmsf ? 4 : 3);
    if (!parts) return false;
    parts->resize(tmsf ? 4 : 3, 0);
    const auto& p = *parts;
    if (tmsf) {
      const Track* track = Find_Track(p[0]);
      if (!track) {
        lsn = -1;  // no such track: out of range
        return true;
      }
      lsn = track->start + lsn_t((p[1] * 60 + p[2]) * Sectors_Per_Second + p[3]);
    } else {
      lsn = lsn_t((p[0] * 60 + p[1]) * Sectors_Per_Second + p[2] - Pregap);
    }
    return true;
  }

  std::string Format_Position(lsn_t lsn) const {
    if (format_ == Time_Format::Milliseconds) return std::to_string((lsn + Pregap) * 1000 / Sectors_Per_Second);
    long frames = format_ == Time_Format::Tmsf ? lsn - Track_At(lsn).start : lsn + Pregap;
    long seconds = frames / Sectors_Per_Second;
    if (format_ == Time_Format::Tmsf)
      return Two_Digits({Track_At(lsn).number, seconds / 60, seconds % 60, frames % Sectors_Per_Second});
    return Two_Digits({seconds / 60, seconds % 60, frames % Sectors_Per_Second});
  }

  lsn_t Current_Position() {
    if (!playing_) return position_;
    std::lock_guard lock(mutex_);
    return filled_ > 0 && !flush_pending_ ? ring_[head_].lsn : next_read_;
  }

  // A play that has run out becomes a stop: at the disc's start after its end, as a CD
  // player stands, else where it ended.
  void Settle() {
    if (!playing_) return;
    {
      std::lock_guard lock(mutex_);
      if (!reader_done_ || filled_ > 0) return;
    }
    lsn_t end = end_;
    Halt();
    position_ = end >= Audio_End() ? Audio_Start() : end;
  }

  // Stops the reader and silences the disc where it stands.
  void Halt() {
    if (!playing_) return;
    position_ = Current_Position();
    End_Reader();
    std::lock_guard lock(mutex_);
    filled_ = head_ = front_used_ = 0;
    flush_pending_ = false;
    playing_ = false;
  }

  void End_Reader() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.notify_one();
    if (reader_.joinable()) reader_.join();
  }

  // What was read ahead goes on sounding until the new reader has its first sector, so a
  // change of track has no gap.
  void Start_Reader(lsn_t from, lsn_t to) {
    End_Reader();
    if (!paranoia_) {
      drive_ = Cdio().cdio_cddap_identify_cdio(cdio_, CDDA_MESSAGE_FORGETIT, nullptr);
      if (drive_ && Cdio().cdio_cddap_open(drive_) == 0) paranoia_ = Cdio().cdio_paranoia_init(drive_);
      if (paranoia_) {
        bool image = Cdio().cdio_get_driver_id(cdio_) != DRIVER_LINUX;
        Cdio().cdio_paranoia_modeset(paranoia_, image ? PARANOIA_MODE_DISABLE
                                               : PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
      }
    }
    {
      std::lock_guard lock(mutex_);
      next_read_ = from;
      end_ = to;
      reader_done_ = stopping_ = false;
      flush_pending_ = true;
    }
    playing_ = true;
    output_.Add_Source(this);
    reader_ = std::thread([this] { Read_Ahead(); });
  }

  void Release_Reader() {
    if (paranoia_) Cdio().cdio_paranoia_free(paranoia_);
    if (drive_) Cdio().cdio_cddap_close_no_free_cdio(drive_);
    paranoia_ = nullptr;
    drive_ = nullptr;
  }

  // The reader thread: keeps the ring full from next_read_ up to end_. Data tracks are
  // passed over, and so is the rest of a track whose sector cannot be read.
  void Read_Ahead() {
    lsn_t seeked = -1;
    std::unique_lock lock(mutex_);
    auto flush = [&] {
      if (flush_pending_) filled_ = head_ = front_used_ = 0;
      flush_pending_ = false;
    };
    while (true) {
      room_.wait(lock, [&] { return stopping_ || flush_pending_ || filled_ < ring_.size(); });
      if (stopping_) return;
      lsn_t lsn = next_read_;
      if (lsn >= end_) break;
      const Track& track = Track_At(lsn);
      if (!track.audio) {
        next_read_ = std::min(track.end, end_);
        continue;
      }
      lock.unlock();
      const int16_t* samples = nullptr;
      if (paranoia_) {
        if (seeked != lsn) Cdio().cdio_paranoia_seek(paranoia_, lsn, SEEK_SET);
        samples = Cdio().cdio_paranoia_read(paranoia_, nullptr);
        seeked = lsn + 1;
      }
      lock.lock();
      if (stopping_) return;
      if (!samples) {
        next_read_ = std::min(track.end, end_);
        continue;
      }
      flush();
      Sector& slot = ring_[(head_ + filled_) % ring_.size()];
      slot.lsn = lsn;
      std::copy_n(samples, Samples_Per_Sector, slot.samples.begin());
      ++filled_;
      next_read_ = lsn + 1;
    }
    flush();
    reader_done_ = true;
  }

  Audio_Output& output_;
  CdIo_t* cdio_;
  std::string source_;
  cdrom_drive_t* drive_ = nullptr;
  cdrom_paranoia_t* paranoia_ = nullptr;
  std::vector<Track> tracks_;
  Time_Format format_ = Time_Format::Msf;
  lsn_t position_ = 0;   // where the disc stands while not playing
  bool playing_ = false;
  std::thread reader_;

  // Shared with the reader and the audio thread.
  std::mutex mutex_;
  std::condition_variable room_;
  std::vector<Sector> ring_;
  size_t head_ = 0, filled_ = 0, front_used_ = 0;
  lsn_t next_read_ = 0, end_ = 0;
  bool reader_done_ = false, stopping_ = false, flush_pending_ = false;
};

}  // namespace

std::unique_ptr<Device> Open_Cd_Audio(Audio_Output& output, const std::string& source,
                                      uint32_t& error) {
  if (!Cdio_Table()) {
    error = No_Drive;
    return nullptr;
  }
  Cdio().cdio_log_set_handler(Quiet_Log);
  std::string name = source;
  if (name.empty()) {
    const char* chosen = std::getenv(Cd_Device_Variable);
    if (chosen && *chosen) {
      name = chosen;
    } else if (char* drive = Cdio().cdio_get_default_device(nullptr)) {
      name = drive;
      std::free(drive);
    }
  }
  CdIo_t* cdio = Open_Disc(name);
  if (!cdio) {
    error = No_Drive;
    return nullptr;
  }
  error = Ok;
  return std::make_unique<Cd_Audio>(output, cdio, name);
}

}  // namespace platform::linux_multimedia
