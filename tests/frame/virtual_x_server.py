"""A virtual X server of a test's own: Xvfb on a free display that it chose
itself (-displayfd), so that runs side by side never clash.

Other programs on the machine start X servers too, some of them on fixed
display numbers after clearing the lock files. Two guards keep a test on its
own server: the server admits only clients holding a cookie of its own (a
program started for another display is refused instead of drawing on this
one), and a display is used only where the socket that clients try first
(the abstract one, on Linux) is the server's own; where another server holds
it, a new server is started."""
import os
import secrets
import shutil
import struct
import subprocess
import tempfile

# Attempts at a display whose socket is the server's own.
ATTEMPTS = 5


def _write_cookie(path, cookie):
    """An authority file with one entry for any host and display."""
    def counted(data):
        return struct.pack(">H", len(data)) + data

    family_wild = 0xFFFF
    entry = (struct.pack(">H", family_wild) + counted(b"") + counted(b"")
             + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie))
    with open(path, "wb") as f:
        f.write(entry)


def _listening_inodes(name):
    """Inodes of the listening Unix sockets bound to `name` ("@..." for an
    abstract one)."""
    inodes = set()
    with open("/proc/net/unix") as table:
        next(table)
        for line in table:
            fields = line.split()
            # Num RefCount Protocol Flags Type St Inode [Path]; flag 0x10000
            # marks a listening socket.
            if len(fields) >= 8 and fields[7] == name and int(fields[3], 16) & 0x10000:
                inodes.add(fields[6])
    return inodes


def _socket_inodes_of(pid):
    inodes = set()
    folder = f"/proc/{pid}/fd"
    for fd in os.listdir(folder):
        try:
            target = os.readlink(os.path.join(folder, fd))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[len("socket:["):-1])
    return inodes


def _owns_display(process, display):
    """Clients reaching `display` reach this server: the abstract socket,
    which they try first, is its own, or no server has one."""
    listening = _listening_inodes(f"@/tmp/.X11-unix/X{display}")
    return not listening or listening <= _socket_inodes_of(process.pid)


class VirtualXServer:
    """Xvfb with one screen of the given size ("800x600x24")."""

    def __init__(self, screen):
        self._folder = tempfile.mkdtemp(prefix="korvel-x-")
        self.authority = os.path.join(self._folder, "authority")
        _write_cookie(self.authority, secrets.token_bytes(16))
        self.log = os.path.join(self._folder, "server.log")
        self.process = None
        try:
            for _ in range(ATTEMPTS):
                self.process, self.display = self._start(screen)
                if _owns_display(self.process, self.display):
                    return
                stop(self.process)
            raise RuntimeError(f"no display of its own after {ATTEMPTS} X servers")
        except BaseException:
            self.stop()
            raise

    def _start(self, screen):
        read_end, write_end = os.pipe()
        with open(self.log, "a") as log:
            server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                 "-auth", self.authority],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            display = numbers.readline().strip()
        if not display:
            stop(server)
            raise RuntimeError("Xvfb named no display: " + self.messages())
        return server, display

    def env(self, base):
        """`base` with DISPLAY and XAUTHORITY naming this server."""
        return dict(base, DISPLAY=f":{self.display}", XAUTHORITY=self.authority)

    def messages(self):
        """What the server has written so far."""
        try:
            with open(self.log) as log:
                return log.read()[-2000:]
        except OSError:
            return ""

    def stop(self):
        stop(self.process)
        self.process = None
        shutil.rmtree(self._folder, ignore_errors=True)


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
