// The picture catalogue: the folder's pictures of the enabled kinds, sorted, the names its
// listing read, and the order in which the saver shows them; the two existence tests.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/text.h"

namespace vortan {

int16_t Folder_Check(const platform::Text& folder);
int16_t File_Check(const platform::Text& path);
void Make_FileList(const platform::Text& folder);
// The list entry of each path File_List(1) to File_List(File_Count) as the last
// Make_FileList's listing read it: the name as the folder spells it, where the path is still
// the one that listing gave and a directory search for it surely finds that entry; null
// where the path is to be searched.
std::vector<const platform::Text*> Listed_Names();
void Collect_Files(const platform::Text& pattern, int16_t attr);
platform::Text Dir_Part(const platform::Text& pattern);
void Sort_FileList();
void Make_Order();

}  // namespace vortan
