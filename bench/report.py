"""The benchmark's figures: samples per metric and peer, their median, min and max, the ratios of
the client to each peer, and the table that shows them with the targets.

A ratio is the client's median over the peer's, except for the rows measured with their round
(the latency, pacing and headroom rows): there it is the median of the ratios within each
round, so that what a busy minute does to every peer alike cancels out. Against the best floor
it takes, in each round, the better of the two floors. A row may judge another peer than the
client (the client with separate processes against the one-process client): its targets then
name that peer, and its ratio columns stay the client's."""

import math
import statistics
from dataclasses import dataclass, field

CLIENT = 'client'
FLOOR = 'floor'                 # the bare view as Qt sets it up: OpenGL where there is OpenGL
FLOOR_SOFTWARE = 'floor-sw'     # the same with Qt Quick's software scene graph
FLOOR_WINDOW = 'floor-window'   # the bare view that opens a second window on an alert
CHROMIUM = 'chromium'
CHROMIUM_USER = 'chromium-user'  # chromium --app run as an ordinary user, for what a player feels
FLOOR_RUFFLE = 'floor-ruffle'   # the bare view with the client's Ruffle put into its pages
CHROMIUM_RUFFLE = 'chromium-ruffle'   # chromium --app on a page that includes Ruffle itself
CLIENT_PROCESSES = 'client-processes'  # the client with a Flash plug-in: separate processes
FLOOR_PROCESSES = 'floor-processes'    # the bare view with separate processes
BEST_FLOOR = 'best floor'       # in each round the better of FLOOR and FLOOR_SOFTWARE
FLOORS = (FLOOR, FLOOR_SOFTWARE)


@dataclass(frozen=True)
class Metric:
    key: str
    title: str
    unit: str
    digits: int = 0
    # (peer, highest allowed client/peer ratio) or (None, absolute bound in the metric's unit);
    # `at_least` turns the bound into a lowest allowed value.
    targets: tuple = ()
    at_least: bool = False
    subject: str = CLIENT     # whose figure the targets judge


METRICS = (
    Metric('startup', 'start-up: exec → login page load', 'ms',
           targets=((FLOOR, 1.0), (CHROMIUM, 0.5))),
    Metric('request', 'start-up, its first part: exec → login page request', 'ms'),
    Metric('pss', 'memory: PSS of the process tree after load', 'MB', 1,
           targets=((FLOOR, 1.05),)),
    Metric('dirty', 'memory: dirty private pages of the process tree after load', 'MB', 1,
           targets=((FLOOR, 1.05),)),
    Metric('idle', 'idle: CPU in the 10 s after load', '% of a core', 3,
           targets=((FLOOR, 1.1), (None, 0.1))),
    Metric('command', 'page command → game page load', 'ms',
           targets=((FLOOR_WINDOW, 1.1),)),
    Metric('pss_game', 'memory: PSS of the process tree during the game', 'MB', 1,
           targets=((FLOOR, 1.05),)),
    Metric('fps', 'smoothness: canvas frames per second over 5 s', 'fps', 1,
           targets=((FLOOR, 0.95),), at_least=True),
    Metric('events', "engine's UI-thread tasks (Qt timer events) per canvas frame", 'per frame',
           2),
    Metric('wakeups', 'UI thread wake-ups per canvas frame', 'per frame', 2),
    # Against both floors: at least the bound times the faster of the two, and times the one
    # with OpenGL kept.
    Metric('phaser', 'real game: Phaser 3 actualFps after 5 s, one busy process alongside',
           'fps', 1, targets=((FLOOR, 0.98), (FLOOR_SOFTWARE, 0.98)), at_least=True),
    Metric('worst', 'worst start: silent time service, exec → login request', 's', 1,
           targets=((None, 35.0),)),
)

LATENCY_SCENES = (('keydown', 'a page that flips in its keydown handler'),
                  ('raf', 'a page that flips in the next animation frame'),
                  ('canvas', 'a canvas game loop'))


def _latency_metrics(scene, what):
    against_both = ((CHROMIUM_USER, 1.0), (BEST_FLOOR, 1.0))
    return (
        Metric(f'lat_{scene}', f'key press → screen, {what}: median of a round', 'ms', 1,
               targets=against_both),
        Metric(f'lat_{scene}_p95', f'key press → screen, {what}: p95 of a round', 'ms', 1,
               targets=against_both),
        Metric(f'lat_{scene}_handler', f'key press → screen, {what}: press → handler', 'ms',
               1),
        Metric(f'lat_{scene}_frame', f'key press → screen, {what}: handler → frame drawn',
               'ms', 1),
        Metric(f'lat_{scene}_screen', f'key press → screen, {what}: frame drawn → screen',
               'ms', 1, targets=((CHROMIUM_USER, 1.0),)),
    )


