#!/usr/bin/python3
"""The window's cost while polling, page by page.

Starts the real program under a virtual X server (xvfb-run) against the
simulated units (4 units of 16 controllers, values that change every second,
answers paced as a 19200-baud line with 2 ms turnaround). For each page in
turn the program starts with that page restored, its two start dialogs are
confirmed, and once the start-up read is over the program's CPU share of one
core is measured over a steady stretch of polling, with its resident memory.
The logging page has no page arm in the refresh and is the reference: a
second program with the logging page in view runs beside each page, on
simulated units of its own, and is measured over the same seconds.

    python3 bench/window/window_bench.py [--build build] [--seconds 20] [--pages 0,5]

It is a bench, not a test: CI runs none of it.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
import run_e2e as base  # noqa: E402

# Page index of "SSTab1" and its name; the logging page is the reference.
PAGES = {4: "Logging display", 0: "Main display", 1: "1 Channel display", 2: "Setting display",
         3: "Unit setting display", 5: "Chart display"}
REFERENCE = 4
UNITS = 4
CHANNELS = 16

# Four units of 16 channels, COM1 at 19200 baud, one attempt, 300 ms time-out;
# the page to restore; chart standby.
SETTINGS = """\
[TQV-VKD01M_R103]
VKD_No={max_unit}
{units}
Port=0
Speed=1
Retry=0
Time_Count=2
SSTab1={page}

[Ports]
COM1={device}
"""


def scenario():
    """The demonstration scenario at 19200 baud (its process values move every second)."""
    with open(os.path.join(ROOT, "tests", "sim", "scenarios", "demo.txt")) as f:
        text = f.read()
    return text.replace("wire 9600 2", "wire 19200 2")


def settings(page, device):
    units = "\n".join(f"CONTROL_Type{u}=0\nVKD_Control{u}={CHANNELS - 1}" for u in range(UNITS))
    return SETTINGS.format(max_unit=UNITS - 1, units=units, page=page, device=device)


def cpu_seconds(pid):
    """CPU time of all the program's threads, in nanoseconds' precision."""
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Requests:
    """Counts the simulated units' requests and notes when a setting item was last read."""

    def __init__(self, proc):
        self.proc = proc
        self.count = 0
        self.last_setting_read = 0.0
        self.lock = threading.Lock()
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        for line in self.proc.stdout:
            with self.lock:
                self.count += 1
                # The start-up read reads the setting items (1..127) of every
                # channel; the poll reads only the monitor items.
                marker = line.find(" item ")
                if marker >= 0 and "cmd ' '" in line:
                    item = line[marker + 6:marker + 10]
                    if item.isalnum() and 0 < int(item, 16) < 0x80:
                        self.last_setting_read = time.monotonic()

    def snapshot(self):
        with self.lock:
            return self.count, self.last_setting_read


