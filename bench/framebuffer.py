"""The end-to-end tests' display with its screen in a file: Xvfb's `-fbdir` keeps the
framebuffer in a memory-mapped XWD file, which the screen probe reads while it changes."""

import os
import shutil
import tempfile

from harness.display import Display
from harness.processes import Process
from harness.waits import wait_until


class FramebufferDisplay(Display):
    def __init__(self, run_dir, screen):
        super().__init__(run_dir, screen=screen)
        # In memory: a framebuffer file on a disk would be written back to it as it changes.
        self.directory = tempfile.mkdtemp(prefix='parvex-bench-fb-', dir='/dev/shm')
        self.framebuffer = os.path.join(self.directory, 'Xvfb_screen0')

    def start(self):
        read_end, write_end = os.pipe()
        xvfb = Process(['Xvfb', '-displayfd', str(write_end), '-screen', '0',
                        f'{self.screen[0]}x{self.screen[1]}x24', '-nolisten', 'tcp', '-noreset',
                        '-fbdir', self.directory],
                       'xvfb', self.run_dir, pass_fds=(write_end,))
        self._processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            raise RuntimeError('Xvfb did not start:\n' + xvfb.log())
        self.name = f':{number}'
        self._processes.append(Process(['openbox', '--sm-disable'], 'openbox', self.run_dir,
                                       env=self.env(os.environ)))
        wait_until(lambda: self._run_ok('wmctrl', '-m'), 20, 'openbox to manage the display')
        return self

    def stop(self):
        super().stop()
        shutil.rmtree(self.directory, ignore_errors=True)