_PACING = 'pacing: the real game, one busy process alongside'
METRICS += tuple(m for scene, what in LATENCY_SCENES for m in _latency_metrics(scene, what)) + (
    Metric('pace_fps', f'{_PACING}: animation frames per second', 'fps', 1),
    Metric('pace_p50', f'{_PACING}: frame time p50', 'ms', 1),
    Metric('pace_p95', f'{_PACING}: frame time p95', 'ms', 1),
    Metric('pace_p99', f'{_PACING}: frame time p99', 'ms', 1, targets=((CHROMIUM_USER, 1.0),)),
    Metric('pace_long', f'{_PACING}: long frames (over twice the median)', 'per 1000 frames', 1,
           targets=((CHROMIUM_USER, 1.0),)),
    Metric('pace_screen', f'{_PACING}: page frames that reached the screen', '%', 1),
    Metric('pace_cpu', f'{_PACING}: CPU time of the process tree per frame', 'ms', 2,
           targets=((CHROMIUM_USER, 1.0),)),
    Metric('sprites', 'headroom: Phaser 3 moving sprites at 30 fps or more', 'sprites',
           targets=((CHROMIUM_USER, 1.0), (BEST_FLOOR, 1.0)), at_least=True),
)

# Flash content played by Ruffle (`bench/run --flash-only` runs only these), and what the
# process model a shipped Flash plug-in brings costs.
_FLASH = 'Flash page (Ruffle)'
_PROCESSES = 'separate processes (a Flash plug-in shipped)'
METRICS += (
    Metric('flash_first', f"{_FLASH}: page load → the movie's first frame on screen", 'ms',
           targets=((FLOOR_RUFFLE, 1.0),)),
    Metric('flash_fps', f'{_FLASH}: movie pictures on screen per second, the page driving it',
           'fps', 1, targets=((FLOOR_RUFFLE, 1.0),), at_least=True),
    Metric('flash_pss', f'{_FLASH}: memory, PSS of the process tree with the player running',
           'MB', 1, targets=((FLOOR_RUFFLE, 1.05),)),
    Metric('proc_startup', f'{_PROCESSES}: start-up, exec → login page load', 'ms',
           targets=((CLIENT, 1.0),), subject=CLIENT_PROCESSES),
    Metric('proc_pss', f'{_PROCESSES}: memory, PSS of the process tree after load', 'MB', 1,
           targets=((CLIENT, 1.1),), subject=CLIENT_PROCESSES),
    Metric('proc_idle', f'{_PROCESSES}: idle, CPU in the 10 s after load', '% of a core', 3,
           subject=CLIENT_PROCESSES),
)

# A frame's way inside the Qt peers, stamped by bench/frametrace (`bench/run --trace`), on the
# page that flips in its keydown handler.
_WAY = 'traced way of the keydown flip'
METRICS += (
    Metric('trace_ready', f"{_WAY}: handler → engine's frame ready (view update)", 'ms', 1),
    Metric('trace_sync', f'{_WAY}: → scene-graph sync', 'ms', 1),
    Metric('trace_render', f'{_WAY}: → scene-graph render done', 'ms', 1),
    Metric('trace_flush', f'{_WAY}: → backing-store flush', 'ms', 1),
    Metric('trace_put', f'{_WAY}: → X put (or GLX swap)', 'ms', 1),
    Metric('trace_screen', f'{_WAY}: → screen', 'ms', 1),
)


def percentile(values, share):
    """The value below which `share` (0 to 1) of the values lie, interpolating between the two
    nearest ranks; None for no values."""
    ordered = sorted(values)
    if not ordered:
        return None
    at = share * (len(ordered) - 1)
    below = math.floor(at)
    above = min(below + 1, len(ordered) - 1)
    return ordered[below] + (ordered[above] - ordered[below]) * (at - below)


def quotient(mine, theirs):
    """mine / theirs, where nothing against nothing is 1 and something against nothing is
    infinite (long frames, say, where the peer had none)."""
    if theirs == 0:
        return 1.0 if mine == 0 else math.inf
    return mine / theirs


@dataclass
class Summary:
    median: float
    low: float
    high: float
    count: int


def summarise(samples):
    """Median, min and max of the samples, or None when there are none."""
    values = [s for s in samples if s is not None]
    if not values:
        return None
    return Summary(statistics.median(values), min(values), max(values), len(values))


