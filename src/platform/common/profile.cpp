// The profile services: the Windows text rules on the file's bytes (in the code page, or in
// UTF-8 or UTF-16 after a byte order mark), one read for a run of reads of an unchanged file,
// and a batch of writes that replaces the file once. The file system's part (reading,
// versions, replacing) is the system's profile store.
#include "platform/profile.h"
#include <algorithm>
#include <optional>
#include <string>
#include <vector>
#include "platform/codepage.h"
#include "profile_lines.h"
#include "platform/port/profile_store.h"
#include "settings_overrides.h"

namespace platform {
namespace {

using profile::Profile_Text;
using profile_store::Read_Status;

// The ANSI entry points take C strings: a name or value ends at its first NUL.
Text_View C_String(Text_View text) { return text.substr(0, text.find(u'\0')); }

Text_View Trim_Blanks(Text_View text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

bool Has_Line_Break(Text_View text) { return text.find_first_of(u"\r\n") != Text_View::npos; }

struct Cached_File {
  Text path;
  profile_store::File_Version version;
  std::optional<Profile_Text> text;
};

struct Pending_File {
  Text path;
  Profile_Text text;
};

// The service's state: the file of the last run of reads as it was read, and the batch.
struct Profile_Service {
  Cached_File last_read;
  bool batch_open = false;
  bool batch_failed = false;
  std::vector<Pending_File> batch;
};

Profile_Service& Service() {
  static Profile_Service service;
  return service;
}

Pending_File* Pending(const Text& path) {
  for (Pending_File& pending : Service().batch)
    if (pending.path == path) return &pending;
  return nullptr;
}

// The file's text as it is now: read again only when the file changed since the last read.
// Nothing, with the reason, when the file is missing or cannot be read.
const Profile_Text* Current_Text(const Text& path, Read_Status& status) {
  if (Pending_File* pending = Pending(path)) {
    status = Read_Status::Read;
    return &pending->text;
  }
  Cached_File& cache = Service().last_read;
  std::optional<profile_store::File_Version> version = profile_store::Version_Of(path);
  if (cache.text && version && cache.path == path && cache.version == *version) {
    status = Read_Status::Read;
    return &*cache.text;
  }
  cache.text.reset();  // the old text goes before the new one is read
  std::string bytes;
  status = profile_store::Read_File(path, bytes, cache.version);
  if (status != Read_Status::Read) return nullptr;
  cache.path = path;
  cache.text.emplace(std::move(bytes));
  return &*cache.text;
}

// The text a write changes: the file's, or an empty one for a file not yet there. Nothing
// when a file that is there cannot be read, so that it is never overwritten with one key.
std::optional<Profile_Text> Text_To_Change(const Text& path) {
  Read_Status status;
  const Profile_Text* text = Current_Text(path, status);
  if (text) return *text;
  if (status == Read_Status::Missing) return Profile_Text(std::string());
  return std::nullopt;
}

bool Replace(const Text& path, const Profile_Text& text) {
  Cached_File& cache = Service().last_read;
  if (cache.path == path) cache.text.reset();
  profile_store::Clear_Leftovers(path);
  return profile_store::Replace_File(path, text.File_Bytes());
}

// A write inside the batch changes the batch's copy of the file; the file itself waits.
bool Write_Into_Batch(const Text& path, Text_View section, Text_View key, Text_View value) {
  Pending_File* pending = Pending(path);
  if (!pending) {
    std::optional<Profile_Text> text = Text_To_Change(path);
    if (!text) return false;
    pending = &Service().batch.emplace_back(Pending_File{path, std::move(*text)});
  }
  return pending->text.Set(section, key, value);
}

// The value's first bytes that fit `room`, never ending in the first half of a character.
size_t Fitting_Length(const std::string& bytes, size_t room) {
  size_t length = 0;
  while (length < bytes.size()) {
    size_t step = Is_Ansi_Lead_Byte(static_cast<unsigned char>(bytes[length])) && length + 1 < bytes.size() ? 2 : 1;
    if (length + step > room) break;
    length += step;
  }
  return length;
}

}  // namespace

int32_t GetPrivateProfileStringA(Text_View app_name, Text_View key_name, Text_View default_value,
                                 Text& returned_string, int32_t size, Text_View file_name) {
  if (size <= 0) return 0;
  Text_View section = Trim_Blanks(C_String(app_name)), key = Trim_Blanks(C_String(key_name));
  // A value given for this run stands in for the file's own.
  if (std::optional<Text> given = settings_overrides::Find(C_String(file_name), section, key)) {
    size_t copied = std::min(given->size(), size_t(size) - 1);
    returned_string = given->substr(0, copied);
    returned_string.append(size_t(size) - copied, u'\0');
    return int32_t(copied);
  }
  std::optional<std::string> value;
  Read_Status status;
  if (const Profile_Text* text = Current_Text(Text(C_String(file_name)), status)) value = text->Value(section, key);
  if (!value) value = To_Ansi(Trim_Blanks(C_String(default_value))).value_or(std::string());
  size_t copied = Fitting_Length(*value, size_t(size) - 1);
  returned_string = From_Ansi(std::string_view(*value).substr(0, copied));
  returned_string.append(size_t(size) - copied, u'\0');
  return int32_t(copied);
}

bool Profile_Value_Unreadable(Text_View app_name, Text_View key_name, Text_View file_name) {
  Text_View section = Trim_Blanks(C_String(app_name)), key = Trim_Blanks(C_String(key_name));
  if (settings_overrides::Find(C_String(file_name), section, key)) return false;
  Read_Status status;
  const Profile_Text* text = Current_Text(Text(C_String(file_name)), status);
  return text && text->Has_Key(section, key) && !text->Value(section, key);
}

int32_t WritePrivateProfileStringA(Text_View app_name, Text_View key_name, Text_View string,
                                   Text_View file_name) {
  Profile_Service& service = Service();
  Text_View section = Trim_Blanks(C_String(app_name)), key = Trim_Blanks(C_String(key_name));
  Text_View value = C_String(string);
  // The ANSI entry points carry only the code page's characters, whatever the file's encoding.
  bool acceptable = !Has_Line_Break(section) && !Has_Line_Break(key) && !Has_Line_Break(value) &&
                    To_Ansi(section) && To_Ansi(key) && To_Ansi(value);
  Text path(C_String(file_name));
  if (service.batch_open) {
    bool written = acceptable && Write_Into_Batch(path, section, key, value);
    service.batch_failed = service.batch_failed || !written;
    return written ? 1 : 0;
  }
  if (!acceptable) return 0;
  std::optional<Profile_Text> text = Text_To_Change(path);
  if (!text || !text->Set(section, key, value)) return 0;
  return Replace(path, *text) ? 1 : 0;
}

Profile_Batch::Profile_Batch() {
  Profile_Service& service = Service();
  service.batch_open = true;
  service.batch_failed = false;
  service.batch.clear();
}

Profile_Batch::~Profile_Batch() {
  Profile_Service& service = Service();
  service.batch_open = false;
  service.batch.clear();
}

bool Profile_Batch::Commit() {
  Profile_Service& service = Service();
  bool committed = service.batch_open && !service.batch_failed;
  service.batch_open = false;
  for (const Pending_File& pending : service.batch)
    committed = committed && Replace(pending.path, pending.text);
  service.batch.clear();
  return committed;
}

}  // namespace platform
