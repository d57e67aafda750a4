// KWin's screenshot service: CaptureScreen on the session bus with the write end of a pipe;
// the answer describes the picture (size, row length, QImage format), then KWin writes the
// raw rows into the pipe, which we read until the last byte or the deadline.
#include "kwin_capture.h"
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include "connection.h"
#include "platform/linux/system/program_copies.h"
#include "platform/linux/system/session_bus.h"

namespace platform::wayland_display {
namespace {

constexpr const char* Service = "org.kde.KWin.ScreenShot2";
constexpr const char* Object = "/org/kde/KWin/ScreenShot2";
// The largest area the saver draws (an 8K monitor fits), and rows padded by a little at most.
constexpr uint32_t Largest_Side = 16384;
constexpr uint64_t Largest_Area = 33554432;
constexpr uint32_t Largest_Row_Padding = 4096;
constexpr size_t Longest_Refusal = 200;

// QImage's formats of four bytes a pixel, as KWin names them in its answer.
enum Picture_Format : uint32_t {
  Rgb32 = 4,  // 0xffRRGGBB words: XRGB8888 as it is
  Argb32 = 5,
  Argb32_Premultiplied = 6,
  Rgbx8888 = 16,  // bytes R, G, B, X
  Rgba8888 = 17,
  Rgba8888_Premultiplied = 18,
};

bool Words_Of_Xrgb(uint32_t format) { return format == Rgb32 || format == Argb32 || format == Argb32_Premultiplied; }
bool Bytes_Of_Rgbx(uint32_t format) {
  return format == Rgbx8888 || format == Rgba8888 || format == Rgba8888_Premultiplied;
}

// A text from the other side, fit for one line of stderr.
std::string One_Line(std::string text) {
  if (text.size() > Longest_Refusal) text = text.substr(0, Longest_Refusal) + "...";
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// Answers that mean the service is not there at all: no KWin, or one without it.
bool No_Such_Service(const std::string& error_name) {
  static const char* const absent[] = {
      "org.freedesktop.DBus.Error.ServiceUnknown",  "org.freedesktop.DBus.Error.NameHasNoOwner",
      "org.freedesktop.DBus.Error.UnknownMethod",   "org.freedesktop.DBus.Error.UnknownObject",
      "org.freedesktop.DBus.Error.UnknownInterface"};
  for (const char* name : absent)
    if (error_name == name) return true;
  return false;
}

uint64_t Milliseconds_Until(uint64_t deadline_ns) {
  uint64_t now = Clock_Ns();
  return deadline_ns > now ? (deadline_ns - now + 999'999) / 1'000'000 : 0;
}

}  // namespace

// The bus's side: a private main context of our own whose callbacks run only while we wait.
struct Kwin_Capture::Call {
  GMainContext* context = g_main_context_new();
  GCancellable* cancellable = g_cancellable_new();
  GDBusConnection* bus = nullptr;
  GVariant* answer = nullptr;
  std::string output;
  std::string refusal;
  int read_end = -1, write_end = -1;
  bool sent = false, over = false;

  ~Call() {
    g_cancellable_cancel(cancellable);
    while (g_main_context_iteration(context, FALSE)) {
    }
    if (answer) g_variant_unref(answer);
    if (bus) g_object_unref(bus);
    g_object_unref(cancellable);
    g_main_context_unref(context);
    if (read_end >= 0) close(read_end);
    if (write_end >= 0) close(write_end);
  }

  // Runs the context's callbacks until `done` or the deadline.
  void Wait_Until(uint64_t deadline_ns, const std::function<bool()>& done) {
    linux_system::Iterate_Until(context, deadline_ns, done);
  }

  void Connected(GAsyncResult* result) {
    GError* error = nullptr;
    bus = g_dbus_connection_new_for_address_finish(result, &error);
    if (!bus) {
      g_error_free(error);
      over = true;  // no bus to ask: as if there were no service
      return;
    }
    Send();
  }

  void Send() {
    GUnixFDList* fds = g_unix_fd_list_new();
    int index = g_unix_fd_list_append(fds, write_end, nullptr);
    close(write_end);  // the list holds its own copy; KWin's is the one left once it is sent
    write_end = -1;
    if (index < 0) {
      g_object_unref(fds);
      over = true;
      return;
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
    g_dbus_connection_call_with_unix_fd_list(
        bus, Service, Object, Service, "CaptureScreen",
        g_variant_new("(sa{sv}h)", output.c_str(), &options, index), G_VARIANT_TYPE("(a{sv})"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, G_MAXINT, fds, cancellable,
        [](GObject* bus, GAsyncResult* result, gpointer data) {
          static_cast<Call*>(data)->Answered(G_DBUS_CONNECTION(bus), result);
        },
        this);
    g_object_unref(fds);
    sent = true;
  }

  void Answered(GDBusConnection* from, GAsyncResult* result) {
    over = true;
    GError* error = nullptr;
    answer = g_dbus_connection_call_with_unix_fd_list_finish(from, nullptr, result, &error);
    if (answer) return;
    gchar* remote = g_dbus_error_get_remote_error(error);
    std::string name = remote ? remote : "";
    g_free(remote);
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) name = "cancelled";
    g_dbus_error_strip_remote_error(error);
    if (name.ends_with(".NoAuthorized"))
      refusal = name + ": no installed entry names " + linux_system::Program_File() +
                " with X-KDE-DBUS-Restricted-Interfaces=" + Service;
    else if (!No_Such_Service(name) && !g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CLOSED))
      refusal = (name.empty() ? "" : name + ": ") + One_Line(error->message);
    g_error_free(error);
  }
};

std::unique_ptr<Kwin_Capture> Kwin_Capture::Begin(const std::string& output_name, uint64_t deadline_ns) {
  std::string address = linux_system::Session_Bus_Address();
  if (address.empty() || output_name.empty() || output_name[0] == '#') return nullptr;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
  std::unique_ptr<Kwin_Capture> capture(new Kwin_Capture());
  capture->call_ = std::make_unique<Call>();
  Call& call = *capture->call_;
  call.read_end = ends[0], call.write_end = ends[1];
  call.output = output_name;
  // Connecting takes a round trip or two; the answer is awaited by Finish, while the
  // program starts.
  g_main_context_push_thread_default(call.context);
  g_dbus_connection_new_for_address(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, call.cancellable,
      [](GObject*, GAsyncResult* result, gpointer data) { static_cast<Call*>(data)->Connected(result); }, &call);
  g_main_context_pop_thread_default(call.context);
  call.Wait_Until(deadline_ns, [&call] { return call.sent || call.over; });
  if (!call.sent) return nullptr;
  return capture;
}

Kwin_Capture::~Kwin_Capture() = default;

bool Kwin_Capture::Finish(uint64_t deadline_ns) {
  Call& call = *call_;
  call.Wait_Until(deadline_ns, [&call] { return call.over; });
  if (!call.over) return Refuse("no answer in time");
  if (!call.answer) return Refuse(call.refusal);
  return Take_Description() && Read_Rows(deadline_ns);
}

bool Kwin_Capture::Refuse(std::string why) {
  refusal_ = std::move(why);
  return false;
}

// The answer's map: "type" "raw", "width", "height", "stride" and "format" as unsigned numbers.
bool Kwin_Capture::Take_Description() {
  GVariant* map = g_variant_get_child_value(call_->answer, 0);
  const gchar* type = nullptr;
  guint32 width = 0, height = 0, stride = 0, format = 0;
  bool typed = g_variant_lookup(map, "type", "&s", &type);
  std::string kind = typed ? type : "";
  bool described = g_variant_lookup(map, "width", "u", &width) && g_variant_lookup(map, "height", "u", &height) &&
                   g_variant_lookup(map, "stride", "u", &stride) && g_variant_lookup(map, "format", "u", &format);
  g_variant_unref(map);
  if (typed && kind != "raw") return Refuse("a picture of type \"" + kind + "\"");
  if (!described) return Refuse("an answer without the picture's size, row length and format");
  if (!Words_Of_Xrgb(format) && !Bytes_Of_Rgbx(format))
    return Refuse("pixels of format " + std::to_string(format) + ", which the saver does not read");
  if (width == 0 || height == 0 || width > Largest_Side || height > Largest_Side ||
      uint64_t(width) * height > Largest_Area || stride < width * 4 || stride - width * 4 > Largest_Row_Padding)
    return Refuse("a picture of " + std::to_string(width) + "x" + std::to_string(height) + " with rows of " +
                  std::to_string(stride) + " bytes");
  width_ = int(width), height_ = int(height), stride_ = int(stride), format_ = format;
  return true;
}

// KWin writes the rows from a thread of its own once it has answered; the pipe holds only a
// little of them at a time.
bool Kwin_Capture::Read_Rows(uint64_t deadline_ns) {
  rows_.resize(size_t(stride_) * size_t(height_));
  size_t got = 0;
  int fd = call_->read_end;
  while (got < rows_.size()) {
    pollfd ready = {fd, POLLIN, 0};
    int waiting = poll(&ready, 1, int(Milliseconds_Until(deadline_ns)));
    if (waiting < 0 && errno == EINTR) continue;
    if (waiting == 0) return Refuse("the picture's rows did not come in time");
    ssize_t count = read(fd, rows_.data() + got, rows_.size() - got);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (count <= 0)
      return Refuse("the picture ended after " + std::to_string(got) + " of " + std::to_string(rows_.size()) +
                    " bytes");
    got += size_t(count);
  }
  return true;
}

void Kwin_Capture::Rows_Into(uint8_t* bytes, int stride) const {
  for (int y = 0; y < height_; ++y) {
    const uint8_t* from = rows_.data() + size_t(y) * size_t(stride_);
    uint8_t* to = bytes + size_t(y) * size_t(stride);
    if (Words_Of_Xrgb(format_)) {
      std::memcpy(to, from, size_t(width_) * 4);
      continue;
    }
    for (int x = 0; x < width_; ++x, from += 4, to += 4) {  // R, G, B, X into the word 0x00RRGGBB
      uint32_t pixel = uint32_t(from[0]) << 16 | uint32_t(from[1]) << 8 | uint32_t(from[2]);
      std::memcpy(to, &pixel, 4);
    }
  }
}

}  // namespace platform::wayland_display
