// The devices behind the command interpreter: what an open device is asked, and how the
// two device types of this layer are opened.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "audio_output.h"
#include "platform/common/mci_errors.h"

namespace platform::linux_multimedia {

// The devices answer in the error codes every multimedia backend shares.
using namespace mci;

// The environment variable of this layer that names the CD drive or a disc image (a .cue
// file, or another image libcdio reads) for the "cdaudio" device; unset: libcdio's default drive.
constexpr const char* Cd_Device_Variable = "VORTAN_CD_DEVICE";

using Words = std::vector<std::string>;  // lower-cased, quotes removed

class Device {
 public:
  virtual ~Device() = default;
  // Positions as the command wrote them, in the device's time format; none: not given.
  virtual uint32_t Play(const std::optional<std::string>& from, const std::optional<std::string>& to) = 0;
  virtual uint32_t Stop() = 0;
  virtual uint32_t Status(const Words& item, std::string& answer) = 0;
  virtual uint32_t Set(const Words& item) = 0;
};

// `source`: a drive or image; empty for the layer's choice (the variable above, or the default).
std::unique_ptr<Device> Open_Cd_Audio(Audio_Output& output, const std::string& source,
                                      uint32_t& error);
// `path`: a music file in UTF-8.
std::unique_ptr<Device> Open_Mpeg_Video(Audio_Output& output, const std::string& path,
                                        uint32_t& error);

// Reads a whole decimal number (optional minus sign); nothing for any other text.
std::optional<long> Read_Whole(const std::string& text);

}  // namespace platform::linux_multimedia
