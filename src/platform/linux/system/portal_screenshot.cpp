// The portal's screenshot: the permission store's "screenshot" entry is read first; the
// request (interactive=false, a token of ours so the Request's path is known before the call)
// answers through the Request's Response signal with the uri of a PNG, which we open and
// remove at once (portal_file.cpp).
#include "portal_screenshot.h"
#include "session_bus.h"
#include "portal_file.h"
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace platform::linux_system {
namespace {

// Carries one screenshot request over D-Bus as a chain of callbacks on a main context. Connect
// leads to the consent lookup, the lookup to Send, and then either the Response signal or a failed
// call ends the chain by setting `over`. Nothing advances unless the context is iterated, by the
// waits here, by Poll or by the default context's loop. The picture's descriptor belongs to Call
// until Take_Answer moves it to the outer object.
constexpr const char* Portal = "org.freedesktop.portal.Desktop";
constexpr const char* Portal_Object = "/org/freedesktop/portal/desktop";
constexpr const char* Store = "org.freedesktop.impl.portal.PermissionStore";
constexpr const char* Store_Object = "/org/freedesktop/impl/portal/PermissionStore";
constexpr size_t Longest_Refusal = 200;

// Makes outside text fit for a one-line message: 250 bytes become the first 200 plus "...", and
// control characters turn into spaces. Bytes from 0x80 up stay, so UTF-8 letters survive.
std::string One_Line(std::string text) {
  if (text.size() > Longest_Refusal) text = text.substr(0, Longest_Refusal) + "...";
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  return text;
}

// The unanswered permission is no consent; so is any answer but "yes" for unsandboxed callers,
// whose application id is empty.
bool Consent_In(GVariant* answer) {
  GVariant* table = g_variant_get_child_value(answer, 0);
  const gchar** values = nullptr;
  bool yes = false;
  // "^a&s" allocates only the array; its strings still belong to `table`. So the array alone is
  // freed, and the table is released after the last comparison. Without an entry `values` stays
  // null and the answer is no.
  if (g_variant_lookup(table, "", "^a&s", &values))
    for (const gchar** value = values; *value; ++value) yes = yes || !std::strcmp(*value, "yes");
  g_free(values);
  g_variant_unref(table);
  return yes;
}

}  // namespace


// The bus's side. The saver's requests run on a private main context, iterated only while it
// waits; the consent's request runs on the default one, which the dialog's event loop turns.
struct Portal_Screenshot::Call {
  // The default context is referenced, not just borrowed, so the destructor can unref either kind.
  explicit Call(bool own_context)
      : context(own_context ? g_main_context_new() : g_main_context_ref(g_main_context_default())) {}
  ~Call() {
    // Pending calls carry `this` as their data. They are cancelled first and the ready callbacks
    // run here, while the members they touch still exist.
    g_cancellable_cancel(cancellable);
    while (g_main_context_iteration(context, FALSE)) {
    }
    // The subscription also holds `this`, and removing it needs the connection, so it goes before
    // the bus is released.
    if (subscription) g_dbus_connection_signal_unsubscribe(bus, subscription);
    if (bus) g_object_unref(bus);
    g_object_unref(cancellable);
    g_main_context_unref(context);
    if (picture_fd >= 0) close(picture_fd);
  }

  GMainContext* context;
  GCancellable* cancellable = g_cancellable_new();
  GDBusConnection* bus = nullptr;
  guint subscription = 0;
  std::string handle;  // the Request's object path
  bool only_with_consent = true;
  // `over` means nothing more is to be waited for. It is also set when no request was sent,
  // because the connection failed or the stored consent did not fit the mode.
  bool sent = false, answered = false, over = false;
  std::string refusal;
  int picture_fd = -1;

  // Runs the context's callbacks until `done` or the deadline.
  void Wait_Until(uint64_t deadline_ns, const std::function<bool()>& done) {
    linux_system::Iterate_Until(context, deadline_ns, done);
  }

  void Connect(const std::string& address) {
    g_dbus_connection_new_for_address(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable,
        [](GObject*, GAsyncResult* result, gpointer data) { static_cast<Call*>(data)->Connected(result); }, this);
  }

  void Connected(GAsyncResult* result) {
    bus = g_dbus_connection_new_for_address_finish(result, nullptr);
    if (!bus) {
      over = true;
      return;
    }
    g_dbus_connection_call(bus, Store, Store_Object, Store, "Lookup", g_variant_new("(ss)", "screenshot", "screenshot"),
                           G_VARIANT_TYPE("(a{sas}v)"), G_DBUS_CALL_FLAGS_NONE, -1, cancellable,
                           [](GObject* from, GAsyncResult* result, gpointer data) {
                             static_cast<Call*>(data)->Looked_Up(G_DBUS_CONNECTION(from), result);
                           },
                           this);
  }

  // No entry at all comes back as an error: the user was never asked.
  void Looked_Up(GDBusConnection* from, GAsyncResult* result) {
    GVariant* answer = g_dbus_connection_call_finish(from, result, nullptr);
    bool consent = answer && Consent_In(answer);
    if (answer) g_variant_unref(answer);
    // With only_with_consent true, a stored "yes" sends the request and anything else ends it.
    // With false it is reversed: a stored "yes" leaves nothing to ask, and a failed lookup counts
    // as not yet consented.
    if (consent == only_with_consent) Send();
    else over = true;
  }

  void Send() {
    std::string token = "vortan" + std::to_string(getpid());
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;  // without the ':'
    for (char& c : sender)
      if (c == '.') c = '_';
    // A unique name ":1.42" and pid 4711 give ".../request/1_42/vortan4711". The token is the same
    // for the whole process, but each Call has its own connection and so its own sender part.
    handle = std::string(Portal_Object) + "/request/" + sender + "/" + token;
    // Subscribed before the call goes out, so a quick Response cannot slip by unheard.
    subscription = g_dbus_connection_signal_subscribe(
        bus, Portal, "org.freedesktop.portal.Request", "Response", handle.c_str(), nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) { static_cast<Call*>(data)->Responded(parameters); },
        this, nullptr);
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
    g_variant_builder_add(&options, "{sv}", "interactive", g_variant_new_boolean(FALSE));
    g_variant_builder_add(&options, "{sv}", "modal", g_variant_new_boolean(FALSE));
    // The reply brings only the Request's path. G_MAXINT turns off the call's own timeout, leaving
    // the limit to the deadlines of the waits.
    g_dbus_connection_call(bus, Portal, Portal_Object, "org.freedesktop.portal.Screenshot", "Screenshot",
                           g_variant_new("(sa{sv})", "", &options), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE,
                           G_MAXINT, cancellable,
                           [](GObject* from, GAsyncResult* result, gpointer data) {
                             static_cast<Call*>(data)->Asked(G_DBUS_CONNECTION(from), result);
                           },
                           this);
    // Set once the call is handed over, not when it is answered; Begin_With_Consent stops waiting
    // here.
    sent = true;
  }

  // Success only means the portal took the request, so `over` stays untouched and Responded
  // finishes it. An error means no Response is expected. Cancelling leaves `refusal` empty, since
  // it comes from our own side.
  void Asked(GDBusConnection* from, GAsyncResult* result) {
    GError* error = nullptr;
    GVariant* answer = g_dbus_connection_call_finish(from, result, &error);
    if (answer) {
      g_variant_unref(answer);
      return;
    }
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
      g_dbus_error_strip_remote_error(error);
      refusal = One_Line(error->message);
    }
    g_error_free(error);
    answered = over = true;
  }

  void Responded(GVariant* parameters) {
    answered = over = true;
    guint32 response = 2;
    GVariant* results = nullptr;
    // `results` arrives as a reference of our own, and `uri` points into it, so it is released
    // only after Take_File has used the text.
    g_variant_get(parameters, "(u@a{sv})", &response, &results);
    const gchar* uri = nullptr;
    if (response == 0 && g_variant_lookup(results, "uri", "&s", &uri)) Take_File(uri);
    else refusal = response == 1 ? "the user refused it" : "the portal gave no picture";
    g_variant_unref(results);
  }

  void Take_File(const char* uri) {
    gchar* named = g_filename_from_uri(uri, nullptr, nullptr);
    std::string path = named ? named : "";
    g_free(named);
    const char* home = std::getenv("HOME");
    picture_fd = Take_Picture_File(path, home ? home : "", refusal);
    if (picture_fd < 0) refusal += ": " + One_Line(uri);
  }
};

