#!/usr/bin/env python3
"""The interface catalogues: extraction with lupdate and the checks the build relies on.

    catalogues.py update [--drop-obsolete] [--lupdate PATH]
        Runs lupdate over the window sources and refreshes translations/quendar_*.ts: new
        texts arrive as unfinished entries, texts gone from the sources stay as obsolete
        ("vanished") entries until --drop-obsolete removes them. Then translate the new
        entries (keeping to the glossaries beside the catalogues) and run the build.
    catalogues.py check TS...
        Fails on an unfinished, empty, obsolete or vanished entry, and on a translation whose
        placeholders (%1, %2 ...) differ from its source. The build runs this.
    catalogues.py current [--lupdate PATH]
        Extracts the sources into copies of the catalogues and checks the copies: fails when a
        text of the sources is missing from a catalogue or a catalogue holds a text that the
        sources no longer have.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# Every folder that holds window code; the core folders have no texts but cost nothing.
SOURCE_DIRS = ["app", "base", "sheets", "views", "propedit", "instruments", "painters", "ports"]
LANGUAGES = {"en": "en", "zh": "zh_CN"}


def catalogue(lang):
    return os.path.join(HERE, f"quendar_{lang}.ts")


def find_lupdate(given):
    if given:
        return given
    for candidate in (shutil.which("lupdate"), "/usr/lib/qt6/bin/lupdate", "/usr/lib/qt6/libexec/lupdate"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit("lupdate not found (qt6-l10n-tools)")


def run_lupdate(lupdate, lang, ts, drop_obsolete):
    dirs = [d for d in SOURCE_DIRS if os.path.isdir(os.path.join(ROOT, d))]
    cmd = [lupdate, "-silent", "-I", ROOT, "-locations", "none", "-extensions", "cpp,h", "-source-language", "de_DE",
           "-target-language", LANGUAGES[lang]]
    if drop_obsolete:
        cmd.append("-no-obsolete")
    cmd += dirs + ["-ts", ts]
    result = subprocess.run(cmd, cwd=ROOT, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"lupdate failed:\n{result.stdout}{result.stderr}")
    # lupdate warns about calls it cannot read; such a text would be missing silently.
    warnings = [l for l in (result.stdout + result.stderr).splitlines() if l.strip()]
    return warnings


PLACEHOLDER = re.compile(r"%L?\d")


def problems(ts):
    found = []
    root = ET.parse(ts).getroot()
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source") or ""
            tr = message.find("translation")
            where = f"{os.path.basename(ts)}: [{name}] {source!r}"
            kind = tr.get("type") if tr is not None else "missing"
            text = (tr.text or "") if tr is not None else ""
            if kind in ("unfinished", "obsolete", "vanished", "missing"):
                found.append(f"{where}: {kind}")
            elif not text.strip():
                found.append(f"{where}: empty translation")
            elif sorted(PLACEHOLDER.findall(source)) != sorted(PLACEHOLDER.findall(text)):
                found.append(f"{where}: placeholders differ in {text!r}")
    return found


def check(files):
    found = []
    for ts in files:
        found += problems(ts)
    for line in found:
        print(line, file=sys.stderr)
    if found:
        print(f"{len(found)} catalogue entries need work: translate them, delete obsolete ones "
              f"(translations/catalogues.py update --drop-obsolete).", file=sys.stderr)
    return 1 if found else 0


def main(argv):
    if not argv:
        sys.exit(__doc__)
    command, rest = argv[0], argv[1:]
    lupdate = None
    if "--lupdate" in rest:
        i = rest.index("--lupdate")
        lupdate = rest[i + 1]
        del rest[i:i + 2]
    if command == "check":
        return check(rest)
    if command == "update":
        lupdate = find_lupdate(lupdate)
        for lang in LANGUAGES:
            for w in run_lupdate(lupdate, lang, catalogue(lang), "--drop-obsolete" in rest):
                print(w)
        return 0
    if command == "current":
        lupdate = find_lupdate(lupdate)
        with tempfile.TemporaryDirectory() as tmp:
            copies = []
            warnings = []
            for lang in LANGUAGES:
                copy = os.path.join(tmp, os.path.basename(catalogue(lang)))
                shutil.copy(catalogue(lang), copy)
                warnings += run_lupdate(lupdate, lang, copy, False)
                copies.append(copy)
            for w in warnings:
                print("lupdate: " + w, file=sys.stderr)
            result = check(copies)
            if warnings:
                result = 1
            if result:
                print("The catalogues do not match the sources: run translations/catalogues.py update, "
                      "then translate.", file=sys.stderr)
            return result
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
