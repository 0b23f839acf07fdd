#!/usr/bin/python3
"""CSV logging of the real monitor program against the standalone simulated units.

The settings say that logging was running at the last exit, with units 0 and
1 ticked, the shortest cycle and a named file that already holds a row. The
program is started under a virtual X server (the start dialogs confirmed as in
run_e2e.py); its start-up step resumes the logging. The simulated units hold
one process value per channel until a known moment and another after it;
channel 4 of unit 1 never answers. The log must keep its old row, gain the two
header rows, and hold rows every cycle whose values are those the units held
when the row was written (the never-measured channel empty). Exit 77 when the
X tools are missing.
"""
import csv
import os
import shutil
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_e2e as base  # noqa: E402

CHANGE_AT = 30          # seconds after the units start serving
CYCLE = 10              # the shortest cycle of the list
SILENT = (1, 4)         # a channel that never answers
UNITS = (0, 1)
CHANNELS = 4
OLD_ROW = b'"2026/01/01","00:00:00","old",\r\n'


def before(u, ch):
    return 200 + 10 * u + ch


def after(u, ch):
    return 300 + 10 * u + ch


def scenario():
    lines = ["seed 1", f"unit 0-1 channels {CHANNELS}", "item * * 0 0x0040", "item * * 161 0x0047",
             "special * * 0x0600", "item * 0 128 250", "item * * 68 1",
             f"probe {SILENT[0]} {SILENT[1]} read silent"]
    for u in UNITS:
        for ch in range(1, CHANNELS + 1):
            lines.append(f"steps {u} {ch} 128 0={before(u, ch)} {CHANGE_AT}s={after(u, ch)}")
    return "\n".join(lines) + "\n"


def settings(device, log_file):
    return base.SETTINGS.format(device=device).replace(
        "[Ports]",
        "log_start=1\nCheck2=1\nLogtim=0\n"
        f"Log_Filename={log_file}\n"
        "LogName 0=1\nLogName 1=1\n\n[Ports]")


def shown(raw):
    """The PV text of an input type shown in tenths."""
    return f"{raw // 10}.{raw % 10}"


def read_rows(path):
    if not os.path.exists(path):
        return []
    with open(path, "rb") as f:
        data = f.read()
    if not data.endswith(b"\r\n"):
        data = data[:data.rfind(b"\r\n") + 2]  # a row being written
    text = data.decode("cp1252")
    return list(csv.reader(text.splitlines()))


def second_of_day(text):
    h, m, s = (int(x) for x in text.split(":")[:3])
    return h * 3600 + m * 60 + s


def check(path, start_sec):
    """Problems found in the log, and the rows' classes (before/after the change)."""
    problems = []
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(OLD_ROW):
        problems.append("the old row is not kept at the top")
    rows = read_rows(path)
    if len(rows) < 3:
        return ["fewer than three lines"], []
    columns = [(u, ch) for u in UNITS for ch in range(1, CHANNELS + 1)]
    header1 = ["Process variable data", "VKD-100 instrument number ", "0", "", "", "", "1", "", "", "", ""]
    if rows[1] != header1:
        problems.append(f"header 1: {rows[1]}")
    if rows[2][:2] != ["Date  : ", "Time  :"] or len(rows[2]) != 2 + len(columns) + 1:
        problems.append(f"header 2: {rows[2]}")
    classes = []
    for row in rows[3:]:
        if len(row) != 2 + len(columns) + 1 or row[-1] != "":
            problems.append(f"row of {len(row)} fields: {row}")
            continue
        t = (second_of_day(row[1]) - start_sec) % 86400
        kind = "before" if t < CHANGE_AT - 2 else "after" if t > CHANGE_AT + 3 else "near"
        classes.append((t, kind))
        for i, (u, ch) in enumerate(columns):
            value = row[2 + i]
            if (u, ch) == SILENT:
                want = {""}
            elif kind == "before":
                want = {shown(before(u, ch))}
            elif kind == "after":
                want = {shown(after(u, ch))}
            else:
                want = {shown(before(u, ch)), shown(after(u, ch))}
            if value not in want:
                problems.append(f"row at {t} s, unit {u} ch {ch}: {value!r}, want {sorted(want)}")
    steps = [b[0] - a[0] for a, b in zip(classes, classes[1:])]
    if any(s != CYCLE for s in steps):
        problems.append(f"rows not {CYCLE} s apart: {[c[0] for c in classes]}")
    return problems, classes


def enough(classes):
    kinds = [k for _, k in classes]
    return kinds.count("before") >= 1 and kinds.count("after") >= 2


def outer(args):
    tool = base.missing_x_tools()
    if tool:
        base.log(f"{tool} is not installed (scripts/install-deps installs it): skipped")
        return base.SKIP

    work = tempfile.mkdtemp(prefix="korvel-e2e-log-")
    sim = None
    keep = False
    try:
        folder, program, config_home = base.program_folder(args, work)
        log_file = os.path.join(folder, "plant.csv")
        with open(log_file, "wb") as f:
            f.write(OLD_ROW)

        sim, device = base.start_sim(args.sim, scenario(), work, args.run_seconds + 120,
                                     log_requests=False)
        now = time.localtime()
        start_sec = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec
        threading.Thread(target=lambda: [None for _ in sim.stdout], daemon=True).start()

        base.write_settings(config_home, settings(device, log_file))

        done_file = os.path.join(work, "done")
        watcher_stop = threading.Event()

        def watch():
            while not watcher_stop.is_set():
                try:
                    _, classes = check(log_file, start_sec)
                except (OSError, ValueError, UnicodeDecodeError):
                    classes = []
                if enough(classes):
                    open(done_file, "w").close()
                    return
                time.sleep(0.5)

        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()

        try:
            rc = base.run_under_x(program, config_home, work, done_file, args.run_seconds)
        finally:
            watcher_stop.set()

        problems, classes = check(log_file, start_sec) if os.path.exists(log_file) else (["no log file"], [])
        base.log(f"rows at {[c for c in classes]}")
        if rc == 0 and not problems and enough(classes):
            base.log("the log holds the units' values at every cycle")
            return 0
        keep = True
        for p in problems:
            base.log(f"  {p}")
        base.log(f"failed (exit {rc}); the run's files are kept in {work}")
        return 1
    except Exception as e:
        keep = True
        base.log(f"error: {e}; the run's files are kept in {work}")
        return 1
    finally:
        base.end_process(sim, "the simulated units")
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


def main():
    return outer(base.outer_arguments(90))


if __name__ == "__main__":
    sys.exit(main())
