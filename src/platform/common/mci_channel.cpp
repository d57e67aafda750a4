// The multimedia entry points: they forward to the installed backend and keep the rules of
// the callers' buffers. Without a backend the machine has no sound devices at all.
#include <algorithm>
#include <cstring>
#include "platform/multimedia.h"
#include "platform/port/multimedia.h"
#include "mci_errors.h"

namespace platform {
namespace {

// What a machine without sound devices answers.
class No_Devices : public Multimedia_Backend {
 public:
  uint32_t Send_Command(std::string_view command, uint32_t, std::string&) override {
    // A command of nothing but blanks is reported as incomplete, as it names no device to be
    // missing. Either way the answer text stays empty.
    return command.find_first_not_of(" \t") == std::string_view::npos ? mci::Missing_Value
                                                                     : mci::No_Audio_Device;
  }
  bool Error_Text(uint32_t error, std::string& text) override {
    // The qualifier is needed: inside the class the plain name would find this method instead of
    // the table at the end of the file.
    const char* known = mci::Error_Text(error);
    if (known) text = known;
    return known != nullptr;
  }
  bool Play_Sound(const char*, uint32_t) override { return false; }
  uint32_t Wave_Out_Devices() override { return 0; }
};

No_Devices no_devices;
// The pointer is not owned: whoever installs a backend must keep it alive until another, or null,
// is installed.
Multimedia_Backend* installed = nullptr;

// Copies `text` into the caller's buffer: at most length - 1 characters and a NUL.
void Fill(char* buffer, uint32_t length, const std::string& text) {
  // A length of 0 must stop here, as length - 1 would wrap round to the largest number.
  if (!buffer || length == 0) return;
  // One place is kept for the NUL: with a length of 5, "playing" arrives as "play".
  size_t count = std::min<size_t>(text.size(), length - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
}

}  // namespace

void Install_Multimedia(Multimedia_Backend* backend) { installed = backend; }

// The choice is made at each call, so installing null brings back the answers of a machine without
// devices.
Multimedia_Backend& Current_Multimedia() { return installed ? *installed : no_devices; }

uint32_t mciSendStringA(const char* command, char* answer, uint32_t answer_length, HWND) {
  std::string reply;
  // Without a buffer the length counts as 0, whatever the caller passed, both for the backend and
  // for Fill.
  uint32_t length = answer ? answer_length : 0;
  // A null command is sent as an empty one, which without a backend gives Missing_Value.
  uint32_t error = Current_Multimedia().Send_Command(command ? command : "", length, reply);
  // After an error the caller's buffer receives an empty text, even if the backend had begun an
  // answer.
  if (error != 0) reply.clear();
  Fill(answer, length, reply);
  return error;
}

int mciGetErrorStringA(uint32_t error, char* text, uint32_t text_length) {
  std::string reply;
  // An unknown error leaves the caller's buffer as it was; the 0 returned is the sign of it.
  if (!Current_Multimedia().Error_Text(error, reply)) return 0;
  Fill(text, text_length, reply);
  return 1;
}

int PlaySoundA(const char* sound, intptr_t, uint32_t flags) {
  return Current_Multimedia().Play_Sound(sound, flags) ? 1 : 0;
}

uint32_t waveOutGetNumDevs() { return Current_Multimedia().Wave_Out_Devices(); }

namespace mci {

const char* Error_Text(uint32_t error) {
  // The texts are constants that callers need not free. Any number not listed, 0 included, gives
  // null, which No_Devices turns into false.
  switch (error) {
    case Unknown_Command: return "The command is not known.";
    case Not_Open: return "No device is open under this name.";
    case Bad_Keyword: return "The command has a word the device does not understand.";
    case Missing_Value: return "A word of the command is missing.";
    case Unclosed_Quote: return "A quoted name has no closing quote.";
    case Unknown_Device_Type: return "There is no device of this type.";
    case Already_Open: return "A device is already open under this name.";
    case No_Drive: return "The CD drive or disc image cannot be opened.";
    case Not_Ready: return "There is no audio disc in the drive.";
    case Out_Of_Range: return "The track or position is not on the disc.";
    case Bad_Position: return "A position or number cannot be read.";
    case Cannot_Open_File: return "The file cannot be opened or played.";
    case No_Audio_Device: return "There is no audio output device.";
    case Read_Failed: return "The disc cannot be read.";
    case Unsupported: return "The device does not offer this command.";
    default: return nullptr;
  }
}

}  // namespace mci
}  // namespace platform
