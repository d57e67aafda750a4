// What the Linux profile store takes from the program beyond the port's calls: the folder of
// the program's settings, which the first save makes when it is missing.
#pragma once
#include <string>

namespace platform::linux_system {

// The program's settings folder (UTF-8, no trailing slash); "" (at first): no folder is made.
void Make_Folder_On_First_Save(std::string folder);

// Before `file` is written: makes the settings folder when `file` lies in it and the folder is
// missing (private to the user, as a configuration folder should be, with any missing folder
// above it). Any other file is left to its writer. False when the folder could not be made.
bool Prepare_For_Writing(const std::string& file);

}  // namespace platform::linux_system
