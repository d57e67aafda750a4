// Starting this program again: a copy (fork, the parent-death signal, nothing inherited,
// exec) or the process itself on its own command line.
#include "program_copies.h"
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include "descriptors.h"

namespace platform::linux_system {

std::string Program_File() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  path[length] = '\0';
  // Replaced by an upgrade while it runs: the system marks the name, which holds the new program.
  std::string file = path, deleted = " (deleted)";
  if (file.ends_with(deleted) && access(path, F_OK) != 0) file.resize(file.size() - deleted.size());
  return file;
}

namespace {

// The arguments this process was started with, each ending in '\0'.
std::string Own_Command_Line() {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

pid_t Start_Program_Copy(const std::vector<std::string>& arguments, const char* variable,
                         const std::string& value, int shared_file, const char* file_variable) {
  std::string program = Program_File();
  if (program.empty()) return -1;
  std::vector<std::string> texts = {program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t parent = getpid();
  pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(0);  // the parent is gone already
    if (variable) setenv(variable, value.c_str(), 1);
    Close_Others_On_Exec();  // the copy opens its own connection and devices
    if (shared_file >= 0 && file_variable && fcntl(shared_file, F_SETFD, 0) == 0)
      setenv(file_variable, std::to_string(shared_file).c_str(), 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

int Wait_For_Program_Copy(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void Start_Again() {
  std::string line = Own_Command_Line();
  line.push_back('\0');  // each argument ends in one; the last may have lost its own
  std::vector<char*> arguments;
  for (size_t at = 0; at + 1 < line.size(); at = line.find('\0', at) + 1) arguments.push_back(&line[at]);
  arguments.push_back(nullptr);
  std::fflush(nullptr);
  Close_Others_On_Exec();
  if (arguments.size() > 1) execv("/proc/self/exe", arguments.data());
  _exit(0);
}

std::string Program_Folder() {
  std::string file = Program_File();
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

}  // namespace platform::linux_system
