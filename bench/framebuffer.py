"""The end-to-end tests' display with its screen in a file: Xvfb's `-fbdir` keeps the
framebuffer in a memory-mapped XWD file, which the screen probe reads while it changes."""

import os
import shutil
import tempfile

from harness.display import Display


class FramebufferDisplay(Display):
    def __init__(self, run_dir, screen):
        super().__init__(run_dir, screen=screen)
        # In memory: a framebuffer file on a disk would be written back to it as it changes.
        self.directory = tempfile.mkdtemp(prefix='parvex-bench-fb-', dir='/dev/shm')
        self.framebuffer = os.path.join(self.directory, 'Xvfb_screen0')
        self.xvfb_options = ['-fbdir', self.directory]

    def stop(self):
        super().stop()
        shutil.rmtree(self.directory, ignore_errors=True)