Portal_Screenshot::Portal_Screenshot() = default;
Portal_Screenshot::~Portal_Screenshot() {
  if (picture_fd_ >= 0) close(picture_fd_);
}

std::unique_ptr<Portal_Screenshot> Portal_Screenshot::Begin_With_Consent(uint64_t deadline_ns) {
  std::string address = linux_system::Session_Bus_Address();
  if (address.empty()) return nullptr;
  std::unique_ptr<Portal_Screenshot> screenshot(new Portal_Screenshot());
  screenshot->call_ = std::make_unique<Call>(true);
  Call& call = *screenshot->call_;
  // GIO delivers an asynchronous result to the context that was the thread's default when the call
  // began. Without this push, Connected would wait on a context that Wait_Until does not turn.
  g_main_context_push_thread_default(call.context);
  call.Connect(address);
  g_main_context_pop_thread_default(call.context);
  // The picture itself is awaited by Finish, while the program starts.
  call.Wait_Until(deadline_ns, [&call] { return call.sent || call.over; });
  // Returning null destroys the Call, which cancels whatever is still under way.
  if (!call.sent) return nullptr;
  return screenshot;
}

std::unique_ptr<Portal_Screenshot> Portal_Screenshot::Ask_Consent() {
  std::string address = linux_system::Session_Bus_Address();
  if (address.empty()) return nullptr;
  std::unique_ptr<Portal_Screenshot> screenshot(new Portal_Screenshot());
  screenshot->call_ = std::make_unique<Call>(false);
  // Set before Connect, as Looked_Up reads it. This returns without waiting, so a failed
  // connection or consent already stored shows later, through Answered.
  screenshot->call_->only_with_consent = false;
  screenshot->call_->Connect(address);
  return screenshot;
}