class Run:
    """One program with one page restored, against simulated units of its own."""

    def __init__(self, page, args):
        self.page = page
        self.work = tempfile.mkdtemp(prefix="korvel-window-bench-")
        self.sim = self.program = None
        try:
            self.start(args)
        except BaseException:
            self.end()
            raise

    def start(self, args):
        folder = os.path.join(self.work, "program")
        config_home = os.path.join(self.work, "config")
        os.makedirs(folder)
        os.makedirs(os.path.join(config_home, "KORVEL MORWENT"))
        program = os.path.join(folder, "TQV-VKD01M_R103")
        shutil.copy2(os.path.join(args.bin, "TQV-VKD01M_R103"), program)
        # The data files, and the serial library that the program finds beside itself.
        for name in os.listdir(args.bin):
            if name.lower().endswith(".dat") or name == "libKorvelComm10.so":
                shutil.copy2(os.path.join(args.bin, name), folder)
        self.sim, device = base.start_sim(os.path.join(args.bin, "korvel-simunits"), scenario(),
                                          self.work, 1800)
        self.requests = Requests(self.sim)
        with open(os.path.join(config_home, "KORVEL MORWENT", "TQV-VKD01M_R103.ini"), "w") as f:
            f.write(settings(self.page, device))
        env = dict(os.environ, XDG_CONFIG_HOME=config_home, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
        env.pop("LC_ALL", None)
        env.pop("LC_MESSAGES", None)
        with open(os.path.join(self.work, "program.log"), "w") as log:
            self.program = subprocess.Popen([program], cwd=folder, env=env, stdout=log,
                                            stderr=subprocess.STDOUT)
        base.confirm_dialog(base.TITLE_UNIT_SETUP, [["Return"], ["Tab", "space"]], 30)
        base.confirm_dialog(base.TITLE_SERIAL, [["Return"], ["Tab", "space"]], 30)
        self.read_start = self.sample()

    def read_over(self):
        """The start-up read is over once no setting item has been read for 3 s."""
        if self.program.poll() is not None:
            raise RuntimeError(f"the program ended by itself (exit {self.program.returncode})")
        _, last = self.requests.snapshot()
        return last > 0 and time.monotonic() - last > 3.0

    def sample(self):
        count, _ = self.requests.snapshot()
        return time.monotonic(), cpu_seconds(self.program.pid), count

    def result(self, read_end, start, end):
        (t0, c0, n0), (t1, c1, n1) = start, end
        cpu, exchanges = c1 - c0, n1 - n0
        return {
            "cpu": 100.0 * cpu / (t1 - t0),
            "ms_per_exchange": 1000.0 * cpu / exchanges if exchanges else float("nan"),
            "exchanges_per_s": exchanges / (t1 - t0),
            "read_cpu": 100.0 * (read_end[1] - self.read_start[1]) / (read_end[0] - self.read_start[0]),
            "read_seconds": self.requests.snapshot()[1] - self.read_start[0],
            "rss": resident_mb(self.program.pid),
        }

    def end(self):
        base.end_process(self.program, "the program")
        base.end_process(self.sim, "the simulated units")
        shutil.rmtree(self.work, ignore_errors=True)


def measure(page, args):
    """The page and, at the same time, the logging page in a second program:
    a shared machine's speed drifts over minutes, so the two are measured
    over the same seconds."""
    base.log(f"page {page} ({PAGES[page]}) beside the logging page: starting")
    runs = []
    try:
        runs = [Run(REFERENCE, args)]
        runs.append(Run(page, args))
        read_ends = [None, None]
        def both_read():
            for i, run in enumerate(runs):
                if read_ends[i] is None and run.read_over():
                    read_ends[i] = run.sample()
            return all(read_ends)
        if not base.wait_for(both_read, 600, step=0.5):
            raise RuntimeError("the start-up read did not end in 600 s")
        time.sleep(2.0)  # let the first steps of the poll settle
        starts = [run.sample() for run in runs]
        time.sleep(args.seconds)
        ends = [run.sample() for run in runs]
        ref, r = (run.result(read_ends[i], starts[i], ends[i]) for i, run in enumerate(runs))
        r["beside"] = ref["cpu"]
        base.log(f"page {page}: {r['cpu']:.2f} % CPU beside the logging page's {ref['cpu']:.2f} %")
        return ref, r
    finally:
        for run in runs:
            run.end()


def mean(values):
    return sum(values) / len(values)


def inner(args):
    refs, results = [], {}
    for page in (p for p in args.pages if p != REFERENCE):
        ref, results[page] = measure(page, args)
        refs.append(ref)
    if not refs:  # the logging page alone: beside itself
        ref, _ = measure(REFERENCE, args)
        refs.append(ref)
    results[REFERENCE] = {key: mean([r[key] for r in refs]) for key in refs[0]}
    results[REFERENCE]["beside"] = results[REFERENCE]["cpu"]

    print()
    print(f"{UNITS} units x {CHANNELS} channels, 19200 baud + 2 ms turnaround, "
          f"{args.seconds} s of steady polling per page; CPU share of one core; each page "
          f"measured beside a logging page run at the same time (logging row: their mean)")
    print(f"{'page in view':<22} {'CPU %':>7} {'logging beside':>15} {'x logging':>10} {'ms/exch':>8} "
          f"{'exch/s':>7} {'start-up read CPU %':>20} {'read s':>7} {'RSS MB':>7}")
    for page in [REFERENCE] + [p for p in args.pages if p != REFERENCE]:
        r = results[page]
        ratio = f"{r['cpu'] / r['beside']:.2f}" if r["beside"] > 0 else "-"
        print(f"{PAGES[page]:<22} {r['cpu']:7.2f} {r['beside']:15.2f} {ratio:>10} "
              f"{r['ms_per_exchange']:8.3f} {r['exchanges_per_s']:7.1f} {r['read_cpu']:20.2f} "
              f"{r['read_seconds']:7.0f} {r['rss']:7.1f}")
    return 0


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--seconds", type=float, default=20.0)
    p.add_argument("--pages", default=",".join(str(k) for k in PAGES),
                   help="pages to measure besides the logging page (4)")
    p.add_argument("--inner", action="store_true")
    args = p.parse_args()
    args.bin = os.path.join(os.path.abspath(args.build), "bin")
    args.pages = [int(k) for k in args.pages.split(",")]
    if any(k not in PAGES for k in args.pages):
        p.error(f"pages are {sorted(PAGES)}")
    if args.inner:
        return inner(args)
    for tool in ("xvfb-run", "xdotool", "xauth"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed (scripts/install-deps installs it)", file=sys.stderr)
            return 1
    if not os.path.exists(os.path.join(args.bin, "TQV-VKD01M_R103")):
        print(f"no program in {args.bin}: build first", file=sys.stderr)
        return 1
    cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp", sys.executable,
           os.path.abspath(__file__), "--inner", "--build", args.build, "--seconds", str(args.seconds),
           "--pages", ",".join(str(k) for k in args.pages)]
    run = subprocess.Popen(cmd, start_new_session=True)
    try:
        return run.wait()
    finally:
        base.end_group(run)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
