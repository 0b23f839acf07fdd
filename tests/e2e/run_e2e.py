#!/usr/bin/python3
"""One run of the real monitor program against the standalone simulated units.

The outer part starts the simulated units on a pseudo-terminal, prepares a
program folder and a settings file whose "Ports" group maps COM1 to the
simulator's device, and runs the inner part under a virtual X server
(xvfb-run). The inner part starts the program, presses OK in the unit set-up
dialog and in the serial-settings dialog (xdotool), and waits until the
alarm history file has its header and the simulator has seen the start-up
read and the poll. Every wait is bounded; every process started here is ended
here. Exit 77 when the X tools are missing (the test is skipped).
"""
import argparse
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
TITLE_UNIT_SETUP = "Instrument condition setting display"
TITLE_SERIAL = "Communication condition setting display"
SCENARIO = """\
seed 1
unit 0-1 channels 4
item * * 0 0x0040
item * * 161 0x0047
special * * 0x0600
item * 0 128 250
wave * * 128 200 350 20s stagger 300
"""
# Unit 0 of model position 0, unit 1 likewise; four channels each; COM1 at
# 19200 baud, one attempt, 300 ms time-out.
SETTINGS = """\
[TQV-VKD01M_R103]
VKD_No=1
CONTROL_Type0=0
CONTROL_Type1=0
VKD_Control0=3
VKD_Control1=3
Port=0
Speed=1
Retry=0
Time_Count=2

[Ports]
COM1={device}
"""


def log(msg):
    print(f"[e2e {time.strftime('%H:%M:%S')}] {msg}", flush=True)


def wait_for(predicate, timeout, step=0.2):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(step)
    return predicate()


def end_process(proc, name):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        log(f"{name} did not stop; killing it")
        proc.kill()
        proc.wait(timeout=5)


def end_group(proc):
    """Ends the process group that proc leads (started with its own session)."""
    if proc.poll() is not None:
        return
    for sig, wait in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            return
        try:
            proc.wait(timeout=wait)
            return
        except subprocess.TimeoutExpired:
            pass


# ---- inner part: under the X server ---------------------------------------

def xdotool(*args, timeout=10):
    r = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=timeout)
    return r.returncode, r.stdout.strip()


def find_window(title):
    rc, out = xdotool("search", "--onlyvisible", "--name", f"^{title}$")
    ids = out.split() if rc == 0 else []
    return ids[-1] if ids else None


def press(window, keys):
    xdotool("windowfocus", "--sync", window)
    time.sleep(0.3)
    xdotool("key", "--clearmodifiers", *keys)


def confirm_dialog(title, attempts, timeout):
    """Waits for the dialog, then tries the key sequences until it goes."""
    window = wait_for(lambda: find_window(title), timeout)
    if not window:
        raise RuntimeError(f'the dialog "{title}" did not show within {timeout} s')
    log(f'dialog "{title}" is window {window}')
    time.sleep(0.5)  # let it take its focus
    for keys in attempts:
        press(window, keys)
        if wait_for(lambda: find_window(title) is None, 4):
            log(f'dialog "{title}" confirmed with {" ".join(keys)}')
            return
    raise RuntimeError(f'the dialog "{title}" did not close on OK')


def inner(args):
    env = dict(os.environ)
    env["XDG_CONFIG_HOME"] = args.config_home
    env["QT_QPA_PLATFORM"] = "xcb"
    env["LANG"] = "C.UTF-8"
    env.pop("LC_ALL", None)
    env.pop("LC_MESSAGES", None)
    program_log = open(args.program_log, "w")
    program = subprocess.Popen([args.program], cwd=os.path.dirname(args.program), env=env,
                               stdout=program_log, stderr=subprocess.STDOUT)
    try:
        # The unit set-up dialog: OK may not be its default button, so the
        # second attempt moves the focus from the unit count to OK.
        confirm_dialog(TITLE_UNIT_SETUP, [["Return"], ["Tab", "space"]], 30)
        confirm_dialog(TITLE_SERIAL, [["Return"], ["Tab", "space"]], 30)
        # The start-up read and the poll run without the user.
        ok = wait_for(lambda: program.poll() is not None or args_done(args), args.run_seconds)
        if program.poll() is not None:
            raise RuntimeError(f"the program ended by itself (exit {program.returncode})")
        if not ok:
            raise RuntimeError("the start-up read and the poll were not seen in time")
        log("the program has started, read the units and polls them")
        return 0
    finally:
        end_process(program, "the program")
        program_log.close()


