"""A virtual X server of a test's own: Xvfb on a free display that it chose
itself (-displayfd), so that runs side by side never clash."""
import os
import subprocess


def start_server(screen):
    """Starts Xvfb with one screen of the given size ("800x600x24"); returns
    the process and its display number."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = numbers.readline().strip()
    if not display:
        stop(server)
        raise RuntimeError("Xvfb named no display")
    return server, display


def stop(process):
    """Ends a process started here, if it still runs."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(timeout=5)
