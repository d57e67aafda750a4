// The command-string interpreter of the Linux multimedia backend: splits a command into
// its words, finds the device by name, and passes the words on; plus the sound player.
#include <cstdlib>
#include <map>
#include "audio_output.h"
#include "platform/codepage.h"
#include "devices.h"
#include "platform/common/mci_errors.h"
#include "mci.h"
#include "platform/multimedia.h"

namespace platform::linux_multimedia {

std::optional<long> Read_Whole(const std::string& text) {
  // Index of the first digit. For "-250" it is 1, and the three characters from there are checked.
  // An empty text or a lone "-" has no digits after it and is refused.
  size_t digits = text.size() > 0 && text[0] == '-' ? 1 : 0;
  // At most nine digits, leading zeros included, so the value fits even a 32-bit long and strtol
  // cannot overflow.
  if (text.size() == digits || text.size() > digits + 9 ||
      text.find_first_not_of("0123456789", digits) != std::string::npos)
    return std::nullopt;
  return std::strtol(text.c_str(), nullptr, 10);
}

namespace {

struct Word {
  std::string text;  // as written, quotes removed
  // Kept so that a quoted word is never taken for a verb or an option keyword.
  bool quoted;
};

// Changes ASCII letters only. The bytes of other UTF-8 characters pass through unchanged, so names
// that differ in the case of such letters stay different.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// A closing quote ends its word even with no blank after it: "a"b gives a and b. A quote inside an
// unquoted word is an ordinary character, and "" gives an empty word.
uint32_t Split(const std::string& command, std::vector<Word>& words) {
  size_t at = 0;
  while (true) {
    at = command.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos) return Ok;
    if (command[at] == '"') {
      size_t close = command.find('"', at + 1);
      if (close == std::string::npos) return Unclosed_Quote;
      words.push_back({command.substr(at + 1, close - at - 1), true});
      at = close + 1;
    } else {
      size_t end = command.find_first_of(" \t\r\n", at);
      // Without a following blank the word takes the rest of the command. `at` is then npos, and
      // the next search ends the loop.
      words.push_back({command.substr(at, end == std::string::npos ? end : end - at), false});
      at = end;
    }
  }
}

bool Is(const Word& word, const char* keyword) { return !word.quoted && Lower(word.text) == keyword; }

class Linux_Multimedia : public Multimedia_Backend {
 public:
  uint32_t Send_Command(std::string_view command, uint32_t, std::string& answer) override {
    std::vector<Word> words;
    if (uint32_t error = Split(To_Utf8(From_Ansi(command)), words)) return error;
    if (words.empty()) return Missing_Value;
    // A quoted verb becomes empty and so fails the check below as an unknown command.
    std::string verb = words[0].quoted ? "" : Lower(words[0].text);
    if (verb != "open" && verb != "close" && verb != "play" && verb != "stop" && verb != "status" &&
        verb != "set")
      return Unknown_Command;
    if (words.size() < 2) return Missing_Value;
    std::vector<Word> rest(words.begin() + 2, words.end());
    std::string name = Lower(words[1].text);
    // Open gets the word as written, because a file path keeps its case; the lookups below use the
    // lower-cased name.
    if (verb == "open") return Open(words[1], rest);
    if (verb == "close" && name == "all" && rest.empty()) {
      devices_.clear();
      return Ok;
    }
    auto found = devices_.find(name);
    if (found == devices_.end()) return Not_Open;
    Device& device = *found->second;
    if (verb == "close") {
      if (!rest.empty()) return Bad_Keyword;
      // Destroys the device, so `device` must not be used after this.
      devices_.erase(found);
      return Ok;
    }
    if (verb == "stop") return rest.empty() ? device.Stop() : Bad_Keyword;
    if (verb == "play") return Play(device, rest);
    Words item;
    for (const Word& word : rest) item.push_back(Lower(word.text));
    if (item.empty()) return Missing_Value;
    return verb == "status" ? device.Status(item, answer) : device.Set(item);
  }

  bool Error_Text(uint32_t error, std::string& text) override {
    const char* known = mci::Error_Text(error);
    if (known) text = known;
    return known != nullptr;
  }

  bool Play_Sound(const char* sound, uint32_t flags) override {
    if (!sound) {
      output_.Stop_Sound();
      return true;
    }
    bool async = flags & SND_ASYNC, loop = flags & SND_LOOP;
    // A looping sound has no end to wait for, so it is accepted only together with SND_ASYNC.
    if (loop && !async) return false;
    return output_.Play_Sound(To_Utf8(From_Ansi(sound)), loop, !async);
  }

  uint32_t Wave_Out_Devices() override { return output_.Ready() ? 1 : 0; }

 private:
  // open <type> [alias <name>] | open <element> type <type> [alias <name>]; "shareable" is allowed.
  uint32_t Open(const Word& first, const std::vector<Word>& rest) {
    std::optional<std::string> type, alias;
    for (size_t i = 0; i < rest.size(); ++i) {
      if (Is(rest[i], "shareable")) continue;
      bool is_type = Is(rest[i], "type"), is_alias = Is(rest[i], "alias");
      if (!is_type && !is_alias) return Bad_Keyword;
      // The word after a keyword is taken as its value whatever it says. If a keyword is repeated,
      // the last value counts.
      if (i + 1 >= rest.size()) return Missing_Value;
      (is_type ? type : alias) = rest[++i].text;
    }
    // With `open Song.mp3 type mpegvideo` the element is Song.mp3 and the name song.mp3. With
    // `open cdaudio` the element is empty, and kind and name are both cdaudio.
    std::string element = type ? first.text : "";
    std::string kind = Lower(type.value_or(first.text));
    std::string name = Lower(alias.value_or(type ? element : kind));
    if (kind != "cdaudio" && kind != "mpegvideo") return Unknown_Device_Type;
    if (kind == "mpegvideo" && element.empty()) return Missing_Value;
    // Checked before opening, since the assignment below would otherwise replace and destroy the
    // device already using the name.
    if (devices_.count(name)) return Already_Open;
    uint32_t error = Ok;
    std::unique_ptr<Device> device = kind == "cdaudio" ? Open_Cd_Audio(output_, element, error)
                                                       : Open_Mpeg_Video(output_, element, error);
    if (device) devices_[name] = std::move(device);
    return error;
  }

  // play <name> [from <position>] [to <position>]
  static uint32_t Play(Device& device, const std::vector<Word>& rest) {
    // Passed on as text; the device decides what a valid position is.
    std::optional<std::string> from, to;
    for (size_t i = 0; i < rest.size(); ++i) {
      bool is_from = Is(rest[i], "from"), is_to = Is(rest[i], "to");
      if (!is_from && !is_to) return Bad_Keyword;
      if (i + 1 >= rest.size()) return Missing_Value;
      (is_from ? from : to) = rest[++i].text;
    }
    return device.Play(from, to);
  }

  // Must stay declared before devices_: members are destroyed in reverse order, and the destructor
  // of Mpeg_Video still uses the output.
  Audio_Output output_;
  std::map<std::string, std::unique_ptr<Device>> devices_;  // by name; closed before the output
};

}  // namespace

std::unique_ptr<Multimedia_Backend> Start() { return std::make_unique<Linux_Multimedia>(); }

}  // namespace platform::linux_multimedia
