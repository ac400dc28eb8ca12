#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Horatell developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The clock's buttons as a screen reader sees them, through AT-SPI.

atspi_buttons.py [--list] [NAME...]: with --list, prints "buttons: " and every push
button's name, sorted, joined by "|"; then presses the named buttons one after the other
with their "Press" action, printing "pressed NAME" for each.
"""
import sys
import time

import pyatspi


def horatell():
    # The program registers with the accessibility bus shortly after its window shows.
    for _ in range(40):
        desktop = pyatspi.Registry.getDesktop(0)
        apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
        app = next((a for a in apps if a is not None and a.name == "Horatell"), None)
        if app is not None:
            return app
        time.sleep(0.25)
    sys.exit("Horatell never appeared on the accessibility bus")


def buttons_of(node, found):
    if node.getRoleName() == "push button":
        found[node.name] = node
    for i in range(node.childCount):
        buttons_of(node.getChildAtIndex(i), found)
    return found


def main(arguments):
    listing = arguments[:1] == ["--list"]
    buttons = buttons_of(horatell(), {})
    if listing:
        print("buttons:", "|".join(sorted(buttons)))
        arguments = arguments[1:]
    for name in arguments:
        action = buttons[name].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))
        print("pressed", name)


if __name__ == "__main__":
    main(sys.argv[1:])
