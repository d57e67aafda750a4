// Starting a copy of this program: fork, the parent-death signal, nothing inherited, exec.
#include "program_copies.h"
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <cstdlib>
#include "descriptors.h"

namespace platform::linux_system {
namespace {

std::string Program_File() {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  path[length] = '\0';
  return path;
}

}  // namespace

pid_t Start_Program_Copy(const std::vector<std::string>& arguments, const char* variable,
                         const std::string& value) {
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
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

}  // namespace platform::linux_system
