#!/usr/bin/python3
"""Runs a test program under a real window manager on virtual X servers.

For each screen size given, starts an Xvfb of the run's own
(virtual_x_server: a free display it chose itself, a cookie of its own), the
window manager on it (openbox, icewm, fluxbox, jwm, twm, a
stand-in given by --fake, or none), with a home and configuration folder of
its own so that the user's settings do not count, waits until the manager's
work area has settled, and then starts the test program with DISPLAY
and XAUTHORITY pointing there and KORVEL_TEST_WINDOW_MANAGER naming the manager. Every
process started here is ended here. The run fails when the program fails on any screen; exit 77
(skipped) without Xvfb or the window manager.
"""
import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

from virtual_x_server import VirtualXServer, stop

SKIP = 77


def work_area(env):
    """The root window's _NET_WORKAREA as xprop prints it, or None."""
    out = subprocess.run(["xprop", "-root", "_NET_WORKAREA"], env=env, capture_output=True,
                         text=True).stdout
    return out.split("=", 1)[1].strip() if "=" in out else None


def wait_until_settled(env, size, wm):
    """Waits until the window manager has put up its work area, panels
    included (icewm's taskbar comes a moment after the manager itself), and
    it has stayed for a while: a toolkit that starts while the manager still
    starts may keep an older work area."""
    full = "0, 0, " + size.replace("x", ", ")
    deadline = time.monotonic() + 10
    last, since = None, time.monotonic()
    while time.monotonic() < deadline:
        area = work_area(env)
        if area != last:
            last, since = area, time.monotonic()
        ready = area is not None and (wm != "icewm" or not area.startswith(full))
        if ready and time.monotonic() - since >= 0.3:
            return f"work area {area}"
        time.sleep(0.05)
    return f"work area {last}, not settled within 10 s"


# twm places each new window where the user clicks, holding the whole
# server meanwhile, unless told to honour the position that the program asks
# for (UsePPosition) and to place a window that asks for none itself
# (RandomPlacement); its fonts are the X server's own "fixed", which every X
# server has (twm's default ones may be missing).
TWM_CONFIG = """UsePPosition "on"
RandomPlacement
TitleFont "fixed"
ResizeFont "fixed"
MenuFont "fixed"
IconFont "fixed"
IconManagerFont "fixed"
"""

# fluxbox's style would set a wallpaper through a helper that, without an
# image viewer, opens a message window of its own.
FLUXBOX_OVERLAY = "background: none\n"


def manager_command(args, home):
    """The window manager's command line, its configuration written in home."""
    if args.wm == "fake":
        return shlex.split(args.fake)
    if args.wm == "twm":
        config = os.path.join(home, "twmrc")
        with open(config, "w") as f:
            f.write(TWM_CONFIG)
        return ["twm", "-f", config]
    if args.wm == "fluxbox":
        folder = os.path.join(home, ".fluxbox")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "overlay"), "w") as f:
            f.write(FLUXBOX_OVERLAY)
    return [args.wm]


def process_state(process):
    """The state of a running process as the kernel has it (running,
    sleeping and where), for a manager that does not do its work."""
    try:
        with open(f"/proc/{process.pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{process.pid}/wchan") as wchan:
            return f"state {state}, waiting in {wchan.read() or '-'}"
    except OSError:
        return "gone"


def run_on_screen(args, size, home):
    """Runs the program on a screen of `size`; returns its run and what the
    manager and the server said, for when it fails."""
    home = tempfile.mkdtemp(prefix=size + "-", dir=home)
    server = VirtualXServer(size + "x24")
    manager = None
    ended = None
    notes = []
    try:
        env = server.env(os.environ)
        notes.append(f"display :{server.display}")
        if args.wm != "none":
            wm_env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
            with open(os.path.join(home, "manager.log"), "w") as manager_log:
                manager = subprocess.Popen(manager_command(args, home), env=wm_env,
                                           stdout=subprocess.DEVNULL, stderr=manager_log)
            # twm has no work area; the test waits until it frames a window.
            if args.wm != "twm":
                notes.append(wait_until_settled(env, size, args.wm))
        test_env = dict(env, QT_QPA_PLATFORM="xcb",
                        KORVEL_TEST_WINDOW_MANAGER=args.name or args.wm)
        run = subprocess.run(args.program, env=test_env, capture_output=True, text=True,
                             timeout=args.timeout)
    finally:
        ended = manager.poll() if manager else None
        if manager:
            notes.append(f"the window manager ended early (exit {ended})" if ended is not None
                         else "the window manager ran to the end, " + process_state(manager))
            with open(os.path.join(home, "manager.log")) as log:
                notes.append("it said: " + log.read()[-1500:])
        reach = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True)
        notes.append("the display at the end: " + (reach.stdout + reach.stderr).strip())
        notes.append("the X server said: " + server.messages())
        stop(manager)
        server.stop()
    return run, "\n".join(notes)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wm", required=True,
                        choices=["openbox", "icewm", "fluxbox", "jwm", "twm", "fake", "none"])
    parser.add_argument("--fake", help="the stand-in window manager's command line (--wm fake)")
    parser.add_argument("--name", help="the manager's name for the test (default: --wm)")
    parser.add_argument("--sizes", nargs="+", required=True, help="WIDTHxHEIGHT ...")
    parser.add_argument("--timeout", type=int, default=240, help="seconds per screen")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.program and args.program[0] == "--":
        args.program = args.program[1:]
    if args.wm == "fake" and not args.fake:
        parser.error("--wm fake needs --fake")
    tools = ["Xvfb"]
    if args.wm not in ("none", "fake"):
        tools.append(args.wm)
    if args.wm != "none":
        tools.append("xprop")
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"{tool} is not installed (scripts/install-deps installs it): skipped")
            return SKIP

    failed = []
    with tempfile.TemporaryDirectory(prefix="korvel-wm-") as home:
        for size in args.sizes:
            run, notes = run_on_screen(args, size, home)
            print(f"---- {args.wm} at {size}: exit {run.returncode}")
            print(run.stdout)
            if run.returncode != 0:
                print(run.stderr)
                print(notes)
                failed.append(size)
    print(f"{args.wm}: failed at {', '.join(failed)}" if failed else f"{args.wm}: all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
