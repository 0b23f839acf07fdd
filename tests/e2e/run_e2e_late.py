#!/usr/bin/python3
"""The real monitor program against units that answer late, while the program
itself is stopped now and then.

Three units (4, 16 and 2 controllers) at 19200 baud on the simulated line;
one attempt, 300 ms time-out, CSV logging resumed at start every 10 s. The
units refuse the write probe (NAK), as units in the field do. One process
value read is answered 600 ms late, one unit probe 500 ms late, and the
program is stopped three times for 0.7 s while it polls. Every process value
changes at a known moment after all that. Then the log's rows must hold the
new values of every channel (each reply was taken for its own request), and
the alarm history must hold no NAK line (the units NAK no read) and no more
communication-error lines than exchanges the faults and stops could cost.
Exit 77 when the X tools are missing.
"""
import os
import shutil
import signal
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_e2e as base  # noqa: E402
import run_e2e_logging as logging_run  # noqa: E402

UNITS = {0: 4, 1: 16, 2: 2}
LATE_READ_AT = 25       # seconds after the units start serving
LATE_PROBE_AT = 28
STOPS_AT = (31, 34, 37)
STOP_SECONDS = 0.7
CHANGE_AT = 50
SETTLED = CHANGE_AT + 6  # the change read on every channel, a recovery done
CYCLE = 10
NAK_TEXT = "Negative acknowledgement was returned from controller."
ERROR_TEXT = "Communication error has occurred."


def before(u, ch):
    return 200 + 20 * u + ch


def after(u, ch):
    return 400 + 20 * u + ch


def scenario():
    lines = ["seed 1", "wire 19200 2"]
    lines += [f"unit {u} channels {n}" for u, n in UNITS.items()]
    lines += ["item * * 0 0x0040", "item * * 161 0x0047", "special * * 0x0600", "item * 0 128 250",
              "item * * 68 1", "probe * * write nak 0",
              f"fault read 0 1 128 late 600 from {LATE_READ_AT}s times 1",
              f"fault writeprobe 2 0 * late 500 from {LATE_PROBE_AT}s times 1"]
    for u, n in UNITS.items():
        for ch in range(1, n + 1):
            lines.append(f"steps {u} {ch} 128 0={before(u, ch)} {CHANGE_AT}s={after(u, ch)}")
    return "\n".join(lines) + "\n"


def settings(device, log_file):
    units = "".join(f"CONTROL_Type{u}=0\nVKD_Control{u}={n - 1}\n" for u, n in UNITS.items())
    names = "".join(f"LogName {u}=1\n" for u in UNITS)
    return (f"[TQV-VKD01M_R103]\nVKD_No={len(UNITS) - 1}\n{units}Port=0\nSpeed=1\nRetry=0\nTime_Count=2\n"
            f"log_start=1\nCheck2=1\nLogtim=0\nLog_Filename={log_file}\n{names}\n[Ports]\nCOM1={device}\n")


def columns():
    return [(u, ch) for u, n in UNITS.items() for ch in range(1, n + 1)]


def settled_rows(path, start_sec):
    """Rows written once the change has been read everywhere, as (t, row)."""
    out = []
    for row in logging_run.read_rows(path)[3:]:
        if len(row) < 2:
            continue
        t = (logging_run.second_of_day(row[1]) - start_sec) % 86400
        if t > SETTLED:
            out.append((t, row))
    return out


def row_problems(rows):
    problems = []
    cols = columns()
    for t, row in rows:
        if len(row) != 2 + len(cols) + 1:
            problems.append(f"row at {t} s has {len(row)} fields")
            continue
        for i, (u, ch) in enumerate(cols):
            want = logging_run.shown(after(u, ch))
            if row[2 + i] != want:
                problems.append(f"row at {t} s, unit {u} ch {ch}: {row[2 + i]!r}, want {want!r}")
    return problems


def history_text(folder):
    history = os.path.join(folder, "History")
    text = ""
    for name in sorted(os.listdir(history)) if os.path.isdir(history) else []:
        with open(os.path.join(history, name), "rb") as f:
            text += f.read().decode("cp1252", errors="replace")
    return text


def program_pid(program):
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if f.read().split(b"\0")[0].decode(errors="replace") == program:
                    return int(pid)
        except OSError:
            pass
    return None


def stop_now_and_then(program, sim_start, stopped, halt):
    """Stops the program for a moment at each of STOPS_AT; notes each stop made."""
    for at in STOPS_AT:
        while time.monotonic() - sim_start < at:
            if halt.wait(0.05):
                return
        pid = program_pid(program)
        if pid is None:
            continue
        os.kill(pid, signal.SIGSTOP)
        time.sleep(STOP_SECONDS)
        os.kill(pid, signal.SIGCONT)
        stopped.append(at)


def outer(args):
    tool = base.missing_x_tools()
    if tool:
        base.log(f"{tool} is not installed (scripts/install-deps installs it): skipped")
        return base.SKIP

    work = tempfile.mkdtemp(prefix="korvel-e2e-late-")
    sim = None
    keep = False
    try:
        folder, program, config_home = base.program_folder(args, work)
        log_file = os.path.join(folder, "plant.csv")

        sim, device = base.start_sim(args.sim, scenario(), work, args.run_seconds + 120, log_requests=False)
        sim_start = time.monotonic()
        now = time.localtime()
        start_sec = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec
        threading.Thread(target=lambda: [None for _ in sim.stdout], daemon=True).start()
        base.write_settings(config_home, settings(device, log_file))

        done_file = os.path.join(work, "done")
        halt = threading.Event()
        stopped = []
        stopper = threading.Thread(target=stop_now_and_then, args=(program, sim_start, stopped, halt),
                                   daemon=True)
        stopper.start()

        def watch():
            while not halt.is_set():
                try:
                    if len(settled_rows(log_file, start_sec)) >= 2:
                        open(done_file, "w").close()
                        return
                except (OSError, ValueError, UnicodeDecodeError):
                    pass
                time.sleep(0.5)

        threading.Thread(target=watch, daemon=True).start()
        try:
            rc = base.run_under_x(program, config_home, work, done_file, args.run_seconds)
        finally:
            halt.set()

        rows = settled_rows(log_file, start_sec) if os.path.exists(log_file) else []
        problems = row_problems(rows)
        if len(rows) < 2:
            problems.append(f"{len(rows)} rows after {SETTLED} s")
        if len(stopped) != len(STOPS_AT):
            problems.append(f"the program was stopped at {stopped} only")
        text = history_text(folder)
        naks, errors = text.count(NAK_TEXT), text.count(ERROR_TEXT)
        # The late read costs its exchange; a stop may cost one more each.
        if naks:
            problems.append(f"{naks} NAK lines in the alarm history; the units NAKed no read")
        if errors > 1 + len(STOPS_AT):
            problems.append(f"{errors} communication-error lines for one late read and {len(STOPS_AT)} stops")
        base.log(f"rows after {SETTLED} s: {[t for t, _ in rows]}; stops at {stopped}; "
                 f"history: {naks} NAK lines, {errors} communication-error lines")
        if rc == 0 and not problems:
            base.log("every reply answered its own request")
            return 0
        keep = True
        for p in problems[:20]:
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
    return outer(base.outer_arguments(120))


if __name__ == "__main__":
    sys.exit(main())
