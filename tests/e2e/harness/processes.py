"""Child processes that each lead a process group of their own, so that stopping one also stops
whatever it started, and nothing is ever looked up or killed by name."""

import os
import signal
import subprocess
import time


def _processes_where(field, value, zombies):
    """Pids of the processes whose /proc/PID/stat field `field` (after the name) is `value`."""
    members = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        if int(fields[field]) == value and (zombies or fields[0] != 'Z'):
            members.append(int(entry))
    return members


def _group_members(pgid):
    return _processes_where(2, pgid, zombies=True)


def session_members(sid):
    """Pids of every process of session `sid`: what a client started (its engine's helper
    processes among them) stays in the session the harness made for it, even once orphaned."""
    return _processes_where(3, sid, zombies=False)


def command_line(pid):
    """A process's command line as one string; empty once it is gone. (A process that retitles
    itself, as the engine's forked helpers do, has one string with spaces in place of its
    arguments.)"""
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as cmdline:
            return cmdline.read().replace(b'\0', b' ').decode(errors='replace').strip()
    except OSError:
        return ''


class Process:
    def __init__(self, argv, name, log_dir, env=None, cwd=None, pass_fds=()):
        self.name = name
        self.argv = [str(a) for a in argv]
        self.log_path = os.path.join(log_dir, f'{name}.log')
        with open(self.log_path, 'ab') as log:
            self.popen = subprocess.Popen(self.argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                          stdout=log, stderr=subprocess.STDOUT,
                                          start_new_session=True, pass_fds=pass_fds)
        self.pid = self.popen.pid

    def running(self):
        return self.popen.poll() is None

    @property
    def returncode(self):
        return self.popen.poll()

    def wait(self, timeout):
        """The exit code; raises TimeoutError when the process is still running."""
        try:
            return self.popen.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f'{self.name} still running after {timeout:g} s') from None

    def log(self):
        try:
            with open(self.log_path, errors='replace') as log:
                return log.read()
        except OSError:
            return ''

    def stop(self, grace=3.0):
        """Ends the whole process group: SIGTERM, then SIGKILL after `grace` seconds."""
        # Once the leader is reaped its pid may in principle be reused, so the group is only
        # signalled while some member of it is still alive.
        if not self.running() and not _group_members(self.pid):
            return
        self._signal(signal.SIGTERM)
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline:
            self.popen.poll()
            if not _group_members(self.pid):
                return
            time.sleep(0.05)
        self._signal(signal.SIGKILL)
        try:
            self.popen.wait(5)
        except subprocess.TimeoutExpired:
            pass

    def _signal(self, signum):
        try:
            os.killpg(self.pid, signum)
        except ProcessLookupError:
            pass
