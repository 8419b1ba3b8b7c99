#!/usr/bin/env python3
"""Start-up and idle cost of the real program on a virtual X server.

Prints the time from exec to the first painted main window with the demo project, against
the same start-up with no project in the same run; and the CPU share of one core while the
demo is connected and idle for 10 s, against the same program disconnected for 10 s.
Usage: bench_startup.py PATH_TO_QUENDAR [PROJECT]
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from e2e_window import Desktop, wait_for  # noqa: E402


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def start_time(quendar, args, title, cwd):
    d = Desktop()
    try:
        t0 = time.monotonic()
        d.start(quendar, args, cwd)
        found = wait_for(lambda: d.xdotool("search", "--onlyvisible", "--name", title), timeout=30, step=0.005)
        elapsed = time.monotonic() - t0
        return (elapsed if found else float("nan")), d
    except Exception:
        d.stop()
        raise


def main():
    quendar = os.path.abspath(sys.argv[1])
    project = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                              os.path.join(os.path.dirname(__file__), "..", "examples", "demo.qndr"))
    cwd = os.path.dirname(project)
    name = os.path.splitext(os.path.basename(project))[0]

    bare, d = start_time(quendar, [], "^Quendar$", cwd)
    time.sleep(1)
    c0 = cpu_seconds(d.app.pid)
    time.sleep(10)
    idle_disconnected = (cpu_seconds(d.app.pid) - c0) / 10
    d.stop()

    demo, d = start_time(quendar, [os.path.basename(project), "-connect"], f"^{name} - Quendar$", cwd)
    time.sleep(1)
    c0 = cpu_seconds(d.app.pid)
    time.sleep(10)
    idle_connected = (cpu_seconds(d.app.pid) - c0) / 10
    d.stop()

    print("Start-up to first painted window")
    print(f"  no project:            {bare * 1000:7.0f} ms")
    print(f"  demo project, connect: {demo * 1000:7.0f} ms (target <= 1000 ms)")
    print(f"  ratio:                 {demo / bare:7.2f}")
    print("CPU while idle, 10 s (no traffic)")
    print(f"  disconnected:          {idle_disconnected * 100:7.2f} % of one core")
    print(f"  connected (demo):      {idle_connected * 100:7.2f} % of one core (target <= 1 %)")


if __name__ == "__main__":
    main()
