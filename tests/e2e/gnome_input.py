#!/usr/bin/python3
# A keyboard and pointer on GNOME Shell for the tests: a remote-desktop session of Mutter's,
# kept until standard input closes. Prints "ready", then takes "key CODE" (an evdev code,
# pressed and released) or "move DX DY" (relative), one a line, each answered "done".
import sys
from gi.repository import Gio, GLib

NAME = "org.gnome.Mutter.RemoteDesktop"


def call(bus, path, interface, method, parameters=None):
    return bus.call_sync(NAME, path, interface, method, parameters, None, Gio.DBusCallFlags.NONE, -1, None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    session = call(bus, "/org/gnome/Mutter/RemoteDesktop", NAME, "CreateSession").unpack()[0]
    interface = NAME + ".Session"
    call(bus, session, interface, "Start")
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if words[:1] == ["key"]:
            for pressed in (True, False):
                call(bus, session, interface, "NotifyKeyboardKeycode", GLib.Variant("(ub)", (int(words[1]), pressed)))
        elif words[:1] == ["move"]:
            call(bus, session, interface, "NotifyPointerMotionRelative",
                 GLib.Variant("(dd)", (float(words[1]), float(words[2]))))
        print("done", flush=True)
    call(bus, session, interface, "Stop")


if __name__ == "__main__":
    main()