def args_done(args):
    return os.path.exists(args.done_file)


# ---- outer part -------------------------------------------------------------

def start_sim(sim_path, scenario, work, seconds, log_requests=True):
    """Starts the simulated units on a scenario text; returns the process and
    the device it serves, or ends it and raises."""
    path = os.path.join(work, "scenario.txt")
    with open(path, "w") as f:
        f.write(scenario)
    cmd = [sim_path] + (["--log"] if log_requests else []) + ["--limit", str(seconds), path]
    sim = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    ready, _, _ = select.select([sim.stdout], [], [], 10)
    device = sim.stdout.readline().strip() if ready else ""
    if not device.startswith("/dev/"):
        end_process(sim, "the simulated units")
        raise RuntimeError(f"the simulated units did not name their device: {device or 'nothing'}")
    log(f"simulated units on {device}")
    return sim, device


class SimLog:
    def __init__(self, proc, path):
        self.proc = proc
        self.lines = []
        self.lock = threading.Lock()
        self.file = open(path, "w")
        self.thread = threading.Thread(target=self._drain, daemon=True)
        self.thread.start()

    def _drain(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))
            self.file.write(line)
            self.file.flush()

    def snapshot(self):
        with self.lock:
            return list(self.lines)


def request_lines(lines, unit, ch, cmd, item):
    needle = f"unit {unit:2d} ch {ch:2d}  cmd '{cmd}' item {item} "
    return [i for i, line in enumerate(lines) if needle in line]


def seen_startup_and_poll(lines):
    """The set-up probe, the start-up read, then the poll."""
    setup_probe = request_lines(lines, 0, 0, " ", "0000")
    unit_items = request_lines(lines, 1, 0, " ", "000B")           # unit 1's item 11
    status = request_lines(lines, 1, 4, " ", "0085")               # status word, unit 1 ch 4
    option = request_lines(lines, 1, 4, " ", "00A1")               # option word
    last_setting = request_lines(lines, 1, 4, " ", "0001")         # first setting item
    poll_probes = request_lines(lines, 0, 0, "P", "0000")
    if not (setup_probe and unit_items and status and option and last_setting):
        return False
    start_read_end = max(status[0], option[0], last_setting[0])
    polls_after = [i for i in poll_probes if i > start_read_end]
    pv_after = [i for i in request_lines(lines, 0, 1, " ", "0080") if i > start_read_end]
    return setup_probe[0] < unit_items[0] < start_read_end and len(polls_after) >= 5 and len(pv_after) >= 2


def history_header_ok(folder):
    history = os.path.join(folder, "History")
    if not os.path.isdir(history):
        return False
    for name in os.listdir(history):
        if name.startswith("His_") and name.endswith(".txt"):
            with open(os.path.join(history, name), "rb") as f:
                data = f.read()
            if data.startswith(b'"VKD-100 Alarm history","    Data  : ') and \
                    b'\r\n"Time","Connect No","Channel","Contain"\r\n' in data:
                return True
    return False


def outer_arguments(default_seconds):
    """The arguments of a run that prepares its own program folder."""
    p = argparse.ArgumentParser()
    p.add_argument("--program", required=True)
    p.add_argument("--library", required=True)
    p.add_argument("--sim", required=True)
    p.add_argument("--data-dir", required=True)
    p.add_argument("--run-seconds", type=int, default=default_seconds)
    return p.parse_args()


def missing_x_tools():
    """The first X tool that is not installed, or None."""
    for tool in ("xvfb-run", "xdotool", "xauth"):
        if shutil.which(tool) is None:
            return tool
    return None


