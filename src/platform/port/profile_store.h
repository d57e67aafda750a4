// The operating system's part of the profile services: a profile file read whole, the mark
// of its present content, and its replacement in one step.
// One implementation per system (see link_seams.h).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include "platform/text.h"

namespace platform::profile_store {

// What tells one content of a file from another: which file it is (a replaced file is a new
// one), how long it is, and when it last changed. Equal versions mean the bytes read before
// are still the file's bytes.
struct File_Version {
  uint64_t volume = 0, identity = 0;  // the file itself, as the file system numbers it
  uint64_t size = 0;
  int64_t stamp = 0;  // time of the last change, as fine as the file system keeps it
  bool operator==(const File_Version&) const = default;
};

enum class Read_Status { Read, Missing, Failed };

// Reads the file whole into `bytes` and tells its version as it was read. Only a regular
// file is read (a link is followed), and reading never waits on a pipe or a device: those
// are Failed. Missing when there is no such file or folder.
Read_Status Read_File(const Text& path, std::string& bytes, File_Version& version);

// The version of the file as it is now, without reading it; nothing when it is missing or
// not a regular file.
std::optional<File_Version> Version_Of(const Text& path);

// Replaces the file with `bytes` so that any reader, and the file after a crash, sees either
// the old or the new content: the new content goes to a temporary file in the same folder,
// reaches the disk, and takes the old file's place. A link is followed, so that the file it
// names is replaced and the link stays, only where the writer may trust it (on POSIX: the
// writer's own link in a folder others may not write); any other link is refused, as it may
// be another user's trap. The new file keeps the old one's permissions and, where the writer
// may, its owner; a first file gets the user's usual permissions. A file marked read-only,
// one the writer may not write, or something other than a regular file is refused and left
// as it is. Answers whether the new content is in place.
bool Replace_File(const Text& path, const std::string& bytes);

// Removes the temporary files that replacements of this file left behind when they were
// stopped before their end (a killed program). Nothing else in the folder is touched.
void Clear_Leftovers(const Text& path);

}  // namespace platform::profile_store