@dataclass
class Results:
    peers: list                      # (key, label) in column order, the client first
    samples: dict = field(default_factory=dict)   # (metric key, peer key) -> [values]
    by_round: dict = field(default_factory=dict)  # (metric key, peer key) -> {round: value}

    def add(self, metric, peer, value, round_number=None):
        self.samples.setdefault((metric, peer), []).append(value)
        if round_number is not None:
            self.by_round.setdefault((metric, peer), {})[round_number] = value

    def summary(self, metric, peer):
        return summarise(self.samples.get((metric, peer), []))

    def ratio(self, metric, peer, against, at_least=False):
        """The peer's figure over `against`'s (a peer's key, or BEST_FLOOR); `at_least` says
        that more is better, which decides the better floor."""
        mine = self.by_round.get((metric, peer))
        if mine:
            quotients = [quotient(value, theirs) for number, value in sorted(mine.items())
                         if (theirs := self._in_round(metric, against, number, at_least))
                         is not None]
            return statistics.median(quotients) if quotients else None
        mine = self.summary(metric, peer)
        if against == BEST_FLOOR:
            medians = [s.median for s in (self.summary(metric, f) for f in FLOORS) if s]
            theirs = (max if at_least else min)(medians) if medians else None
        else:
            summary = self.summary(metric, against)
            theirs = summary.median if summary else None
        if not mine or theirs is None or theirs == 0:
            return None
        return mine.median / theirs

    def _in_round(self, metric, against, number, at_least):
        if against != BEST_FLOOR:
            return self.by_round.get((metric, against), {}).get(number)
        values = [v for f in FLOORS
                  if (v := self.by_round.get((metric, f), {}).get(number)) is not None]
        return ((max if at_least else min)(values)) if values else None


def _figure(value, digits):
    return f'{value:.{digits}f}'


def _cell(summary, digits):
    if summary is None:
        return 'n/a'
    return (f'{_figure(summary.median, digits)} '
            f'({_figure(summary.low, digits)}–{_figure(summary.high, digits)})')


def verdicts(results, metric, peer=None):
    """One text per target of the metric: what it asks, what the peer (by default the one
    the metric judges) reached, and whether that meets it."""
    peer = peer or metric.subject
    named = '' if peer == CLIENT else f'{peer} '
    texts = []
    for against, bound in metric.targets:
        if against is None:
            mine = results.summary(metric.key, peer)
            value = mine.median if mine else None
            wanted = f'{"≥" if metric.at_least else "<"} {bound:g} {metric.unit}'
            shown = _figure(value, metric.digits) if value is not None else 'n/a'
        else:
            value = results.ratio(metric.key, peer, against, metric.at_least)
            wanted = f'{"≥" if metric.at_least else "≤"} {bound:g} × {against}'
            shown = f'{value:.2f} ×' if value is not None else 'n/a'
        if value is None:
            mark = '?'
        elif metric.at_least:
            mark = 'met' if value >= bound else 'MISSED'
        else:
            mark = 'met' if (value < bound if against is None else value <= bound) else 'MISSED'
        texts.append(f'{named}{wanted}: {shown} {mark}')
    return texts


_PROCESS_ROWS = (('proc_startup', 'start-up'), ('proc_pss', 'memory'), ('proc_idle', 'idle'))


def process_cost(results):
    """What separate processes cost the bare view and the client, each over itself in one
    process within each round: the engine's own share of the process model's rows. None
    without a pair measured."""
    parts = []
    for peer, against, name in ((FLOOR_PROCESSES, FLOOR, 'the bare view'),
                                (CLIENT_PROCESSES, CLIENT, 'the client')):
        ratios = [(row, results.ratio(key, peer, against)) for key, row in _PROCESS_ROWS]
        shown = [f'{row} {ratio:.2f} ×' for row, ratio in ratios if ratio is not None]
        if shown:
            parts.append(f'{name} {", ".join(shown)}')
    if not parts:
        return None
    return ('Separate processes over one process, within each round: ' + '; '.join(parts) +
            '.')


def table(results):
    """The figures as a Markdown table: median (min–max) per peer, then the client's ratios
    to each peer and its targets."""
    measured = [m for m in METRICS
                if any(results.samples.get((m.key, key)) for key, _ in results.peers)]
    others = [key for key, _ in results.peers if key != CLIENT]
    if any(against == BEST_FLOOR for m in measured for against, _ in m.targets):
        others.append(BEST_FLOOR)
    labels = dict(results.peers)
    head = (['metric', 'unit'] + [labels[key] for key, _ in results.peers] +
            [f'client / {key}' for key in others] + ['targets'])
    rows = [head, ['---'] * len(head)]
    for metric in measured:
        row = [metric.title, metric.unit]
        row += [_cell(results.summary(metric.key, key), metric.digits)
                for key, _ in results.peers]
        for key in others:
            ratio = results.ratio(metric.key, CLIENT, key, metric.at_least)
            row.append(f'{ratio:.2f}' if ratio is not None else 'n/a')
        row.append('; '.join(verdicts(results, metric)))
        rows.append(row)
    return '\n'.join('| ' + ' | '.join(cells) + ' |' for cells in rows)
