#!/usr/bin/python3
# A stand-in for GNOME Shell's idle monitor and the session manager's inhibitors on a test's
# own session bus, driven by the test: Input() is the user's input, SetInhibited(b) a video
# that starts or stops, Calls() what the program asked, Quit() the shell's end.
import time
from gi.repository import Gio, GLib

INTERFACES = """
<node>
  <interface name="org.gnome.Mutter.IdleMonitor">
    <method name="GetIdletime"><arg type="t" direction="out"/></method>
    <method name="AddIdleWatch"><arg type="t" direction="in"/><arg type="u" direction="out"/></method>
    <method name="AddUserActiveWatch"><arg type="u" direction="out"/></method>
    <method name="RemoveWatch"><arg type="u" direction="in"/></method>
    <signal name="WatchFired"><arg type="u"/></signal>
  </interface>
  <interface name="org.gnome.SessionManager">
    <method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
    <signal name="InhibitorAdded"><arg type="o"/></signal>
    <signal name="InhibitorRemoved"><arg type="o"/></signal>
  </interface>
  <interface name="org.vortan.TestControl">
    <method name="Input"/>
    <method name="SetInhibited"><arg type="b" direction="in"/></method>
    <method name="Calls"><arg type="as" direction="out"/></method>
    <method name="Quit"/>
  </interface>
</node>"""
MONITOR_PATH = "/org/gnome/Mutter/IdleMonitor/Core"
SESSION_PATH = "/org/gnome/SessionManager"
INHIBITOR = "/org/gnome/SessionManager/Inhibitor1"
IDLE_FLAG = 8


class Fake:
    def __init__(self, inhibited):
        self.last_input = time.monotonic()
        self.idle_watches = {}  # id: [interval ms, fired since the last input]
        self.active_watches = set()
        self.next_id = 1
        self.inhibited = inhibited
        self.calls = []
        self.bus = None
        self.loop = GLib.MainLoop()

    def idle_ms(self):
        return int((time.monotonic() - self.last_input) * 1000)

    def fire(self, watch):
        self.bus.emit_signal(None, MONITOR_PATH, "org.gnome.Mutter.IdleMonitor", "WatchFired",
                             GLib.Variant("(u)", (watch,)))

    def tick(self):
        for watch, state in list(self.idle_watches.items()):
            if not state[1] and self.idle_ms() >= state[0]:
                state[1] = True
                self.fire(watch)
        return True

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def call(self, connection, sender, path, interface, method, parameters, invocation):
        if interface != "org.vortan.TestControl":
            self.calls.append(method if method != "AddIdleWatch" else "AddIdleWatch %d" % parameters[0])
        reply = None
        if method == "GetIdletime":
            reply = GLib.Variant("(t)", (self.idle_ms(),))
        elif method == "AddIdleWatch":
            watch = self.new_id()
            self.idle_watches[watch] = [parameters[0], False]
            reply = GLib.Variant("(u)", (watch,))
        elif method == "AddUserActiveWatch":
            watch = self.new_id()
            self.active_watches.add(watch)
            reply = GLib.Variant("(u)", (watch,))
        elif method == "RemoveWatch":
            self.idle_watches.pop(parameters[0], None)
            self.active_watches.discard(parameters[0])
        elif method == "IsInhibited":
            reply = GLib.Variant("(b)", (self.inhibited and bool(parameters[0] & IDLE_FLAG),))
        elif method == "Input":
            self.last_input = time.monotonic()
            for state in self.idle_watches.values():
                state[1] = False
            for watch in sorted(self.active_watches):
                self.fire(watch)
            self.active_watches.clear()
        elif method == "SetInhibited":
            self.inhibited = parameters[0]
            signal = "InhibitorAdded" if self.inhibited else "InhibitorRemoved"
            self.bus.emit_signal(None, SESSION_PATH, "org.gnome.SessionManager", signal,
                                 GLib.Variant("(o)", (INHIBITOR,)))
        elif method == "Calls":
            reply = GLib.Variant("(as)", (self.calls,))
        elif method == "Quit":
            GLib.idle_add(self.loop.quit)
        invocation.return_value(reply)

    def run(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        node = Gio.DBusNodeInfo.new_for_xml(INTERFACES)
        for path, interface in ((MONITOR_PATH, 0), (SESSION_PATH, 1), (MONITOR_PATH, 2)):
            self.bus.register_object(path, node.interfaces[interface], self.call, None, None)
        for name in ("org.gnome.SessionManager", "org.gnome.Mutter.IdleMonitor"):
            self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "RequestName", GLib.Variant("(su)", (name, 4)), None, 0, -1, None)
        GLib.timeout_add(50, self.tick)
        self.loop.run()


if __name__ == "__main__":
    import sys
    Fake(inhibited="--inhibited" in sys.argv).run()
