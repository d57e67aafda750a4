// Where the Linux program keeps Vortan.ini, as this machine's folders and variables decide.
#include "settings_folder.h"
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include "platform/linux/system/program_copies.h"

namespace vortan::settings_folder {
namespace {

const char* const File_Name = "Vortan.ini";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string Account_Home() {
  const passwd* user = getpwuid(geteuid());
  return user && user->pw_dir ? user->pw_dir : "";
}

std::string Folder_Of(const std::string& file) {
  size_t slash = file.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

// A folder that belongs to someone else (HOME kept by sudo, su without a login) is not this
// user's: root would leave files there that the owner could no longer change. A folder not
// made yet is someone else's when the nearest folder above it that exists is: root would make
// it inside that user's home. Root's own folders (the system's, /tmp) are anyone's to make in.
bool Someone_Elses(const std::string& folder) {
  if (folder.empty()) return false;
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return info.st_uid != geteuid();
  std::string above = folder;
  while (stat(above.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return true;  // a folder this user cannot look into
    std::string parent = Folder_Of(above);
    if (parent == above) return false;
    above = parent;
  }
  return info.st_uid != geteuid() && info.st_uid != 0;
}

std::string Home_Folder() {
  std::string home = Variable("HOME");
  if (home.empty() || Someone_Elses(home)) return Account_Home();
  return home;
}

std::string Config_Home() {
  std::string base = Variable("XDG_CONFIG_HOME");
  return Someone_Elses(base) ? "" : base;
}

std::string Without_Trailing_Slashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Under(const std::string& path, const std::string& base) {
  return path == base || path.rfind(base + "/", 0) == 0;
}

// The system's own folders, and the bin folder of any prefix that an install laid out (the
// daemon's panel file sits in its share folder).
bool Installed_Location(const std::string& folder) {
  for (const char* system : {"/usr", "/bin", "/sbin", "/snap"})
    if (Under(folder, system)) return true;
  return access((Folder_Of(folder) + "/share/xscreensaver/config/vortan.xml").c_str(), F_OK) == 0;
}

}  // namespace

std::string Per_User_Folder(const std::string& xdg_config_home, const std::string& home) {
  // A relative value of the variable is to be ignored, as the base-directory rules say.
  if (!xdg_config_home.empty() && xdg_config_home[0] == '/')
    return Without_Trailing_Slashes(xdg_config_home) + "/vortan";
  if (home.empty()) return "";
  return Without_Trailing_Slashes(home) + "/.config/vortan";
}

std::string Choose(const Facts& facts) {
  bool portable = !facts.installed && (facts.file_beside_program || facts.program_folder_writable);
  if (portable) return facts.program_folder;
  std::string own = Per_User_Folder(facts.xdg_config_home, facts.home);
  return own.empty() ? facts.program_folder : own;
}

Facts Look_Up(const std::string& program_folder) {
  Facts facts;
  facts.program_folder = program_folder;
  facts.installed = Installed_Location(program_folder);
  std::string beside = (program_folder == "/" ? "" : program_folder) + "/" + File_Name;
  facts.file_beside_program = access(beside.c_str(), F_OK) == 0;
  facts.program_folder_writable = access(program_folder.c_str(), W_OK | X_OK) == 0;
  facts.xdg_config_home = Config_Home();
  facts.home = Home_Folder();
  return facts;
}

std::string Settings_Folder(const std::string& program_folder) { return Choose(Look_Up(program_folder)); }

std::string Settings_Folder() { return Settings_Folder(platform::linux_system::Program_Folder()); }

}  // namespace vortan::settings_folder
