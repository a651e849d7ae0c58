"""One run of a peer on the feel page (bench/feelpage.py), driven from outside through the screen
probe: find the page on the screen, click into it, press `a` in each latency scene and time each
press to the screen, then watch the real game's frames reach the screen with one busy process
alongside, then let the sprite scene find its headroom. Gives the run's figures under the
metric keys of report.py."""

import random
import subprocess
import time

import feelfigures
import feelpage
import measure

PRESS_GAP = (0.12, 0.25)     # seconds after one press's screen change before the next press
MIN_VIEW = (400, 300)        # the least a peer's viewport can be and still be the page's


class FeelRun:
    def __init__(self, log, probe, busy_loop, presses, say, trace_file=None):
        self.log = log
        self.trace_file = trace_file
        self.probe = probe
        self.busy_loop = busy_loop
        self.presses = presses
        self.say = say

    def measure(self, process, began):
        """The figures of one peer's run: {metric key: value}."""
        self.began = began
        figures = {}
        self.log.beacon('loaded', 60, where=lambda r: self._since(r) and r.data and
                        feelpage.FEEL_PATH in r.data['url'])
        box = self._viewport()
        centre = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        marker = (box[0] + feelpage.MARKER_SIZE // 2, box[1] + feelpage.MARKER_SIZE // 2)
        self.probe.click(*centre)
        # Off every window: the virtual screen draws its cursor into the framebuffer.
        self.probe.move(self.probe.screen[0] - 1, self.probe.screen[1] - 1)
        time.sleep(0.5)
        busy = None
        try:
            for scene in feelpage.LATENCY_SCENES:
                presses = [self._press(centre) for _ in range(self.presses)]
                time.sleep(0.3)
                if scene == feelpage.LATENCY_SCENES[-1]:
                    # The key that reports the last of them starts the real game.
                    busy = subprocess.Popen(self.busy_loop)
                records = self._report(scene, 10)['presses']
                shares = feelfigures.latency(presses, records)
                if shares:
                    figures.update({f'lat_{scene}': shares['median'],
                                    f'lat_{scene}_p95': shares['p95'],
                                    f'lat_{scene}_handler': shares['handler'],
                                    f'lat_{scene}_frame': shares['frame'],
                                    f'lat_{scene}_screen': shares['screen']})
                    if shares['missed']:
                        self.say(f'    {scene}: {shares["missed"]} presses not seen')
                if scene == 'keydown' and self.trace_file:
                    way = feelfigures.frame_way(presses, records,
                                                measure.trace_entries(self.trace_file))
                    figures.update({f'trace_{step}': value
                                    for step, value in (way or {}).items()})
            figures.update(self._pacing(process, marker))
        finally:
            if busy:
                busy.kill()
                busy.wait()
        self.probe.key('s')
        sprites = self._report('sprites', 120)
        if sprites.get('sprites') is not None:
            figures['sprites'] = sprites['sprites']
        return figures

    def _since(self, request):
        return request.monotonic > self.began

    def _viewport(self):
        deadline = time.monotonic() + 20
        while True:
            box = self.probe.locate(feelpage.FLIP_COLOURS[0])
            if box and box[2] - box[0] >= MIN_VIEW[0] and box[3] - box[1] >= MIN_VIEW[1]:
                return box
            if time.monotonic() > deadline:
                raise TimeoutError(f'the feel page is not on the screen (found {box})')
            time.sleep(0.2)

    def _press(self, at):
        time.sleep(random.uniform(*PRESS_GAP))
        return self.probe.press(*at, 'a')

    def _report(self, scene, timeout):
        if scene in feelpage.LATENCY_SCENES:
            self.probe.key('s')
        return self.log.beacon('feel', timeout, where=lambda r: self._since(r) and r.data and
                               r.data.get('scene') == scene).data

    def _pacing(self, process, marker):
        self.log.beacon('pacing-start', 60, where=self._since)
        seconds = feelpage.PACING_MS / 1000 - 0.5
        cpu_before, from_ms = measure.cpu_seconds(process.pid), time.time() * 1000
        changes = self.probe.watch(*marker, seconds)
        cpu_after, to_ms = measure.cpu_seconds(process.pid), time.time() * 1000
        report = self._report('pacing', 30)
        if not report.get('stamps'):
            return {}
        stamps = [report['from'] + offset for offset in report['stamps']]
        figures = feelfigures.pacing(stamps, changes, (from_ms, to_ms), cpu_after - cpu_before)
        return {f'pace_{key}': value for key, value in (figures or {}).items()}
