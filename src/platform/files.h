// The forms runtime's file services: the directory search with an attribute filter, the
// attribute query of a file, and opening a file for reading.
#pragma once
#include <cstdint>
#include <memory>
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
