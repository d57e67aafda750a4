// The picture catalogue: the folder's pictures of the enabled kinds, sorted, and the order
// in which the saver shows them; the two existence tests of folders and files.
#pragma once
#include <cstdint>
#include "../platform/text.h"

namespace vortan {

int16_t Folder_Check(const platform::Text& folder);
int16_t File_Check(const platform::Text& path);
void Make_FileList(const platform::Text& folder);
void Collect_Files(const platform::Text& pattern, int16_t attr);
platform::Text Dir_Part(const platform::Text& pattern);
void Sort_FileList();
void Make_Order();

}  // namespace vortan
