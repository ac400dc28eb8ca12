#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sends a window the desktop's "are you alive?" message (_NET_WM_PING) as a window
manager does, and prints how long the answer took in milliseconds, or "none" when no
answer came within the limit.

    wm_ping.py WINDOW_ID [LIMIT_SECONDS]
"""
import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def main():
    window_id = int(sys.argv[1], 0)
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 5.0
    d = display.Display()
    root = d.screen().root
    # The answer comes back to the root window, where a window manager listens (Qt sends
    # it for structure notify, others for substructure notify).
    root.change_attributes(event_mask=X.StructureNotifyMask | X.SubstructureNotifyMask)
    protocols = d.intern_atom("WM_PROTOCOLS")
    ping = d.intern_atom("_NET_WM_PING")
    window = d.create_resource_object("window", window_id)
    stamp = int(time.monotonic() * 1000) & 0xFFFFFFFF
    message = event.ClientMessage(window=window, client_type=protocols,
                                  data=(32, [ping, stamp, window_id, 0, 0]))
    sent = time.monotonic()
    window.send_event(message, event_mask=0)
    d.flush()
    while True:
        left = limit - (time.monotonic() - sent)
        if left <= 0:
            break
        if not d.pending_events() and not select.select([d], [], [], left)[0]:
            break
        answer = d.next_event()
        if (answer.type == X.ClientMessage and answer.client_type == protocols
                and answer.data[1][0] == ping and answer.data[1][1] == stamp):
            print(f"{(time.monotonic() - sent) * 1000:.0f}")
            return 0
    print("none")
    return 1


if __name__ == "__main__":
    sys.exit(main())
