// The forms runtime's file services: the directory search with an attribute filter, the
// attribute query of a file, a folder's listing with both at once, and opening a file for reading.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "text.h"

namespace platform {

// Attribute values as the runtime reports them.
enum File_Attribute : int16_t {
  Attr_Normal = 0,
  Attr_Read_Only = 1,
  Attr_Hidden = 2,
  Attr_System = 4,
  Attr_Volume = 8,
  Attr_Directory = 16,
  Attr_Archive = 32,
};

#ifdef _WIN32
constexpr char16_t Path_Separator = u'\\';
constexpr bool Ends_Folder_Part(char16_t c) { return c == u'\\' || c == u':'; }
#else
constexpr char16_t Path_Separator = u'/';
constexpr bool Ends_Folder_Part(char16_t c) { return c == u'/'; }
#endif

// The runtime's Dir: the names in one folder that match a pattern ("*" and "?", compared
// without regard to case; "*.*" is every name), in the folder's own order. Plain files
// always take part; hidden, system and directory entries only when the filter holds their
// bit. Special files (pipes, sockets, devices) and names the program cannot spell are
// never returned. "" ends the search; a folder that is missing yields "" at once, one
// that cannot be read raises Err_Path_Access.
class Dir_Search {
 public:
  Dir_Search();
  ~Dir_Search();
  Dir_Search(const Dir_Search&) = delete;
  Dir_Search& operator=(const Dir_Search&) = delete;

  Text First(Text_View pattern, int attributes);
  Text Next();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// GetAttr: read-only, hidden, system, directory and archive, no other bits. A file is
// archive, read-only when its owner may not write it, hidden when its name starts with a
// dot; attributes the file system keeps for Windows (Samba's user.DOSATTRIB, FAT's own)
// take their place. Special files are system. Err_File_Not_Found when there is no such file.
int16_t GetAttr(Text_View path);

// One entry of a folder's listing.
struct Listed_Entry {
  Text name;               // as the folder spells it
  int pattern = 0;         // the first of the listing's patterns that the name matches
  int16_t attributes = 0;  // what GetAttr reads for it
  bool gone = false;       // it went away before its attributes could be read
};

// What a Dir_Search for each of the patterns and a GetAttr for each name found would
// answer, from one read of the folder: the names that match any of the patterns, under the
// same filter and rules, in the folder's own order. The patterns search one folder (that of
// the first). A missing folder lists nothing; one that cannot be opened raises
// Err_Path_Access (Err_Bad_File_Name for a name the system refuses); a read failing part
// way ends the listing with the entries read so far.
std::vector<Listed_Entry> List_Folder(const std::vector<Text>& patterns, int attributes);

// What Dir_Search::First(path, attributes) answers for each of the paths, from one listing
// of the folder of the first; a path of another folder is searched on its own.
std::vector<Text> First_Names(const std::vector<Text>& paths, int attributes);

// A file opened for sequential reading. Only regular files open, and opening never waits
// on a pipe or a device. Open raises Err_File_Not_Found, Err_Path_Access,
// Err_Bad_File_Name, or Err_File_Already_Open while this one is open.
class Input_File {
 public:
  Input_File() = default;
  ~Input_File();
  Input_File(const Input_File&) = delete;
  Input_File& operator=(const Input_File&) = delete;

  void Open(Text_View path);
  void Close();
  bool Is_Open() const { return handle_ >= 0; }

 private:
  int handle_ = -1;
};

}  // namespace platform
