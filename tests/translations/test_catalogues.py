#!/usr/bin/env python3
"""The catalogue check the build runs: it passes a finished catalogue and stops the build on
every kind of entry that would show a German or a wrong text."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "translations", "catalogues.py")

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="en">\n<context>\n<name>TMainForm</name>\n'
TAIL = '</context>\n</TS>\n'


def message(source, translation, kind=None):
    attr = f' type="{kind}"' if kind else ""
    return f"<message><source>{source}</source><translation{attr}>{translation}</translation></message>\n"


CASES = [
    ("finished", message("Verbinden", "Connect") + message("Port %1 belegt", "Port %1 in use"), 0),
    ("unfinished", message("Verbinden", "Connect") + message("Trennen", "", "unfinished"), 1),
    ("unfinished with a draft", message("Trennen", "Disconnect", "unfinished"), 1),
    ("empty", message("Trennen", ""), 1),
    ("obsolete", message("Trennen", "Disconnect", "obsolete"), 1),
    ("vanished", message("Trennen", "Disconnect", "vanished"), 1),
    ("placeholder lost", message("Port %1 belegt", "Port in use"), 1),
    ("placeholders swapped for another", message("%1 bis %2", "%1 to %3"), 1),
]

failed = 0
with tempfile.TemporaryDirectory() as tmp:
    for name, body, expected in CASES:
        path = os.path.join(tmp, "case.ts")
        with open(path, "w") as f:
            f.write(HEAD + body + TAIL)
        result = subprocess.run([sys.executable, CHECK, "check", path], capture_output=True, text=True)
        if (result.returncode != 0) != bool(expected):
            failed += 1
            print(f"{name}: exit {result.returncode}, expected {'failure' if expected else 'success'}\n{result.stderr}")
        elif expected and "case.ts" not in result.stderr:
            failed += 1
            print(f"{name}: the failure does not name the entry:\n{result.stderr}")
sys.exit(1 if failed else 0)
