#!/usr/bin/env python3
"""End-to-end tests of the real quendar binary on a virtual X server.

Each case starts its own Xvfb, runs the program with a fixture project, drives it from outside
(UDP datagrams on 127.0.0.1, xdotool keys) and checks what a user can observe. Usage:
    e2e_window.py CASE PATH_TO_QUENDAR
"""
import os
import random
import re
import secrets
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

GENERAL = """QDGENERAL
showCompileState true
consoleActive false
consoleRecActive false
consoleRecFile "ConsoleLog.txt"
consoleFont name="Lucida Console" size=13 color=$00ECFFFF
consoleBackColor $00474747
"""


def free_udp_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def udp_section(local_port, client_port):
    return (f'QDUDPPORT\nip "127.0.0.1"\nport "{local_port}"\nclientIp "127.0.0.1"\n'
            f'clientPort "{client_port}"\nacceptAnySender false\nfilterActive false\n'
            f'filterBounds x=50 y=999\n')


# A loaded 2-core machine running the sanitizer build under `ctest -j` may take a minute
# for what takes a second on a quiet one: every wait is for a condition, with this deadline.
DEADLINE = 120.0


def wait_for(predicate, timeout=None, step=0.1):
    end = time.monotonic() + (DEADLINE if timeout is None else timeout)
    while time.monotonic() < end:
        result = predicate()
        if result:
            return result
        time.sleep(step)
    return predicate()


def write_cookie_file(path, cookie):
    """An authority file whose one entry holds cookie for every display (family "wild"): the
    server is started with it, and clients given it can connect to that server only."""
    def field(data):
        return struct.pack(">H", len(data)) + data
    with open(path, "wb") as f:
        f.write(struct.pack(">H", 0xFFFF) + field(b"") + field(b"") + field(b"MIT-MAGIC-COOKIE-1") + field(cookie))


def display_answers(display, authority):
    """A real client connection to the display with this desktop's cookie: it is up, serves
    requests and is this desktop's own server."""
    try:
        r = subprocess.run(["xdotool", "getdisplaygeometry"],
                           env=dict(os.environ, DISPLAY=display, XAUTHORITY=authority),
                           capture_output=True, timeout=30)
    except subprocess.TimeoutExpired:
        return False
    return r.returncode == 0


# Every Desktop started by this run, so that a failing check can show what each program said.
DESKTOPS = []


class Desktop:
    """A virtual X server and the program running on it.

    The server takes a display number drawn at random and a cookie of its own; the display is
    checked with a real client connection carrying that cookie before anything runs on it, so
    a display that answers is this desktop's own. A server that exits (the number was taken)
    or never answers is started again on another number."""

    ATTEMPTS = 5

    def __init__(self):
        self.xvfb = None
        self.display = None
        self.app = None
        self.output = ""
        self.xvfb_log = tempfile.TemporaryFile()
        # Servers started at the same moment can report the same display number; until the
        # loser exits, the winner answers there. Each desktop's server takes only clients
        # with its own cookie, so a display that answers is this desktop's own.
        self.authority = tempfile.NamedTemporaryFile(prefix="quendar-e2e-auth-", delete=False).name
        write_cookie_file(self.authority, secrets.token_bytes(16))
        problems = []
        for _ in range(self.ATTEMPTS):
            problem = self._start_server()
            if not problem:
                break
            problems.append(problem)
            self._stop_server()
        else:
            raise AssertionError("no usable X server: " + "; ".join(problems) + "\n" + self._server_log())
        self.env = dict(os.environ, DISPLAY=self.display, XAUTHORITY=self.authority, QT_QPA_PLATFORM="xcb",
                        ASAN_OPTIONS="detect_leaks=0", XDG_RUNTIME_DIR=tempfile.mkdtemp())
        DESKTOPS.append(self)

    def _start_server(self):
        # A display number of its own, drawn at random from a wide range, instead of letting the
        # server probe from :0 upwards: a probing server that finds a display taken can remove
        # that display's socket as it gives up, cutting off the case that owns it. A number
        # another server holds makes this one exit at once (its lock file says so), and the
        # cookie check below tells a display that answers for someone else.
        number = str(random.SystemRandom().randrange(200, 30000))
        # -noreset: the server would otherwise reset when its last client (the readiness probe
        # below) disconnects, and refuse a program that connects during the reset.
        self.xvfb = subprocess.Popen(
            ["Xvfb", ":" + number, "-auth", self.authority, "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             "-noreset"],
            stdin=subprocess.DEVNULL, stdout=self.xvfb_log, stderr=self.xvfb_log)
        self.display = ":" + number
        if not wait_for(lambda: self.xvfb.poll() is not None or display_answers(self.display, self.authority)):
            return f"display {self.display} does not answer"
        if self.xvfb.poll() is not None:
            return f"Xvfb on {self.display} exited with status {self.xvfb.returncode}"
        return None

    def _stop_server(self):
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=DEADLINE)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()

    def _server_log(self):
        self.xvfb_log.seek(0)
        return self.xvfb_log.read().decode(errors="replace")[-2000:]

    def start(self, quendar, args, cwd):
        self.app = subprocess.Popen([quendar] + args, cwd=cwd, env=self.env,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def xdotool(self, *args):
        r = subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True)
        return r.stdout.strip() if r.returncode == 0 else ""

    def window(self, title_regex, timeout=None):
        """Id of a visible window whose title matches, or None (at once when the program or
        the server has ended)."""
        def look():
            if (self.app and self.app.poll() is not None) or self.xvfb.poll() is not None:
                return "ended"
            return self.xdotool("search", "--onlyvisible", "--name", title_regex)
        found = wait_for(look, timeout)
        return found.split()[0] if found and found != "ended" else None

    def title(self, window_id):
        return self.xdotool("getwindowname", window_id)

    def key(self, window_id, keys):
        self.xdotool("windowfocus", "--sync", window_id)
        self.xdotool("key", "--clearmodifiers", keys)

    def stop(self):
        output = ""
        if self.app:
            if self.app.poll() is None:
                self.app.send_signal(signal.SIGTERM)
            try:
                output = self.app.communicate(timeout=DEADLINE)[0].decode(errors="replace")
            except subprocess.TimeoutExpired:
                self.app.kill()
                output = self.app.communicate()[0].decode(errors="replace")
        self._stop_server()
        try:
            os.unlink(self.authority)
        except OSError:
            pass
        self.output = output
        return output

    def report(self):
        """What the program and its server said, for a failed case."""
        if self.app and self.app.poll() is None:
            self.stop()
        return (f"--- program on {self.display} (exit status {self.app.returncode if self.app else None}):\n"
                f"{self.output}\n--- Xvfb on {self.display}:\n{self._server_log()}")


