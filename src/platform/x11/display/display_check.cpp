// One connection to the display named by DISPLAY, opened before Qt starts and then used
// for our own drawing; further connections opened the same patient way. The toolkit's
// platform and its start are checked here too, so that a bad one is told in a line.
#include "display_check.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QString>
#include <X11/Xlib.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

namespace platform::x11_display {

namespace {

// The module's state.
struct Display_Check {
  Display* checked = nullptr;  // the connection Require_Display opened, until it is taken
  bool refused = false;        // the server refused us once: asking again only repeats it
  QtMessageHandler toolkit_handler = nullptr;  // the toolkit's own, for all but its fatal messages
};

Display_Check& State() {
  static Display_Check state;
  return state;
}

// The toolkit's switches with the variable each stands for.
constexpr const char* Switch_Variables[][2] = {
    {"-display", "DISPLAY"}, {"-platform", "QT_QPA_PLATFORM"}, {"-platformpluginpath", "QT_QPA_PLATFORM_PLUGIN_PATH"}};

// The Qt windows are drawn for X11 (the skin's artwork, the saver's grabs and its drawing
// by the X server): on a Wayland session Qt would take its Wayland plugin, so unless the
// user names a platform the windows go to X11, which is Xwayland there. Answers whether the
// user named one.
bool Prefer_X11_Toolkit() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return false;
}

// Qt goes to the X server unless it is told to use another platform.
bool Toolkit_Needs_X() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  return !(platform && *platform && std::strncmp(platform, "xcb", 3) != 0);
}

// The platforms the toolkit's plugins offer, by the names their metadata gives, in lower case:
// the toolkit looks in the folder the variable names and in "platforms" of each plugin folder.
std::vector<std::string> Toolkit_Platforms() {
  QStringList folders;
  QString named = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
  if (!named.isEmpty()) folders << named;
  for (const QString& folder : QCoreApplication::libraryPaths()) folders << folder + "/platforms";
  std::vector<std::string> names;
  for (const QString& folder : folders)
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
      QJsonObject data = QPluginLoader(file.absoluteFilePath()).metaData().value("MetaData").toObject();
      for (const QJsonValue& key : data.value("Keys").toArray()) names.push_back(key.toString().toLower().toStdString());
    }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// The variable's platforms, as the toolkit reads it: "name;other" tries each in turn, and
// "name:option=value" gives the plugin its options.
std::vector<std::string> Named_Platforms(const std::string& value) {
  std::vector<std::string> names;
  for (size_t start = 0; start <= value.size();) {
    size_t end = std::min(value.find(';', start), value.size());
    std::string name = value.substr(start, std::min(value.find(':', start), end) - start);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!name.empty()) names.push_back(name);
    start = end + 1;
  }
  return names;
}

// A platform the toolkit cannot even find would end the program in an abort.
void Require_Platform() {
  std::string value = std::getenv("QT_QPA_PLATFORM");
  std::vector<std::string> offered = Toolkit_Platforms();
  for (const std::string& name : Named_Platforms(value))
    if (std::binary_search(offered.begin(), offered.end(), name)) return;
  std::string list;
  for (const std::string& name : offered) list += (list.empty() ? "" : ", ") + name;
  std::fprintf(stderr, "vortan: the toolkit has no platform \"%s\" (it has: %s)\n", value.c_str(), list.c_str());
  std::exit(1);
}

// What one attempt at a connection came to.
struct Attempt {
  Display* display = nullptr;
  int error = 0;     // errno, after a failure
  std::string said;  // what the X libraries wrote on stderr meanwhile
};

// Text as one line: its lines joined, the last line break left out.
std::string One_Line(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
  return text;
}

// A server that refuses a client ("Authorization required, but no authorization protocol
// specified") has its reason written on stderr by the X libraries themselves, and errno
// tells nothing (it is often the EAGAIN of their own reads): what they write is the one sign
// of the refusal. So stderr goes to a memory file while they try; what came is kept.
Attempt Try_Connection(const char* name) {
  Attempt attempt;
  int memory = memfd_create("vortan-x-connection", MFD_CLOEXEC);
  int saved = memory >= 0 ? dup(STDERR_FILENO) : -1;
  if (saved >= 0) dup2(memory, STDERR_FILENO);
  errno = 0;
  attempt.display = XOpenDisplay(name);
  attempt.error = errno;
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
    char buffer[4096];
    ssize_t got = pread(memory, buffer, sizeof buffer, 0);
    if (got > 0) attempt.said.assign(buffer, size_t(got));
  }
  if (memory >= 0) close(memory);
  return attempt;
}

