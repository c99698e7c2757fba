#!/usr/bin/python3
# Prints, as JSON, the texts that the accessibility tree shows for the application's
# visible alerts and dialogs: their name, their showing labels in order, their buttons.
#   dialog_text.py <application name>
import json
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

WINDOW_ROLES = {Atspi.Role.ALERT, Atspi.Role.DIALOG}


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def collect(node, labels, buttons, depth=0):
    if depth > 20:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None or not showing(child):
            continue
        role = child.get_role()
        if role == Atspi.Role.LABEL:
            labels.append(child.get_name())
        elif role == Atspi.Role.PUSH_BUTTON:
            buttons.append(child.get_name())
        collect(child, labels, buttons, depth + 1)


def main():
    wanted = sys.argv[1]
    desktop = Atspi.get_desktop(0)
    found = []
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is None or app.get_name() != wanted:
            continue
        for j in range(app.get_child_count()):
            window = app.get_child_at_index(j)
            if window is None or window.get_role() not in WINDOW_ROLES or not showing(window):
                continue
            labels, buttons = [], []
            collect(window, labels, buttons)
            found.append({"name": window.get_name(), "labels": labels, "buttons": buttons})
    print(json.dumps(found))


main()