def port_in_use(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.bind(("127.0.0.1", port))
        return False
    except OSError:
        return True
    finally:
        s.close()


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def case_title_and_connect(quendar, work):
    local, client = free_udp_port(), free_udp_port()
    with open(os.path.join(work, "tank.qndr"), "w") as f:
        f.write(GENERAL + udp_section(local, client))
    d = Desktop()
    try:
        d.start(quendar, ["tank.qndr", "-connect"], work)
        win = d.window("^tank - Quendar$")
        check(win, "no window titled 'tank - Quendar'")
        check(wait_for(lambda: port_in_use(local)), f"UDP port {local} not bound after -connect")
        # Options before the project name: neither loaded nor connected.
    finally:
        d.stop()
    check(wait_for(lambda: not port_in_use(local)), "UDP port still bound after the program ended")

    d = Desktop()
    try:
        d.start(quendar, ["-connect", "tank.qndr"], work)
        win = d.window("^Quendar$")
        check(win, "no window titled 'Quendar' when the first argument is an option")
        # The arguments are handled before the first key is: once Ctrl+O has opened its
        # dialog, a connection would already be there.
        check(press_until(d, win, "ctrl+o", lambda: d.window("^Öffnen$", timeout=5.0)),
              "Ctrl+O opened no dialog")
        check(not port_in_use(local), "connected although the first argument was an option")
    finally:
        d.stop()


PANEL = """QDSHEET
name "Anlage"
QDNUMERICDISP
denom "Tank"
source "#5+1"
unit " l"
position x=-12 y=40
size x=260 y=90
decimal 2
QDSHEET
name "Zweites Blatt"
bckColor $00112233
QDNUMERICOUT
denom "Soll"
source "#25"
position x=300 y=8
"""


def press_until(d, win, keys, done):
    """Presses the keys until done() holds: a key pressed while the window is not yet ready
    for it is lost, so it is pressed again (every few seconds, up to the deadline). Only for
    keys whose action is the same however often it runs."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        d.key(win, keys)
        if done():
            return True
    return False


def save_by_keys(d, win, path):
    """Presses Ctrl+S until the file's time moves (a loaded machine may still be busy with
    the clicks before); the save itself is the same each time. The project is written to
    a new file that is renamed over the old one, so a moved time means it is complete."""
    return press_until(d, win, "ctrl+s", lambda: wait_for(lambda: os.stat(path).st_mtime_ns > 10**9, timeout=5.0))


def save_with_ctrl_s(quendar, work, name):
    """Opens the named project, saves it with Ctrl+S and returns what was written."""
    path = os.path.join(work, name)
    # An old time on the file makes the save visible whatever the content.
    os.utime(path, ns=(10**9, 10**9))
    d = Desktop()
    try:
        d.start(quendar, [name], work)
        win = d.window("^" + re.escape(name[:-5]) + " - Quendar$")
        check(win, f"no window titled after {name}")
        check(save_by_keys(d, win, path), "Ctrl+S did not save the project")
        with open(path) as f:
            return f.read()
    finally:
        d.stop()


def case_save_with_ctrl_s(quendar, work):
    # A hand-written project (entries missing, one instrument at a negative position) is
    # saved complete; saving that again must give the very same bytes.
    with open(os.path.join(work, "panel.qndr"), "w") as f:
        f.write(GENERAL + udp_section(free_udp_port(), free_udp_port()) + PANEL)
    first = save_with_ctrl_s(quendar, work, "panel.qndr")
    for expected in ['denom "Tank"', 'source "#5+1"', "position x=-12 y=40", 'name "Zweites Blatt"',
                     "bckColor $00112233", "QDNUMERICOUT", 'source "#25"']:
        check(expected in first, f"{expected!r} lost on saving:\n{first}")
    check(first.count("QDSHEET") == 2, "expected two sheets:\n" + first)
    second = save_with_ctrl_s(quendar, work, "panel.qndr")
    check(second == first, "saving the loaded project changed it:\n" + first + "\n---\n" + second)


def window_origin(d, win):
    geometry = dict(line.split("=", 1) for line in d.xdotool("getwindowgeometry", "--shell", win).splitlines())
    return int(geometry["X"]), int(geometry["Y"])


def saved_positions(path):
    with open(path) as f:
        return re.findall(r"^position (.*)$", f.read(), re.M)


def case_place_with_mouse(quendar, work):
    """In edit mode an instrument dragged with the mouse is saved at its new place and is
    there again after reopening the project."""
    path = os.path.join(work, "place.qndr")
    with open(path, "w") as f:
        f.write(GENERAL + 'QDSHEET\nname "Anlage"\nQDNUMERICDISP\ndenom "Tank"\n'
                'position x=40 y=60\nsize x=200 y=80\n')
    os.utime(path, ns=(10**9, 10**9))
    d = Desktop()
    try:
        d.start(quendar, ["place.qndr"], work)
        win = d.window("^place - Quendar$")
        check(win, "no window titled after place.qndr")
        # The sheets begin below the 120-pixel top bar; grab the instrument inside. Positions
        # are taken relative to the window when each move is made, and the program handles
        # the pointer events in the order they happened however late it gets to them.
        x, y = 40 + 30, 120 + 60 + 30
        d.xdotool("mousemove", "--window", win, "--sync", str(x), str(y))
        d.xdotool("mousedown", "1")
        for step in range(1, 11):
            d.xdotool("mousemove", "--window", win, "--sync", str(x + 10 * step), str(y + 7 * step))
        d.xdotool("mouseup", "1")
        # A click on the empty sheet ends the marking, so that Ctrl+S is the save shortcut.
        d.xdotool("mousemove", "--window", win, "--sync", str(700), str(120 + 250))
        d.xdotool("click", "1")
        check(save_by_keys(d, win, path), "Ctrl+S did not save the project")
    finally:
        d.stop()
    check(saved_positions(path) == ["x=140 y=130"], f"dragged instrument saved at {saved_positions(path)}")

    os.utime(path, ns=(10**9, 10**9))
    d = Desktop()
    try:
        d.start(quendar, ["place.qndr"], work)
        win = d.window("^place - Quendar$")
        check(win, "no window after reopening")
        check(save_by_keys(d, win, path), "Ctrl+S did not save the reopened project")
    finally:
        d.stop()
    check(saved_positions(path) == ["x=140 y=130"], f"reopened instrument at {saved_positions(path)}")


def request_close(desktop, window_id):
    """Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW); the
    virtual server has no window manager to do it."""
    display = desktop.display
    # The library reads the cookie's file from the environment when it connects.
    os.environ["XAUTHORITY"] = desktop.authority
    import ctypes
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = x11.XOpenDisplay(display.encode())
    check(dpy, f"cannot open display {display}")
    try:
        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window_id)
        event.client.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(dpy, int(window_id), 0, 0, ctypes.byref(event))
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)


def pixel(d, win, x, y):
    """The colour (r, g, b) of one pixel of a window as the screen shows it."""
    r = subprocess.run(["import", "-window", hex(int(win)), "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                       env=d.env, capture_output=True, text=True)
    found = re.search(r"\((\d+),(\d+),(\d+)", r.stdout)
    return tuple(int(v) for v in found.groups()) if found else None


def visible_windows(d):
    """The program's visible top-level windows (main window, menus, message boxes)."""
    return d.xdotool("search", "--onlyvisible", "--pid", str(d.app.pid)).split()


