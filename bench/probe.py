"""The screen probe (bench/screenprobe) as the benchmark drives it: one process for a whole run,
a command a line. Times come back in nanoseconds of the real-time clock."""

import os
import signal
import subprocess


class ProbeError(RuntimeError):
    pass


class ScreenProbe:
    def __init__(self, executable, framebuffer, env, log_path):
        self._log = open(log_path, 'ab')
        self._process = subprocess.Popen([executable, framebuffer], env=env, text=True,
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         stderr=self._log, start_new_session=True)
        ready = self._process.stdout.readline().split()
        if not ready or ready[0] != 'ready':
            self.stop()
            raise ProbeError(f'the screen probe did not start (see {log_path})')
        self.screen = (int(ready[1]), int(ready[2]))

    def _ask(self, *words):
        self._process.stdin.write(' '.join(str(w) for w in words) + '\n')
        self._process.stdin.flush()
        answer = self._process.stdout.readline().split()
        if not answer:
            raise ProbeError('the screen probe ended')
        if answer[0] == 'error':
            raise ProbeError(' '.join(answer[1:]))
        return answer

    def locate(self, rgb):
        """(x0, y0, x1, y1) around every pixel of colour `rgb` ('RRGGBB'), or None."""
        answer = self._ask('locate', rgb)
        return tuple(int(n) for n in answer[1:]) if answer[0] == 'box' else None

    def press(self, x, y, key):
        """(pressed, seen): the moment the key went down and the moment the pixel at (x, y)
        changed; seen None when it did not within a second."""
        _, pressed, seen = self._ask('press', x, y, key)
        return int(pressed), (int(seen) if int(seen) >= 0 else None)

    def key(self, key):
        self._ask('key', key)

    def click(self, x, y):
        self._ask('click', x, y)

    def move(self, x, y):
        self._ask('move', x, y)

    def watch(self, x, y, seconds):
        """Every moment the pixel at (x, y) changed within `seconds`."""
        return [int(t) for t in self._ask('watch', x, y, seconds)[1:]]

    def stop(self):
        if self._process.poll() is None:
            try:
                self._process.stdin.close()
                self._process.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                os.killpg(self._process.pid, signal.SIGKILL)
                self._process.wait(5)
        self._log.close()
