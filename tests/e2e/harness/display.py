"""An X display as a user sees it: a virtual screen with a window manager, or an existing
display, observed and driven with the ordinary X tools (wmctrl, xprop, xwininfo, xdotool)."""

import os
import re
import subprocess
from dataclasses import dataclass

from .processes import Process
from .waits import wait_until

SCREEN = (1920, 1080)


@dataclass(frozen=True)
class Window:
    id: str
    title: str


@dataclass(frozen=True)
class Geometry:
    """Client area on the screen, and the frame the window manager put around it."""
    x: int
    y: int
    width: int
    height: int
    left: int = 0
    right: int = 0
    top: int = 0
    bottom: int = 0

    @property
    def client_size(self):
        return (self.width, self.height)

    @property
    def outer(self):
        """(x, y, width, height) of the window including its frame."""
        return (self.x - self.left, self.y - self.top,
                self.width + self.left + self.right, self.height + self.top + self.bottom)

    def centred_origin(self, screen=SCREEN):
        """Where the outer bounds start when centred with integer halves, odd pixel right/below."""
        _, _, width, height = self.outer
        return ((screen[0] - width) // 2, (screen[1] - height) // 2)


class Display:
    def __init__(self, run_dir, existing=None, xauthority=None, screen=SCREEN):
        self.run_dir = run_dir
        self.name = existing
        self.xauthority = xauthority
        self.screen = screen    # (width, height) of the virtual screen, in device pixels
        self._processes = []
        self.xvfb_options = []  # further options of the X server

    # set-up

    def start(self):
        """A fresh Xvfb with openbox on it."""
        read_end, write_end = os.pipe()
        xvfb = Process(['Xvfb', '-displayfd', str(write_end), '-screen', '0',
                        f'{self.screen[0]}x{self.screen[1]}x24', '-nolisten', 'tcp', '-noreset',
                        *self.xvfb_options],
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
        for process in reversed(self._processes):
            process.stop()
        self._processes.clear()

    def env(self, base=None):
        env = dict(base or {})
        env['DISPLAY'] = self.name
        if self.xauthority:
            env['XAUTHORITY'] = self.xauthority
        return env

    def reachable(self):
        return self._run_ok('xprop', '-root', '_NET_SUPPORTING_WM_CHECK')

    # observing

    def run(self, *argv, check=True, timeout=20):
        result = subprocess.run(argv, env=self.env(os.environ), capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise RuntimeError(f'{argv} failed ({result.returncode}): {result.stderr.strip()}')
        return result.stdout

    def _run_ok(self, *argv):
        try:
            return subprocess.run(argv, env=self.env(os.environ), capture_output=True,
                                  timeout=20).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def windows(self):
        """The managed top-level windows, as `wmctrl -l` lists them (hidden ones are not)."""
        windows = []
        for line in self.run('wmctrl', '-l', check=False).splitlines():
            parts = line.split(None, 3)
            if len(parts) >= 3:
                windows.append(Window(parts[0], parts[3] if len(parts) == 4 else ''))
        return windows

    def titles(self):
        return [w.title for w in self.windows()]

    def find(self, title):
        return [w for w in self.windows() if w.title == title]

    def geometry(self, window_id):
        info = self.run('xwininfo', '-id', window_id)
        value = lambda key: int(re.search(rf'{key}:\s+(-?\d+)', info).group(1))
        extents = self.run('xprop', '-id', window_id, '_NET_FRAME_EXTENTS', check=False)
        frame = [int(n) for n in re.findall(r'\d+', extents.split('=', 1)[-1])] \
            if '=' in extents else [0, 0, 0, 0]
        left, right, top, bottom = (frame + [0, 0, 0, 0])[:4]
        return Geometry(value('Absolute upper-left X'), value('Absolute upper-left Y'),
                        value('Width'), value('Height'), left, right, top, bottom)

    def size_hints(self, window_id):
        """{'minimum': (w, h), 'maximum': (w, h)} as far as the window sets them."""
        out = self.run('xprop', '-id', window_id, 'WM_NORMAL_HINTS', check=False)
        hints = {}
        for kind in ('minimum', 'maximum'):
            match = re.search(rf'program specified {kind} size: (\d+) by (\d+)', out)
            if match:
                hints[kind] = (int(match.group(1)), int(match.group(2)))
        return hints

    def allowed_actions(self, window_id):
        out = self.run('xprop', '-id', window_id, '_NET_WM_ALLOWED_ACTIONS', check=False)
        return set(re.findall(r'_NET_WM_ACTION_\w+', out))

    def wm_state(self, window_id):
        out = self.run('xprop', '-id', window_id, '_NET_WM_STATE', check=False)
        return set(re.findall(r'_NET_WM_STATE_\w+', out))

    def popups(self):
        """Ids of mapped override-redirect top-level windows: menus, tool tips, drop-downs."""
        tree = self.run('xwininfo', '-root', '-children', check=False)
        found = set()
        for window_id in re.findall(r'^\s+(0x[0-9a-f]+)', tree, re.M):
            info = self.run('xwininfo', '-id', window_id, check=False)
            if 'Map State: IsViewable' in info and 'Override Redirect State: yes' in info:
                found.add(window_id)
        return found

    def window_name(self, window_id):
        """A window's title exactly as it set it (_NET_WM_NAME, UTF-8), or None."""
        # As bytes, so that neither xprop's locale nor its quoting changes what is read.
        out = self.run('xprop', '-id', window_id, '-notype', '-f', '_NET_WM_NAME', '8c',
                       '_NET_WM_NAME', check=False)
        if '=' not in out:
            return None
        values = out.split('=', 1)[1].strip()
        return bytes(int(n) for n in values.split(',') if n.strip()).decode('utf-8') \
            if values else ''

    def active_window(self):
        """The id of the active window as the window manager reports it, as a number."""
        out = self.run('xprop', '-root', '_NET_ACTIVE_WINDOW', check=False)
        match = re.search(r'window id # (0x[0-9a-f]+)', out)
        return int(match.group(1), 16) if match else None

    def pixel(self, x, y):
        """(r, g, b) of the screen at (x, y), 8 bits each."""
        out = self.run('import', '-window', 'root', '-crop', f'1x1+{x}+{y}', '-depth', '8',
                       'txt:-')
        match = re.search(r'\((\d+),(\d+),(\d+)', out.splitlines()[-1])
        return tuple(int(match.group(i)) for i in (1, 2, 3))

    def window_colours(self, window_id, path):
        """{(r, g, b): [(x, y), ...]} of a window's client area as `import -window` captures
        it (kept at path), each colour with the points where it is."""
        self.run('import', '-window', window_id, '-depth', '8', f'ppm:{path}')
        with open(path, 'rb') as image:
            data = image.read()
        fields = data.split(maxsplit=4)    # P6, width, height, maximum, pixels
        width, height, pixels = int(fields[1]), int(fields[2]), fields[4]
        colours = {}
        for index in range(width * height):
            colour = tuple(pixels[3 * index:3 * index + 3])
            colours.setdefault(colour, []).append((index % width, index // width))
        return colours

    def screenshot(self, path):
        self.run('import', '-window', 'root', str(path))
        return path

    # driving

    def click(self, x, y, button=1, modifiers=()):
        # No --sync: it waits for motion that never comes when the pointer is already there,
        # and the server handles the move before the click anyway.
        argv = ['xdotool', 'mousemove', str(x), str(y)]
        for key in modifiers:
            argv += ['keydown', key]
        argv += ['click', str(button)]
        for key in reversed(modifiers):
            argv += ['keyup', key]
        self.run(*argv)

    def drag(self, start, end, steps=8):
        """Presses the first button at `start`, moves to `end` in steps as a hand would (the
        drag protocol needs motion on the way and over the target), and releases it."""
        argv = ['xdotool', 'mousemove', str(start[0]), str(start[1]), 'mousedown', '1']
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            argv += ['sleep', '0.1', 'mousemove', str(x), str(y)]
        argv += ['sleep', '0.3', 'mousemove', str(end[0] + 3), str(end[1] + 3),
                 'sleep', '0.3', 'mouseup', '1']
        self.run(*argv)

    def key(self, window_id, *keys):
        self.run('xdotool', 'windowactivate', '--sync', window_id, 'key', '--clearmodifiers',
                 *keys)

    def hold(self, window_id, key, seconds):
        """Holds a key down for `seconds`, so that the server repeats it as a held key does."""
        self.run('xdotool', 'windowactivate', '--sync', window_id, 'keydown', key,
                 'sleep', str(seconds), 'keyup', key)

    def autorepeat(self):
        """Whether the server repeats held keys, as `xset q` reports it."""
        return re.search(r'auto repeat:\s+on', self.run('xset', 'q')) is not None

    def close(self, window_id):
        """Closes a window as its close button would."""
        self.run('wmctrl', '-i', '-c', window_id)

    def move(self, window_id, x, y):
        """Moves a window to about (x, y), give or take its frame, and waits until it is there."""
        self.run('wmctrl', '-i', '-r', window_id, '-e', f'0,{x},{y},-1,-1')

        def arrived():
            geometry = self.geometry(window_id)
            return (abs(geometry.outer[0] - x) <= geometry.left + geometry.right and
                    abs(geometry.outer[1] - y) <= geometry.top + geometry.bottom)
        wait_until(arrived, 10, f'window {window_id} to move to {x},{y}')

    def maximize(self, window_id):
        self.run('wmctrl', '-i', '-r', window_id, '-b', 'add,maximized_vert,maximized_horz')

    def resize(self, window_id, width, height):
        self.run('xdotool', 'windowsize', window_id, str(width), str(height))