def case_unsaved_changes(quendar, work):
    """Closing with an instrument added asks first: "Abbrechen" keeps the window and the
    instrument, "Verwerfen" ends the program (status 0) and leaves the file as it was."""
    path = os.path.join(work, "tank.qndr")
    with open(path, "w") as f:
        f.write(GENERAL + 'QDSHEET\nname "Anlage"\n')
    os.utime(path, ns=(10**9, 10**9))
    with open(path, "rb") as f:
        before = f.read()
    d = Desktop()
    # The message box's buttons in the generic order, whatever desktop the test runs on.
    for var in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"):
        d.env.pop(var, None)
    try:
        d.start(quendar, ["tank.qndr"], work)
        win = d.window("^tank - Quendar$")
        check(win, "no window titled 'tank - Quendar'")
        # Where a new instrument lands on an empty sheet: the first free spot, 10 pixels in from
        # the sheet's top-left corner, below the 120-pixel top bar.
        inside = (10 + 40, 120 + 10 + 25)
        sheet_colour = wait_for(lambda: pixel(d, win, *inside))
        check(sheet_colour, "no picture of the window")

        # "Analog/Digital" on the edit page's ribbon opens its menu; its first item adds a
        # numeric display. Keys go to the menu only once it is up.
        def add_instrument():
            d.xdotool("mousemove", "--window", win, "--sync", str(120 + 60), str(30 + 18))
            d.xdotool("click", "1")
            if not wait_for(lambda: len(visible_windows(d)) > 1, timeout=10.0):
                return None
            d.xdotool("key", "Down", "Return")
            return d.window(r"^tank\* - Quendar$", timeout=10.0)
        check(wait_for(add_instrument), "adding an instrument did not mark the title")
        check(wait_for(lambda: pixel(d, win, *inside) != sheet_colour), "the added instrument is not shown")
        instrument_colour = pixel(d, win, *inside)

        request_close(d, win)
        box = d.window("^Quendar$")
        check(box, "closing with unsaved changes asked nothing")
        d.key(box, "Escape")
        check(wait_for(lambda: not d.xdotool("search", "--onlyvisible", "--name", "^Quendar$")),
              "the question stayed open after Abbrechen")
        check(d.app.poll() is None, "the program ended although Abbrechen was chosen")
        check(d.window(r"^tank\* - Quendar$"), "the window lost its changes after Abbrechen")
        check(pixel(d, win, *inside) == instrument_colour, "the instrument is gone after Abbrechen")

        # Asked again (a program that had ended would find no window here).
        request_close(d, win)
        box = d.window("^Quendar$")
        check(box, "the second close asked nothing")
        # "Speichern" is the default button and has the focus; "Verwerfen" follows it.
        d.key(box, "Tab")
        d.key(box, "space")
        try:
            d.app.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            pass
        check(d.app.poll() == 0, f"after Verwerfen the program did not end with status 0: {d.app.poll()}")
    finally:
        d.stop()
    with open(path, "rb") as f:
        check(f.read() == before, "the project file changed although the changes were discarded")
    check(os.stat(path).st_mtime_ns == 10**9, "the project file was written although the changes were discarded")

def case_open_errors(quendar, work):
    """A file that is no project, named on the command line, gives a message with the file
    and the reason; the window stays the new project's, not the bad file's."""
    with open(os.path.join(work, "garbage.qndr"), "wb") as f:
        f.write(b"\x00\x01 random \xff\xfe bytes\n#5F1;\n")
    for name, reason in [("missing.qndr", "Datei nicht gefunden"),
                         ("garbage.qndr", "keine Projektdatei (Zeile 1 beginnt keinen Abschnitt)")]:
        d = Desktop()
        try:
            d.start(quendar, [name], work)
            full = os.path.join(work, name)
            box = d.window("^" + re.escape('Fehler beim Öffnen der Datei "' + full + '": ' + reason) + "$")
            check(box, f"no error message naming {name} and why")
            check(d.window("^Quendar$"), f"main window titled after the bad file {name}")
        finally:
            output = d.stop()
        check(d.app.returncode == 0 or d.app.returncode == -signal.SIGTERM,
              f"program failed on {name}: {d.app.returncode}\n{output}")


def case_failed_open_keeps_project(quendar, work):
    """With a project open, opening a file that is no project (Ctrl+O, the file typed into the
    dialog) says so and leaves the open project: its title, and Ctrl+S still saves to its own
    file, never to the bad one."""
    path = os.path.join(work, "tank.qndr")
    with open(path, "w") as f:
        f.write(GENERAL + 'QDSHEET\nname "Anlage"\n')
    os.utime(path, ns=(10**9, 10**9))
    bad = os.path.join(work, "empty.qndr")
    open(bad, "wb").close()
    d = Desktop()
    try:
        d.start(quendar, ["tank.qndr"], work)
        win = d.window("^tank - Quendar$")
        check(win, "no window titled 'tank - Quendar'")
        check(press_until(d, win, "ctrl+o", lambda: d.window("^Öffnen$", timeout=5.0)), "Ctrl+O opened no dialog")
        dialog = d.window("^Öffnen$")
        d.xdotool("windowfocus", "--sync", dialog)
        d.xdotool("type", "--delay", "20", bad)
        d.xdotool("key", "Return")
        box = d.window("^" + re.escape('Fehler beim Öffnen der Datei "' + bad + '": die Datei ist leer') + "$")
        check(box, "opening an empty file gave no message naming it and why")
        check(d.window("^tank - Quendar$"), "the window lost its project's title after the failed open")
        d.key(box, "Return")
        check(wait_for(lambda: not d.xdotool("search", "--onlyvisible", "--name", "^Fehler")), "the message stayed open")
        check(save_by_keys(d, win, path), "Ctrl+S did not save the open project to its own file")
        with open(path) as f:
            check('name "Anlage"' in f.read(), "the saved project lost its sheet")
        check(os.path.getsize(bad) == 0, "the failed open's file was written")
    finally:
        d.stop()


def headless_env():
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", XDG_RUNTIME_DIR=tempfile.mkdtemp())
    for var in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(var, None)
    return env