// After a timeout it may be called again, as the Call lives on. After a success it must not be:
// Take_Answer would overwrite `picture_fd_` with -1.
bool Portal_Screenshot::Finish(uint64_t deadline_ns) {
  Call& call = *call_;
  call.Wait_Until(deadline_ns, [&call] { return call.over; });
  if (!call.over) {  // the request stays open: closed, the portal may still write the file
    refusal_ = "no answer in time";
    return false;
  }
  return Take_Answer();
}

bool Portal_Screenshot::Take_Answer() {
  picture_fd_ = call_->picture_fd;
  // Cleared so that only one of the two destructors closes the descriptor.
  call_->picture_fd = -1;
  if (picture_fd_ < 0) refusal_ = call_->refusal;
  return picture_fd_ >= 0;
}

bool Portal_Screenshot::Answered() const { return call_->over; }

// Leaves a picture that arrives with the Call, whose destructor closes it; only Finish hands it
// out.
void Portal_Screenshot::Await(uint64_t deadline_ns) {
  Call& call = *call_;
  call.Wait_Until(deadline_ns, [&call] { return call.over; });
}

void Portal_Screenshot::Poll() {
  // Callbacks run here may start further calls, and those take their context from the thread's
  // default.
  g_main_context_push_thread_default(call_->context);
  while (g_main_context_iteration(call_->context, FALSE)) {
  }
  g_main_context_pop_thread_default(call_->context);
}

}  // namespace platform::linux_system
