// The profile (INI) file services of the ANSI entry points: sections of "key=value" lines in
// a file of the ANSI code page, or of UTF-8 or UTF-16 after a byte order mark (as Notepad
// saves it); names and values cross these entry points as text of the code page.
#pragma once
#include <cstdint>
#include "text.h"

namespace platform {

// Reads the value of key_name in the section app_name: blanks around it and one pair of
// enclosing quotes removed; default_value when the key, the section or the file is missing,
// and when the value holds a character the code page lacks (only a Unicode file can).
// Names are compared without regard to case and end at their first NUL. returned_string
// is the caller's buffer of `size` bytes: on return it holds that buffer as text, at most
// size - 1 bytes of the value (never half a character) followed by NULs. Answers the
// number of bytes copied.
int32_t GetPrivateProfileStringA(Text_View app_name, Text_View key_name, Text_View default_value,
                                 Text& returned_string, int32_t size, Text_View file_name);

// Whether key_name of app_name has a line in the file whose value holds a character the code
// page lacks, so that GetPrivateProfileStringA answers the default for it: a caller that
// did not change that setting leaves the line as it is rather than store the default.
bool Profile_Value_Unreadable(Text_View app_name, Text_View key_name, Text_View file_name);

// Sets key_name in app_name to `string`, replacing its value in its line, adding the key at
// the end of its section, or the section at the end of the file, or creating the file (in
// the code page); every other line stays as it was, and the file keeps its encoding. The
// file is replaced whole, never left half written.
// Answers 0, leaving the file as it was, when a name or the value holds CR or LF or a
// character the code page lacks, or the file cannot be read or replaced (a read-only file
// is never replaced); else nonzero.
int32_t WritePrivateProfileStringA(Text_View app_name, Text_View key_name, Text_View string,
                                   Text_View file_name);

// Makes the writes of its lifetime one change of each file they write: they are answered
// at once and kept in memory, and Commit replaces each file once with all of them. A write
// the batch refuses spoils the whole batch: Commit then writes nothing. A batch that is not
// committed changes no file. Reads inside the batch see its writes. One batch at a time.
class Profile_Batch {
 public:
  Profile_Batch();
  ~Profile_Batch();
  Profile_Batch(const Profile_Batch&) = delete;
  Profile_Batch& operator=(const Profile_Batch&) = delete;

  // Answers whether every write of the batch was taken and every file now holds them all;
  // when not, each file that was not replaced is as it was before the batch.
  bool Commit();
};

}  // namespace platform