def case_headless(quendar, work):
    """No X server at all: -headless connects, SIGTERM ends cleanly with status 0."""
    local, client = free_udp_port(), free_udp_port()
    with open(os.path.join(work, "relay.qndr"), "w") as f:
        f.write(GENERAL + udp_section(local, client))
    for signo in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        app = subprocess.Popen([quendar, "relay.qndr", "-connect", "-Headless"], cwd=work, env=headless_env(),
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        try:
            check(wait_for(lambda: port_in_use(local)), "headless run did not bind its UDP port")
            app.send_signal(signo)
            output = app.communicate(timeout=DEADLINE)[0].decode(errors="replace")
        finally:
            if app.poll() is None:
                app.kill()
        check(app.returncode == 0, f"exit status {app.returncode} after signal {signo}\n{output}")
        check(not port_in_use(local), "UDP port still bound after the signal")


def relay_and_recorder(quendar, work, on_xvfb):
    """Relay and recorder: values in on one interface come out computed on another, are
    recorded to a file and logged by the console; SIGTERM loses nothing and exits 0."""
    in_port, out_port = free_udp_port(), free_udp_port()
    device = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    device.bind(("127.0.0.1", 0))
    target = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    target.bind(("127.0.0.2", 0))
    target.settimeout(DEADLINE)
    general = GENERAL.replace("consoleRecActive false", "consoleRecActive true").replace(
        '"ConsoleLog.txt"', '"console.log"')
    project = (general
               + udp_section(in_port, device.getsockname()[1])
               + (f'QDUDPPORT\nip "127.0.0.1"\nport "{out_port}"\nclientIp "127.0.0.2"\n'
                  f'clientPort "{target.getsockname()[1]}"\nfilterActive true\nfilterBounds x=100 y=199\n')
               + 'QDSHEET\nname "Relay"\n'
               + 'QDINOUT\ninSource "#60*2"\noutSource "#120"\n'
               + 'QDFILEREC\nsource "#60"\nfile "values.dat"\nordinal true\n')
    with open(os.path.join(work, "relay.qndr"), "w") as f:
        f.write(project)
    desktop = Desktop() if on_xvfb else None
    args = [quendar, "relay.qndr", "-connect"] + ([] if on_xvfb else ["-headless"])
    app = subprocess.Popen(args, cwd=work, env=desktop.env if desktop else headless_env(),
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        check(wait_for(lambda: port_in_use(in_port) and port_in_use(out_port)), "interfaces not bound")
        count = 2000
        forwarded = []
        # One datagram of 20 frames at a time, its 20 forwarded frames read before the next:
        # the test's own socket must not overflow and hide what the relay did.
        for i in range(1, count + 1, 20):
            frames = "".join(f"#60F{j};" for j in range(i, i + 20))
            device.sendto((frames + f"#0SWert {i}\\n;").encode(), ("127.0.0.1", in_port))
            while len(forwarded) < i + 19:
                data, _ = target.recvfrom(2048)
                forwarded.append(data.decode())
        check(forwarded == [f"#120F{2 * j};" for j in range(1, count + 1)], "forwarded frames differ")
        app.send_signal(signal.SIGTERM)
        output = app.communicate(timeout=DEADLINE)[0].decode(errors="replace")
    finally:
        if app.poll() is None:
            app.kill()
        if desktop:
            desktop.stop()
    check(app.returncode == 0, f"exit status {app.returncode}\n{output}")
    with open(os.path.join(work, "values.dat")) as f:
        values = [l.strip() for l in f if not l.startswith("--- ")]
    check(values == [f"{j} {j}" for j in range(1, count + 1)], f"recorder file incomplete: {len(values)} lines")
    with open(os.path.join(work, "console.log")) as f:
        logged = [l.strip() for l in f if not l.startswith("--- ")]
    check(logged == [f"Wert {i}" for i in range(1, count + 1, 20)], f"console log incomplete: {logged[:3]}...")


def case_headless_relay_and_recorder(quendar, work):
    relay_and_recorder(quendar, work, on_xvfb=False)


def case_relay_and_recorder(quendar, work):
    relay_and_recorder(quendar, work, on_xvfb=True)


def case_no_display(quendar, work):
    r = subprocess.run([quendar], env=headless_env(), capture_output=True, text=True, timeout=DEADLINE)
    check(r.returncode != 0, "started without a display")
    lines = [l for l in r.stderr.splitlines() if l.strip()]
    check(len(lines) == 1 and "no display" in lines[0] and "-headless" in lines[0],
          "expected one line about the missing display, got:\n" + r.stderr)


def region(d, win, x, y, w, h):
    """The pixels of a rectangle of a window as the screen shows it (raw RGB bytes)."""
    r = subprocess.run(["import", "-window", hex(int(win)), "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "rgb:-"],
                       env=d.env, capture_output=True)
    return r.stdout if r.returncode == 0 else b""


OPERATORS = """QDSHEET
name "Bedienung"
QDBUTTON
denom "Pumpe"
source "#20"
position x=20 y=20
size x=160 y=70
doubleNotify true
QDSWITCH
denom "Betriebsart"
source "#22"
position x=20 y=110
size x=340 y=50
switchQty 3
QDSTRINGSEND
denom "Befehl"
source "#28"
position x=20 y=200
size x=340 y=40
edittext "Hallo"
QDREMOTELABEL
denom "Antwort"
source "#9"
position x=400 y=20
size x=300 y=80
"""


def case_operate_with_simulator(quendar, work):
    """In run mode a user presses a button, flips a switch and sends a text; the device
    simulator receives each command and its answers appear on the remote label."""
    sim = os.path.join(os.path.dirname(quendar), "tools", "sim", "quendar-sim")
    local, client = free_udp_port(), free_udp_port()
    with open(os.path.join(work, "bedienung.qndr"), "w") as f:
        f.write(GENERAL + udp_section(local, client) + OPERATORS)
    received = []
    device = subprocess.Popen([sim, "--rate", "0", "--listen", f"127.0.0.1:{client}", "--send-to",
                               f"127.0.0.1:{local}"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"), text=True)

    def read_device():
        for line in device.stdout:
            received.append(line.strip())
    import threading
    reader = threading.Thread(target=read_device, daemon=True)
    reader.start()
    d = Desktop()
    try:
        check(wait_for(lambda: port_in_use(client)), "the simulator did not bind its port")
        d.start(quendar, ["bedienung.qndr", "-runmode", "-connect"], work)
        win = d.window("^bedienung - Quendar$")
        check(win, "no window titled after bedienung.qndr")
        check(wait_for(lambda: port_in_use(local)), "not connected")
        top = 120  # the sheets begin below the top bar
        label = (400 + 10, top + 20 + 10, 280, 60)
        empty = wait_for(lambda: region(d, win, *label))
        check(empty, "cannot read the remote label from the screen")

        def operate(x, y, frames):
            shown = region(d, win, *label)
            d.xdotool("mousemove", "--window", win, "--sync", str(x), str(top + y))
            d.xdotool("click", "1")
            check(wait_for(lambda: all("recv udp: " + f in received for f in frames)),
                  f"the simulator did not receive {frames}: {received}")
            # The answer replaces what the label showed.
            check(wait_for(lambda: region(d, win, *label) not in (b"", shown)),
                  f"the remote label did not change after {frames}")

        operate(100, 55, ["#20F1;", "#20F0;"])
        # Third switch: the bar's inside 328 pixels wide, switches of 110, 109 and 109.
        operate(20 + 6 + 219 + 54, 135, ["#22F2;"])
        # The send button at the right end of the text field.
        operate(20 + 6 + 299 + 15, 220, ["#28SHallo;"])
    finally:
        d.stop()
        device.terminate()
        device.wait(timeout=DEADLINE)
# ---- the interface page, driven with the mouse ----
# Window coordinates of its parts (the layout of the main window and of the interface page):
# the ribbon starts 30 pixels down, the work area 120; the box column 16 pixels in.
IF_TAB_CANDIDATES = (120 + 406 + 50, 120 + 305 + 50)  # with or without the terminal tab
IF_FIRST_BOX = (16 + 100, 120 + 16 + 1 + 20)
IF_LAMP = (16 + 352 - 3, 120 + 16 + 1 + 10)
IF_REASON_BAND = (16 + 5, 120 + 16 + 1 + 51, 300, 20)  # x, y, width, height
IF_BUTTON_UDP = (4 + 4 + 71, 30 + 25 + 10)
IF_BUTTON_TCP = (4 + 4 + 71, 30 + 48 + 10)
IF_BUTTON_REMOVE = (304 + 4 + 52, 30 + 2 + 16)
IF_LOCAL_PORT = (376 + 10 + 95 + 40, 120 + 16 + 10 + 68 + 12)
IF_CLIENT_PORT = (376 + 264 + 95 + 40, 120 + 16 + 10 + 68 + 12)
IF_TCP_PORT = (376 + 95 + 40, 120 + 16 + 82 + 12)
RUN_TAB = (120 + 2 + 50, 15)
CONSOLE_TAB = (120 + 204 + 50, 15)
RUN_CONNECT = (4 + 4 + 52, 30 + 2 + 16)
RUN_DISCONNECT = (4 + 4 + 52, 30 + 36 + 16)
RUN_SEND = (548 + 194 + 14, 30 + 40 + 12)
CONSOLE_RECORD = (4 + 22 + 10, 30 + 38 + 12)
CONSOLE_CONNECT = (184 + 4 + 52, 30 + 2 + 16)
BOX_GREY = (0xDE, 0xDE, 0xDE)
IF_CLIENT_IP = (376 + 264 + 95 + 60, 120 + 16 + 10 + 32 + 12)
IF_CONNECT = (574 + 4 + 56, 30 + 2 + 16)
IF_CHANNELS = (420 + 4 + 71, 30 + 36 + 16)
# The status label grows to the left over the free part of the tab row when it has more to say.
STATUS_BAND = (640, 8, 180, 14)


def pixels(d, x, y, w=1, h=1):
    """The colours of a screen rectangle, row by row, as (r, g, b) triples."""
    r = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "txt:-"],
                       env=d.env, capture_output=True, text=True)
    return [tuple(int(v) for v in m.groups()[:3])
            for m in re.finditer(r"^\d+,\d+: \((\d+),(\d+),(\d+)", r.stdout, re.M)]


def click(d, win, point):
    # Events reach the program in order: what a click does is seen by the next condition.
    x0, y0 = window_origin(d, win)
    d.xdotool("mousemove", "--sync", str(x0 + point[0]), str(y0 + point[1]))
    d.xdotool("click", "1")


def screen_pixel(d, win, point):
    x0, y0 = window_origin(d, win)
    found = pixels(d, x0 + point[0], y0 + point[1])
    return found[0] if found else None


def type_into(d, win, point, text):
    """Clicks a field, replaces its text and leaves it with Tab, as a user does."""
    click(d, win, point)
    d.xdotool("windowfocus", "--sync", win)
    d.xdotool("key", "--clearmodifiers", "ctrl+a")
    d.xdotool("type", "--delay", "40", text)
    d.xdotool("key", "Tab")


def open_interface_page(d, win):
    """Clicks the page tab "Schnittstelle" (the last tab; the terminal tab may precede it)
    until the first box shows: a click before the window is ready for it is lost."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        for x in IF_TAB_CANDIDATES:
            click(d, win, (x, 15))
            if wait_for(lambda: screen_pixel(d, win, IF_FIRST_BOX) == BOX_GREY, timeout=5):
                return True
    return False


def start_with_interface(d, quendar, work, button, kind):
    """A fresh start whose default serial interface is replaced, on the interface page, by one
    added with button; returns the window."""
    d.start(quendar, [], work)
    win = d.window("^Quendar$")
    check(win, "no main window")
    check(open_interface_page(d, win), "the interface page with the default interface's box did not appear")
    click(d, win, IF_FIRST_BOX)
    click(d, win, IF_BUTTON_REMOVE)
    check(wait_for(lambda: screen_pixel(d, win, IF_FIRST_BOX) != BOX_GREY), "the serial interface was not removed")
    click(d, win, button)
    check(wait_for(lambda: screen_pixel(d, win, IF_FIRST_BOX) == BOX_GREY), f"no box for the new {kind} interface")
    return win


def case_interface_page(quendar, work):
    """From a fresh start: the default serial interface is removed, a UDP interface is added
    on the interface page and its ports are typed; connected, it receives from a loopback
    peer and sends to it; the saved project holds what was typed. A port the test holds makes
    the next connect fail: the interface page comes up with a red lamp and the reason."""
    local, client = free_udp_port(), free_udp_port()
    peer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    peer.bind(("127.0.0.1", client))
    peer.settimeout(0.5)
    holder = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    holder.bind(("127.0.0.1", 0))
    held = holder.getsockname()[1]
    path = os.path.join(work, "schnittstelle.qndr")
    d = Desktop()
    try:
        win = start_with_interface(d, quendar, work, IF_BUTTON_UDP, "UDP")
        click(d, win, IF_FIRST_BOX)
        type_into(d, win, IF_LOCAL_PORT, str(local))
        type_into(d, win, IF_CLIENT_PORT, str(client))

        # Connected from the console page with recording on, a value from the peer is logged.
        click(d, win, CONSOLE_TAB)
        click(d, win, CONSOLE_RECORD)
        click(d, win, CONSOLE_CONNECT)
        check(wait_for(lambda: port_in_use(local)), f"typed port {local} not bound after connecting")
        log = os.path.join(work, "ConsoleLog.txt")

        def received():
            peer.sendto(b"#0SWert 42;", ("127.0.0.1", local))
            return os.path.exists(log) and "Wert 42" in open(log).read()
        check(wait_for(received, step=0.5), "the peer's value was not received")

        # The run page's manual send reaches the typed remote port.
        click(d, win, RUN_TAB)

        def sent():
            click(d, win, RUN_SEND)
            try:
                return peer.recvfrom(2048)[0] == b"#25STest;"
            except socket.timeout:
                return False
        check(wait_for(sent, step=0.2), "nothing arrived at the typed remote port")
        click(d, win, RUN_DISCONNECT)
        check(wait_for(lambda: not port_in_use(local)), "still bound after disconnecting")

        # Saved under a name given in the save dialog.
        check(press_until(d, win, "ctrl+s", lambda: d.window("^Speichern unter$", timeout=5.0)),
              "no save dialog for the new project")
        dialog = d.window("^Speichern unter$")
        d.xdotool("windowfocus", "--sync", dialog)
        d.xdotool("type", "--delay", "20", path)
        d.xdotool("key", "Return")
        # Written beside the target and renamed: once it is there it is complete.
        check(wait_for(lambda: os.path.exists(path)), "the project was not saved")
        with open(path) as f:
            saved = f.read()
        section = saved[saved.index("QDUDPPORT"):] if "QDUDPPORT" in saved else ""
        check(f'port "{local}"' in section and f'clientPort "{client}"' in section
              and 'ip "127.0.0.1"' in section and "QDCOMPORT" not in saved,
              "saved interfaces differ from what was typed:\n" + saved)

        # A port already bound: the connect fails on the interface page, lamp red, reason shown.
        check(open_interface_page(d, win), "interface page not shown again")
        click(d, win, IF_FIRST_BOX)
        type_into(d, win, IF_LOCAL_PORT, str(held))
        click(d, win, RUN_TAB)
        click(d, win, RUN_CONNECT)
        check(wait_for(lambda: screen_pixel(d, win, IF_LAMP) == (255, 0, 0)),
              "no red lamp on the interface page after the failed connect")
        x0, y0 = window_origin(d, win)
        band = pixels(d, x0 + IF_REASON_BAND[0], y0 + IF_REASON_BAND[1], IF_REASON_BAND[2], IF_REASON_BAND[3])
        check(any(r > 120 and g < 80 and b < 80 for r, g, b in band), "no reason line under the failed box")
        # The status label grew over the free part of the tab row to say why.
        status = pixels(d, x0 + 640, y0 + 8, 180, 14)
        check(any(max(p) < 90 for p in status), "the status label does not tell why the connect failed")
    finally:
        d.stop()
        peer.close()
        holder.close()


class Device:
    """A device on 127.0.0.1 that sends the current frame to a UDP port every 50 ms from its
    own thread, until stopped."""
    def __init__(self, bind_port, to_port):
        import threading
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", bind_port))
        self.to = ("127.0.0.1", to_port)
        self.frame = b"#5F1;"
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def _run(self):
        while not self.stopped.wait(0.05):
            try:
                self.sock.sendto(self.frame, self.to)
            except OSError:
                pass

    def stop(self):
        self.stopped.set()
        self.thread.join()
        self.sock.close()


def band(d, win, area):
    x0, y0 = window_origin(d, win)
    return pixels(d, x0 + area[0], y0 + area[1], area[2], area[3])


def case_refused_sender(quendar, work):
    """A UDP interface whose remote address (127.0.0.2) is not the sender's (127.0.0.1): the
    datagrams are refused, and that is said under the interface's box and in the status line,
    where before nothing showed at all."""
    local, client = free_udp_port(), free_udp_port()
    d = Desktop()
    device = None
    try:
        win = start_with_interface(d, quendar, work, IF_BUTTON_UDP, "UDP")
        click(d, win, IF_FIRST_BOX)
        type_into(d, win, IF_LOCAL_PORT, str(local))
        type_into(d, win, IF_CLIENT_IP, "127.0.0.2")
        type_into(d, win, IF_CLIENT_PORT, str(client))
        status_before = band(d, win, STATUS_BAND)
        click(d, win, IF_CONNECT)
        check(wait_for(lambda: port_in_use(local)), f"port {local} not bound after Verbinden on the interface page")
        device = Device(0, local)
        check(wait_for(lambda: any(r > 120 and g < 80 and b < 80 for r, g, b in band(d, win, IF_REASON_BAND))),
              "the refused datagrams are not told under the interface's box")
        check(wait_for(lambda: band(d, win, STATUS_BAND) != status_before and
                       any(max(p) < 90 for p in band(d, win, STATUS_BAND))),
              "the status line does not tell of the refused datagrams")
    finally:
        if device:
            device.stop()
        d.stop()


def case_quick_start(quendar, work):
    """A device already sends to the new UDP interface's default port: from a fresh start,
    five clicks (interface page, "UDP-Verbindung", "Verbinden", "Kanalliste", "Anzeigen
    erzeugen") and nothing typed give a display per channel that shows live values."""
    # The defaults are fixed ports: wait until no other program holds them.
    check(wait_for(lambda: not port_in_use(15005) and not port_in_use(15006)), "the default ports stay in use")
    device = Device(15006, 15005)
    device.frame = b"#5F1;#7F2;"
    d = Desktop()
    clicks = 0

    def user_click(point):
        nonlocal clicks
        clicks += 1
        click(d, win, point)
    try:
        d.start(quendar, [], work)
        win = d.window("^Quendar$")
        check(win, "no main window")
        check(open_interface_page(d, win), "the interface page did not appear")
        clicks += 1
        user_click(IF_BUTTON_UDP)
        check(wait_for(lambda: screen_pixel(d, win, IF_FIRST_BOX) == BOX_GREY), "no box for the new UDP interface")
        w, _ = window_size(d, win)
        panel = (w - 400, 120, 400, 200)
        create = (w - 400 + 10 + 90, 120 + 4 + 14)
        # The marks of received channels in the channel list are green.
        marked = lambda: any(r < 60 and 90 < g < 140 and b < 60 for r, g, b in band(d, win, panel))
        # The device's first datagram may still be on its way when a fast user opens the list:
        # then the user connects again (not counted: the path itself is five clicks).
        for attempt in range(20):
            user_click(IF_CONNECT)
            check(wait_for(lambda: port_in_use(15005)), "the new interface did not bind its default port 15005")
            user_click(IF_CHANNELS)
            if wait_for(marked, timeout=10.0):
                break
            check(open_interface_page(d, win), "the interface page did not come back")
            clicks -= 2
        check(marked(), "the received channels are not marked in the channel list")
        sheet = (10, 120 + 10, 300, 120)
        before = band(d, win, sheet)
        user_click(create)
        check(clicks == 5, f"the quick start took {clicks} clicks")
        check(wait_for(lambda: band(d, win, sheet) != before), "no displays appeared")
        # Live: a new value from the device changes what the displays show.
        check(wait_for(lambda: port_in_use(15005)), "the displays do not run after they were made")
        shown = wait_for(lambda: (lambda a: a if a == band(d, win, sheet) else None)(band(d, win, sheet)))
        device.frame = b"#5F987654;#7F2;"
        check(wait_for(lambda: band(d, win, sheet) != shown), "the display does not follow the device's values")
        print(f"quick start: {clicks} clicks, no typed field")
    finally:
        device.stop()
        d.stop()


def case_tcp_interface(quendar, work):
    """From a fresh start: the default serial interface is replaced by a TCP interface added
    on the interface page, its port typed; connected, it reaches a device listening on the
    loopback address, and a value the device sends is logged."""
    device = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    device.bind(("127.0.0.1", 0))
    device.listen(1)
    device.settimeout(0.5)
    port = device.getsockname()[1]
    d = Desktop()
    link = None
    try:
        win = start_with_interface(d, quendar, work, IF_BUTTON_TCP, "TCP")
        click(d, win, IF_FIRST_BOX)
        type_into(d, win, IF_TCP_PORT, str(port))

        click(d, win, CONSOLE_TAB)
        click(d, win, CONSOLE_RECORD)
        click(d, win, CONSOLE_CONNECT)

        def accepted():
            nonlocal link
            try:
                link, _ = device.accept()
                return True
            except socket.timeout:
                return False
        check(wait_for(accepted), f"the panel did not connect to the device on port {port}")
        log = os.path.join(work, "ConsoleLog.txt")

        def received():
            link.sendall(b"#0SWert 42;")
            return os.path.exists(log) and "Wert 42" in open(log).read()
        check(wait_for(received, step=0.5), "the device's value was not received")
    finally:
        d.stop()
        if link:
            link.close()
        device.close()


def accepts_tcp(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


class Broker:
    """A Mosquitto broker of the case's own on a free loopback port, accepting connections
    before anything uses it. A port taken in between makes it exit: another is tried."""

    def __init__(self, work):
        conf = os.path.join(work, "broker.conf")
        for _ in range(20):
            s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
            s.close()
            with open(conf, "w") as f:
                f.write(f"listener {self.port} 127.0.0.1\nallow_anonymous true\npersistence false\n"
                        f"log_dest file {os.path.join(work, 'broker.log')}\n")
            self.proc = subprocess.Popen(["mosquitto", "-c", conf], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            if wait_for(lambda: self.proc.poll() is not None or accepts_tcp(self.port)) and self.proc.poll() is None:
                return
        raise AssertionError("mosquitto did not start")

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()


def mqtt_section(port, topic_in, topic_out, filter_low=50, filter_high=999, active=False):
    return (f'QDMQTTPORT\nhost "127.0.0.1"\nport "{port}"\nclientId ""\nuser ""\npasswordFile ""\n'
            f'caFile ""\nmode values\ntopicIn "{topic_in}"\ntopicOut "{topic_out}"\nqos 1\n'
            f'filterActive {"true" if active else "false"}\nfilterBounds x={filter_low} y={filter_high}\n'
            f'autoReconnect true\n')


def case_mqtt_gateway(quendar, work):
    """Two processes through a real broker: a headless gateway takes the simulator's values
    over UDP and publishes them (its in/out channel relays channel 1 to channel 160, which
    only the broker's interface admits); a panel on the window, subscribed through the same
    broker, records what arrives on channel 160."""
    sim = os.path.join(os.path.dirname(quendar), "tools", "sim", "quendar-sim")
    broker = Broker(work)
    local, client = free_udp_port(), free_udp_port()
    gateway_dir = os.path.join(work, "gateway")
    os.mkdir(gateway_dir)
    with open(os.path.join(gateway_dir, "gateway.qndr"), "w") as f:
        f.write(GENERAL
                + udp_section(local, client).replace("filterActive false", "filterActive true")
                  .replace("filterBounds x=50 y=999", "filterBounds x=50 y=99")
                + mqtt_section(broker.port, "plant/dev1/set", "plant/dev1/values", 100, 199, active=True)
                + 'QDSHEET\nname "Gateway"\nQDINOUT\ninSource "#1"\noutSource "#160"\n')
    with open(os.path.join(work, "panel.qndr"), "w") as f:
        f.write(GENERAL + mqtt_section(broker.port, "plant/dev1/values", "plant/dev1/set")
                + 'QDSHEET\nname "Panel"\nQDFILEREC\nsource "#160"\nfile "values.dat"\nordinal true\n')
    gateway = subprocess.Popen([quendar, "gateway.qndr", "-connect", "-headless"], cwd=gateway_dir,
                               env=headless_env(), stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    device = None
    d = Desktop()
    try:
        check(wait_for(lambda: port_in_use(local) or gateway.poll() is not None) and gateway.poll() is None,
              "the gateway did not connect")
        device = subprocess.Popen([sim, "--rate", "50", "--quiet", "--listen", f"127.0.0.1:{client}",
                                   "--send-to", f"127.0.0.1:{local}"], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        d.start(quendar, ["panel.qndr", "-runmode", "-connect"], work)
        win = d.window("^panel - Quendar$")
        check(win, "no window titled after panel.qndr")
        values = os.path.join(work, "values.dat")

        def recorded():
            if not os.path.exists(values):
                return []
            with open(values) as f:
                return [l.split() for l in f if l.strip() and not l.startswith("--- ")]
        check(wait_for(lambda: len(recorded()) >= 20), "the panel recorded no values from the broker")
        # The simulator's sine on channel 1: amplitude 100, and it moves.
        numbers = [float(row[-1]) for row in recorded()]
        check(all(-100.0 <= v <= 100.0 for v in numbers), f"values out of the sine's range: {numbers[:5]}")
        check(len(set(numbers)) > 1, "the recorded value never changed")
    finally:
        d.stop()
        if device and device.poll() is None:
            device.send_signal(signal.SIGTERM)
            device.wait(timeout=DEADLINE)
        if gateway.poll() is None:
            gateway.send_signal(signal.SIGTERM)
        output = gateway.communicate(timeout=DEADLINE)[0].decode(errors="replace")
        broker.stop()
    check(gateway.returncode == 0, f"gateway exit status {gateway.returncode}\n{output}")


def window_size(d, win):
    geometry = dict(line.split("=", 1) for line in d.xdotool("getwindowgeometry", "--shell", win).splitlines())
    return int(geometry["WIDTH"]), int(geometry["HEIGHT"])


def captions(d, win):
    """The pixels of every caption a fresh start shows: the top bar (file buttons, page tabs,
    status, ribbon) and the sheet tab strip at the bottom."""
    x0, y0 = window_origin(d, win)
    w, h = window_size(d, win)
    return pixels(d, x0, y0, w, 120) + pixels(d, x0, y0 + h - 22, w, 22)


def settled(d, win, differs_from=()):
    """The captions once they differ from each of differs_from and two looks agree."""
    last = None

    def look():
        nonlocal last
        now = captions(d, win)
        same = now == last and all(now != other for other in differs_from)
        last = now
        return now if same else None
    return wait_for(look, step=0.5)


def case_languages(quendar, work):
    """-lang=en and -lang=zh start the program with its captions translated (the page tabs
    included); choosing "Deutsch" from the extras menu gives back exactly what a German start
    shows."""
    shots = {}
    for lang in ("de", "en", "zh"):
        d = Desktop()
        try:
            d.start(quendar, [] if lang == "de" else [f"-lang={lang}"], work)
            win = d.window("^Quendar$")
            check(win, f"no main window with -lang={lang}")
            # The option takes effect at the first idle moment: wait until it shows.
            shots[lang] = settled(d, win, [shots[k] for k in shots])
            check(shots[lang], f"-lang={lang}: the captions never differed from {sorted(shots)}")
            x0, y0 = window_origin(d, win)
            tabs = pixels(d, x0 + 120, y0, 500, 30)
            if lang == "de":
                german_tabs = tabs
            else:
                check(tabs != german_tabs, f"-lang={lang}: the page tabs are not translated")
            if lang == "en":
                # Extras (right of the top row) -> "Language" -> "Deutsch" (the first entry).
                w, _ = window_size(d, win)
                below = (x0 + w - 26, y0 + 30, 100, 40)
                closed = pixels(d, *below)

                def menu_open():
                    click(d, win, (w - 14, 14))
                    return wait_for(lambda: pixels(d, *below) != closed, timeout=5)
                check(wait_for(menu_open, step=1), "the extras menu did not open")
                for key in ("Down", "Right", "Return"):
                    d.xdotool("key", key)
                    time.sleep(0.3)
                d.xdotool("mousemove", str(x0 + w + 100), str(y0 + 600))
                back = settled(d, win, [shots["en"]])
                check(back == shots["de"], "after choosing Deutsch the captions differ from a German start")
        finally:
            d.stop()


def case_xy_chart(quendar, work):
    """In edit mode a user adds an XY chart from the "Diagramme" menu and saves; opened again
    connected in run mode, the points a device sends (x on #1, y on #2) appear in it."""
    local, client = free_udp_port(), free_udp_port()
    path = os.path.join(work, "xy.qndr")
    with open(path, "w") as f:
        f.write(GENERAL + udp_section(local, client) + 'QDSHEET\nname "Kennlinie"\n')
    os.utime(path, ns=(10**9, 10**9))
    d = Desktop()
    try:
        d.start(quendar, ["xy.qndr"], work)
        win = d.window("^xy - Quendar$")
        check(win, "no window titled 'xy - Quendar'")
        inside = (40, 120 + 25)
        sheet_colour = wait_for(lambda: pixel(d, win, *inside))
        check(sheet_colour, "no picture of the window")

        # "Diagramme" sits below "Analog/Digital" on the edit page's ribbon; the XY chart is
        # the third item of its menu.
        def add_chart():
            d.xdotool("mousemove", "--window", win, "--sync", str(120 + 60), str(30 + 36 + 16))
            d.xdotool("click", "1")
            if not wait_for(lambda: len(visible_windows(d)) > 1, timeout=10.0):
                return None
            d.xdotool("key", "Down", "Down", "Down", "Return")
            return d.window(r"^xy\* - Quendar$", timeout=10.0)
        check(wait_for(add_chart), "adding the XY chart did not mark the title")
        check(wait_for(lambda: pixel(d, win, *inside) != sheet_colour), "the added chart is not shown")
        # A click on the empty sheet ends the marking, so that Ctrl+S is the save shortcut.
        d.xdotool("mousemove", "--window", win, "--sync", str(700), str(120 + 350))
        d.xdotool("click", "1")
        check(save_by_keys(d, win, path), "Ctrl+S did not save the project")
    finally:
        d.stop()
    with open(path) as f:
        check("\nQDXYCHART\n" in f.read(), "the saved project holds no XY chart")

    # The chart's default curve colour (240, 70, 28) over its area at the sheet's top-left.
    curve = bytes((240, 70, 28))
    chart = (0, 120, 300, 250)

    def has_points(raw):
        return any(raw[i:i + 3] == curve for i in range(0, len(raw) - 2, 3))

    d = Desktop()
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        d.start(quendar, ["xy.qndr", "-runmode", "-connect"], work)
        win = d.window("^xy - Quendar$")
        check(win, "no window titled 'xy - Quendar' in run mode")
        check(wait_for(lambda: port_in_use(local)), "not connected")
        before = wait_for(lambda: region(d, win, *chart))
        check(before and not has_points(before), "points shown before any arrived")
        step = [0]

        def send_and_look():
            step[0] += 1
            x, y = 2 + step[0] % 7, 1 + (step[0] * 3) % 8
            sender.sendto(f"#1F{x};#2F{y};".encode(), ("127.0.0.1", local))
            return has_points(region(d, win, *chart))
        check(wait_for(send_and_look), "no point of the XY chart appeared")
    finally:
        sender.close()
        d.stop()



def write_capture(path, interfaces, records):
    """A session capture as README's format section describes it: interfaces are (kind, name),
    records (microseconds, interface index, datagram?, bytes)."""
    out = bytearray(b"QCAP\r\n\x1a\n")
    out += struct.pack("<HHqH", 1, 0, 1_760_000_000_000_000, len(interfaces))
    for kind, name in interfaces:
        for text in (kind, name):
            raw = text.encode()
            out += struct.pack("<H", len(raw)) + raw
    for time_us, index, datagram, data in records:
        out += struct.pack("<QHBI", time_us, index, 1 if datagram else 0, len(data)) + data
    with open(path, "wb") as f:
        f.write(out)


def recorded_values(path):
    try:
        with open(path) as f:
            return [l.strip() for l in f if l.strip() and not l.startswith("--- ")]
    except OSError:
        return []


def case_replay(quendar, work):
    """A session capture of two interfaces (UDP datagrams, and a serial stream whose commands
    are cut across read chunks) played by a replay interface at twice the speed: recorders on
    the panel get every value of each, in order, as if the devices were on the desk."""
    count = 300
    records = []
    stream = [f"#61F{j};".encode() for j in range(1, count + 1)]
    for j in range(1, count + 1):
        records.append((j * 5000, 0, True, f"#60F{j};".encode()))
        # Each chunk ends in the middle of the next command.
        cut = len(stream[j - 1]) // 2
        chunk = (stream[j - 2][len(stream[j - 2]) // 2:] if j > 1 else b"") + stream[j - 1][:cut]
        records.append((j * 5000 + 1000, 1, False, chunk))
    records.append(((count + 1) * 5000, 1, False, stream[-1][len(stream[-1]) // 2:]))
    capture = os.path.join(work, "run.qcap")
    write_capture(capture, [("QDUDPPORT", "UDP"), ("QDCOMPORT", "COM")], records)
    project = (GENERAL
               + f'QDREPLAYPORT\nfile "{capture}"\nspeed "2"\nloop false\n'
               + 'QDSHEET\nname "Wiedergabe"\n'
               + 'QDFILEREC\nsource "#60"\nfile "udp.dat"\nordinal true\n'
               + 'QDFILEREC\nsource "#61"\nfile "serial.dat"\nordinal true\nposition x=0 y=60\n')
    with open(os.path.join(work, "replay.qndr"), "w") as f:
        f.write(project)
    udp_file, serial_file = os.path.join(work, "udp.dat"), os.path.join(work, "serial.dat")
    d = Desktop()
    try:
        d.start(quendar, ["replay.qndr", "-runmode", "-connect"], work)
        check(d.window("^replay - Quendar$"), "no window titled 'replay - Quendar'")
        check(wait_for(lambda: len(recorded_values(udp_file)) >= count and len(recorded_values(serial_file)) >= count),
              f"replay incomplete: {len(recorded_values(udp_file))} and {len(recorded_values(serial_file))} values")
        d.app.send_signal(signal.SIGTERM)
        output = d.app.communicate(timeout=DEADLINE)[0].decode(errors="replace")
        check(d.app.returncode == 0, f"exit status {d.app.returncode}\n{output}")
    finally:
        d.stop()
    expected = [f"{j} {j}" for j in range(1, count + 1)]
    check(recorded_values(udp_file) == expected, "the datagrams' values differ from the capture")
    check(recorded_values(serial_file) == expected, "the stream's values differ from the capture")

def has_open(pid, path):
    """Whether the process holds path open (False once it has ended)."""
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                if os.readlink(f"/proc/{pid}/fd/{fd}") == path:
                    return True
            except OSError:
                pass
    except OSError:
        pass
    return False


def case_signal_during_load(quendar, work):
    """SIGTERM while a large project loads ends the program at once with status 0 (it used to
    wait for the whole load, tens of seconds)."""
    path = os.path.realpath(os.path.join(work, "crowded.qndr"))
    with open(path, "w") as f:
        f.write(GENERAL + 'QDSHEET\nname "Voll"\n')
        for i in range(20000):
            f.write(f'QDLED\ndenom "L{i}"\nsource "#{1 + i % 500}"\nshowDenom true\n'
                    f'position x={10 + (i % 40) * 60} y={10 + (i // 40) * 30}\nsize x=56 y=26\n')
    d = Desktop()
    try:
        d.start(quendar, ["crowded.qndr"], work)
        # The file is open while it is read: the signal arrives during the load.
        check(wait_for(lambda: has_open(d.app.pid, path) or d.app.poll() is not None, step=0.01),
              "the project file was never opened")
        check(d.app.poll() is None, f"the program ended before the signal: {d.app.returncode}")
        sent = time.monotonic()
        d.app.send_signal(signal.SIGTERM)
        output = d.app.communicate(timeout=DEADLINE)[0].decode(errors="replace")
        took = time.monotonic() - sent
        print(f"signal during load: ended {took:.2f} s after SIGTERM")
        check(d.app.returncode == 0, f"exit status {d.app.returncode}\n{output}")
        # Generous for a loaded machine running the sanitizer build; the whole load takes far longer.
        check(took < 10.0, f"took {took:.1f} s to end after SIGTERM during the load")
    finally:
        d.stop()


CASES = {
    "languages": case_languages,
    "xy_chart": case_xy_chart,
    "headless": case_headless,
    "no_display": case_no_display,
    "headless_relay_and_recorder": case_headless_relay_and_recorder,
    "relay_and_recorder": case_relay_and_recorder,
    "title_and_connect": case_title_and_connect,
    "save_with_ctrl_s": case_save_with_ctrl_s,
    "open_errors": case_open_errors,
    "failed_open_keeps_project": case_failed_open_keeps_project,
    "place_with_mouse": case_place_with_mouse,
    "unsaved_changes": case_unsaved_changes,
    "operate_with_simulator": case_operate_with_simulator,
    "interface_page": case_interface_page,
    "tcp_interface": case_tcp_interface,
    "signal_during_load": case_signal_during_load,
    "refused_sender": case_refused_sender,
    "quick_start": case_quick_start,
    "mqtt_gateway": case_mqtt_gateway,
    "replay": case_replay,
}


def main():
    case, quendar = sys.argv[1], os.path.abspath(sys.argv[2])
    with tempfile.TemporaryDirectory() as work:
        try:
            CASES[case](quendar, work)
        except BaseException:
            for d in DESKTOPS:
                print(d.report(), file=sys.stderr)
            raise
    print(f"{case}: passed")


if __name__ == "__main__":
    main()
