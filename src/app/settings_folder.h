// Where the Linux program keeps Vortan.ini: beside the program for a portable copy, otherwise
// (an installed program) in the user's own configuration folder, which the first save makes.
#pragma once
#include <string>

namespace vortan::settings_folder {

// What the choice depends on, as this machine answers it.
struct Facts {
  std::string program_folder;     // the program's folder, no trailing slash
  bool installed = false;         // a system folder, or the bin folder of an install prefix
  bool file_beside_program = false;
  bool program_folder_writable = false;
  std::string xdg_config_home;    // the variable's value; "" when unset or another user's
  std::string home;               // the user's home folder; "" when unknown
};

// The folder whose Vortan.ini the program reads and writes (UTF-8, no trailing slash).
std::string Choose(const Facts& facts);
// The user's own folder for the file ($XDG_CONFIG_HOME/vortan, else ~/.config/vortan);
// "" when the user has no home folder.
std::string Per_User_Folder(const std::string& xdg_config_home, const std::string& home);

Facts Look_Up(const std::string& program_folder);
std::string Settings_Folder(const std::string& program_folder);  // Choose(Look_Up(...))
std::string Settings_Folder();  // of the running program

}  // namespace vortan::settings_folder
