#!/usr/bin/python3
"""Many starts of the splash, each on a virtual X server started for it.

When the first expose of a window comes late (a freshly started server, a
busy desktop), a splash that does not wait for it stays black through the
whole start-up read. Each start runs the probe (OpuningDispPaintProbe, whose
stand-in window manager maps the splash late every time) on a new Xvfb that
chose its own free display (-displayfd); the test fails when any start fails.
Other arguments go to the probe. Exit 77 (skipped) without Xvfb or xdotool.
"""
import argparse
import os
import shutil
import subprocess
import sys

from virtual_x_server import VirtualXServer

SKIP = 77


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--starts", type=int, default=15)
    parser.add_argument("--size", default="800x600x24")
    args, probe_args = parser.parse_known_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed: skipped")
            return SKIP

    failed = 0
    for start in range(1, args.starts + 1):
        server = VirtualXServer(args.size)
        try:
            env = server.env(dict(os.environ, QT_QPA_PLATFORM="xcb"))
            run = subprocess.run([args.probe, *probe_args], env=env, capture_output=True, text=True,
                                 timeout=60)
        finally:
            server.stop()
        if run.returncode == SKIP:
            print(run.stdout.strip())
            return SKIP
        print(f"start {start}: {run.stdout.strip()}")
        if run.returncode != 0:
            failed += 1
            if run.stderr.strip():
                print(run.stderr.strip())
    print(f"{failed} of {args.starts} starts failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
