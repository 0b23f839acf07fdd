#!/usr/bin/python3
"""Runs a test program under a real window manager on virtual X servers.

For each screen size given, starts an Xvfb that chose its own free display
(-displayfd), the window manager on it (openbox, icewm, or none), with a
home and configuration folder of its own so that the user's settings do not
count, waits until the manager's work area has settled, and then starts the
test program with DISPLAY pointing there and KORVEL_TEST_WINDOW_MANAGER
naming the manager. Every process started here
is ended here. The run fails when the program fails on any screen; exit 77
(skipped) without Xvfb or the window manager.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from virtual_x_server import start_server, stop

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
            return
        time.sleep(0.05)


def run_on_screen(args, size, home):
    server, display = start_server(size + "x24")
    manager = None
    try:
        env = dict(os.environ, DISPLAY=f":{display}")
        env.pop("XAUTHORITY", None)
        if args.wm != "none":
            wm_env = dict(env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
            manager = subprocess.Popen([args.wm], env=wm_env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            wait_until_settled(env, size, args.wm)
        test_env = dict(env, QT_QPA_PLATFORM="xcb", KORVEL_TEST_WINDOW_MANAGER=args.wm)
        run = subprocess.run(args.program, env=test_env, capture_output=True, text=True,
                             timeout=args.timeout)
    finally:
        stop(manager)
        stop(server)
    return run


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wm", required=True, choices=["openbox", "icewm", "none"])
    parser.add_argument("--sizes", nargs="+", required=True, help="WIDTHxHEIGHT ...")
    parser.add_argument("--timeout", type=int, default=240, help="seconds per screen")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if args.program and args.program[0] == "--":
        args.program = args.program[1:]
    tools = ["Xvfb"] + ([args.wm, "xprop"] if args.wm != "none" else [])
    for tool in tools:
        if shutil.which(tool) is None:
            print(f"{tool} is not installed (scripts/install-deps installs it): skipped")
            return SKIP

    failed = []
    with tempfile.TemporaryDirectory(prefix="korvel-wm-") as home:
        for size in args.sizes:
            run = run_on_screen(args, size, home)
            print(f"---- {args.wm} at {size}: exit {run.returncode}")
            print(run.stdout)
            if run.returncode != 0:
                print(run.stderr)
                failed.append(size)
    print(f"{args.wm}: failed at {', '.join(failed)}" if failed else f"{args.wm}: all passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
