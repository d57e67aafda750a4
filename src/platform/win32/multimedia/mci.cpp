// The multimedia table over Windows' own services: command strings to the system's MCI
// devices, their error texts, the sound player and the wave output count. The program's
// texts come and go in code page 932 whatever the system's ANSI code page is, so they cross
// here as UTF-16 through the wide entry points.
#include "mci.h"
#include "platform/win32/system/wide_text.h"
#include <windows.h>
#include <mmsystem.h>
#include <vector>
#include "platform/codepage.h"

namespace platform::win32_multimedia {
namespace {

// The longest error text the system writes (MAXERRORLENGTH is 128 characters).
constexpr UINT Error_Text_Length = 256;

using win32_system::Wide;

Text From_Wide(const wchar_t* text) {
  Text out;
  for (; *text; ++text) out.push_back(char16_t(*text));
  return out;
}

// A text the code page cannot hold is no answer at all rather than a guessed one.
std::string Ansi_Or_Empty(const wchar_t* text) {
  std::optional<std::string> bytes = To_Ansi(From_Wide(text));
  return bytes ? *bytes : std::string();
}

bool Ascii(const std::wstring& text) {
  for (wchar_t c : text)
    if (c > 0x7F) return false;
  return true;
}

// Wine's sound player opens no file whose name needs more than ASCII (it answers that it
// plays, and stays silent). The short name, where the file system keeps one, is the same file.
std::wstring Playable_Name(const std::wstring& name) {
  if (Ascii(name)) return name;
  DWORD length = GetShortPathNameW(name.c_str(), nullptr, 0);
  if (length == 0) return name;
  std::wstring short_name(length, L'\0');
  DWORD got = GetShortPathNameW(name.c_str(), short_name.data(), length);
  if (got == 0 || got >= length) return name;
  short_name.resize(got);
  return Ascii(short_name) ? short_name : name;
}

class Win32_Multimedia : public Multimedia_Backend {
 public:
  uint32_t Send_Command(std::string_view command, uint32_t answer_length,
                        std::string& answer) override {
    std::wstring wide = Wide(From_Ansi(command));
    // As many characters as the caller's buffer has bytes: what the system cuts for a short
    // buffer, it cuts here too (each character takes at least one byte in the code page).
    std::vector<wchar_t> buffer(size_t(answer_length) + 1, L'\0');
    MCIERROR error = mciSendStringW(wide.c_str(), answer_length ? buffer.data() : nullptr,
                                    answer_length, nullptr);
    answer = error == 0 && answer_length ? Ansi_Or_Empty(buffer.data()) : std::string();
    return uint32_t(error);
  }

  bool Error_Text(uint32_t error, std::string& text) override {
    wchar_t buffer[Error_Text_Length] = {};
    if (!mciGetErrorStringW(error, buffer, Error_Text_Length)) return false;
    text = Ansi_Or_Empty(buffer);
    return true;
  }

  bool Play_Sound(const char* sound, uint32_t flags) override {
    if (!sound) return PlaySoundW(nullptr, nullptr, 0);
    std::wstring name = Playable_Name(Wide(From_Ansi(sound)));
    return PlaySoundW(name.c_str(), nullptr, DWORD(flags));
  }

  // The system's own count: the layer's entry point of the same name would call back here.
  uint32_t Wave_Out_Devices() override { return ::waveOutGetNumDevs(); }
};

}  // namespace

std::unique_ptr<Multimedia_Backend> Start() { return std::make_unique<Win32_Multimedia>(); }

}  // namespace platform::win32_multimedia