def program_folder(args, work):
    """A program folder and a settings folder of the run's own: the program,
    the serial library beside it (where the program looks for it) and the
    shipped data files. Returns (folder, program, config_home)."""
    folder = os.path.join(work, "program")
    config_home = os.path.join(work, "config")
    os.makedirs(folder)
    os.makedirs(os.path.join(config_home, "KORVEL MORWENT"))
    program = os.path.join(folder, os.path.basename(args.program))
    shutil.copy2(args.program, program)
    shutil.copy2(args.library, folder)
    for name in os.listdir(args.data_dir):
        if name.endswith(".dat") or name.endswith(".DAT"):
            shutil.copy2(os.path.join(args.data_dir, name), folder)
    return folder, program, config_home


def write_settings(config_home, text):
    with open(os.path.join(config_home, "KORVEL MORWENT", "TQV-VKD01M_R103.ini"), "w") as f:
        f.write(text)


def run_under_x(program, config_home, work, done_file, run_seconds):
    """Runs the inner part under a virtual X server until done_file appears
    or the time runs out; returns its exit code."""
    inner_cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -nolisten tcp",
                 sys.executable, os.path.abspath(__file__), "--inner",
                 "--program", program, "--config-home", config_home,
                 "--program-log", os.path.join(work, "program.log"),
                 "--done-file", done_file, "--run-seconds", str(run_seconds)]
    # Its own session, so that the X server, the inner part and the
    # program can be ended together whatever happens here.
    run = subprocess.Popen(inner_cmd, start_new_session=True)
    try:
        return run.wait(timeout=run_seconds + 90)
    except subprocess.TimeoutExpired:
        log("the run under the X server did not end in time")
        return 1
    finally:
        end_group(run)


def outer(args):
    tool = missing_x_tools()
    if tool:
        log(f"{tool} is not installed (scripts/install-deps installs it): skipped")
        return SKIP

    work = tempfile.mkdtemp(prefix="korvel-e2e-")
    sim = None
    keep = False
    try:
        folder, program, config_home = program_folder(args, work)
        sim, device = start_sim(args.sim, SCENARIO, work, args.run_seconds + 120)
        sim_log = SimLog(sim, os.path.join(work, "simunits.log"))
        write_settings(config_home, SETTINGS.format(device=device))

        done_file = os.path.join(work, "done")
        watcher_stop = threading.Event()

        def watch():
            while not watcher_stop.is_set():
                if history_header_ok(folder) and seen_startup_and_poll(sim_log.snapshot()):
                    open(done_file, "w").close()
                    return
                time.sleep(0.3)

        watcher = threading.Thread(target=watch, daemon=True)
        watcher.start()

        try:
            rc = run_under_x(program, config_home, work, done_file, args.run_seconds)
        finally:
            watcher_stop.set()

        lines = sim_log.snapshot()
        header = history_header_ok(folder)
        traffic = seen_startup_and_poll(lines)
        log(f"history header: {'yes' if header else 'NO'}; start-up read and poll seen: "
            f"{'yes' if traffic else 'NO'}; {len(lines)} requests logged")
        if rc == 0 and header and traffic:
            return 0
        keep = True
        log(f"failed; the run's files are kept in {work}")
        for line in lines[-15:]:
            log(f"  sim: {line}")
        return 1
    except Exception as e:  # a clear message, then the clean-up
        keep = True
        log(f"error: {e}; the run's files are kept in {work}")
        return 1
    finally:
        end_process(sim, "the simulated units")
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--inner", action="store_true")
    p.add_argument("--program", required=True)
    p.add_argument("--library")
    p.add_argument("--sim")
    p.add_argument("--data-dir")
    p.add_argument("--config-home")
    p.add_argument("--program-log")
    p.add_argument("--done-file")
    p.add_argument("--run-seconds", type=int, default=60)
    args = p.parse_args()
    if args.inner:
        try:
            return inner(args)
        except Exception as e:
            log(f"error: {e}")
            return 1
    return outer(args)


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.exit(main())