// A server that takes the connection and never answers (stopped, or hung) would hold the
// program in the X libraries' read for ever: past the deadline that is told in one line and
// the program ends. The line goes to stderr as it was before the libraries' words were
// caught, so it is seen.
class Answer_Deadline {
 public:
  explicit Answer_Deadline(const char* name) : name_(name), stderr_(dup(STDERR_FILENO)) {
    watch_ = std::thread([this] { Watch(); });
  }
  ~Answer_Deadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      answered_ = true;
    }
    wake_.notify_one();
    watch_.join();
    if (stderr_ >= 0) close(stderr_);
  }
  Answer_Deadline(const Answer_Deadline&) = delete;
  Answer_Deadline& operator=(const Answer_Deadline&) = delete;

 private:
  static constexpr auto Limit = std::chrono::seconds(5);
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, Limit, [this] { return answered_; })) return;
    std::string line = "vortan: the display " + name_ + " does not answer (nothing in " +
                       std::to_string(Limit.count()) + " s)\n";
    [[maybe_unused]] ssize_t told = write(stderr_, line.data(), line.size());  // no other way to tell it
    _exit(1);
  }
  std::string name_;
  int stderr_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool answered_ = false;
  std::thread watch_;
};

// Now and then a connection fails and the next attempt succeeds: EAGAIN while the server
// tears down a large client (longer on a loaded machine), ECONNRESET while it resets itself
// after its last client left. Two seconds of retries ride that out. Those failures come
// silently; one the libraries explain is the server's answer, and it is told once.
Display* Connect(const char* name) {
  Display_Check& state = State();
  if (state.refused) return nullptr;
  Answer_Deadline deadline(name);
  for (int attempt = 0;; ++attempt) {
    Attempt tried = Try_Connection(name);
    if (!tried.display && !tried.said.empty()) {
      std::fprintf(stderr, "vortan: cannot open display %s: %s\n", name, One_Line(tried.said).c_str());
      state.refused = true;
      return nullptr;
    }
    std::fputs(tried.said.c_str(), stderr);  // another thread's words, written meanwhile
    if (tried.display) return tried.display;
    if ((tried.error != EAGAIN && tried.error != ECONNRESET) || attempt == 400) {
      errno = tried.error;
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The toolkit's fatal message ends the program in one line; other messages take their way.
void On_Toolkit_Message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    State().toolkit_handler(type, context, message);
    return;
  }
  std::string reason = message.toStdString();
  std::fprintf(stderr, "vortan: the toolkit gave up: %s\n", reason.substr(0, reason.find('\n')).c_str());
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

void Take_Toolkit_Switches(const std::vector<std::string>& arguments) {
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    for (const auto& [name, variable] : Switch_Variables)
      if (arguments[i] == name) setenv(variable, arguments[i + 1].c_str(), 1);
}

void* Open_Display() {
  Display_Check& state = State();
  if (Display* display = state.checked) {
    state.checked = nullptr;
    return display;
  }
  const char* name = std::getenv("DISPLAY");
  return name && *name ? Connect(name) : nullptr;
}

void Require_Display() {
  if (Prefer_X11_Toolkit()) Require_Platform();
  if (!Toolkit_Needs_X()) return;
  const char* name = std::getenv("DISPLAY");
  Display* display = name && *name ? Connect(name) : nullptr;
  if (display) {
    State().checked = display;
    return;
  }
  if (State().refused) std::exit(1);  // the refusal is told already
  if (name && *name) std::fprintf(stderr, "vortan: cannot open display %s (%s)\n", name, std::strerror(errno));
  else std::fprintf(stderr, "vortan: cannot open display (DISPLAY is not set)\n");
  std::exit(1);
}

void Catch_Toolkit_Fatal_Messages() {
  // Without a handler of the program's own the toolkit answers with its default one.
  State().toolkit_handler = qInstallMessageHandler(On_Toolkit_Message);
}

}  // namespace platform::x11_display
