"""The benchmark's figures: samples per metric and peer, their median, min and max, the ratios of
the client to each peer, and the table that shows them with the targets."""

import statistics
from dataclasses import dataclass, field

CLIENT = 'client'
FLOOR = 'floor'                 # the bare view as Qt sets it up: OpenGL where there is OpenGL
FLOOR_SOFTWARE = 'floor-sw'     # the same with Qt Quick's software scene graph
FLOOR_WINDOW = 'floor-window'   # the bare view that opens a second window on an alert
CHROMIUM = 'chromium'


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

    def add(self, metric, peer, value):
        self.samples.setdefault((metric, peer), []).append(value)

    def summary(self, metric, peer):
        return summarise(self.samples.get((metric, peer), []))

    def ratio(self, metric, peer, against):
        mine, theirs = self.summary(metric, peer), self.summary(metric, against)
        if not mine or not theirs or theirs.median == 0:
            return None
        return mine.median / theirs.median


def _figure(value, digits):
    return f'{value:.{digits}f}'


def _cell(summary, digits):
    if summary is None:
        return 'n/a'
    return (f'{_figure(summary.median, digits)} '
            f'({_figure(summary.low, digits)}–{_figure(summary.high, digits)})')


def verdicts(results, metric, peer=CLIENT):
    """One text per target of the metric: what it asks, what the peer reached, and whether
    that meets it."""
    texts = []
    for against, bound in metric.targets:
        if against is None:
            mine = results.summary(metric.key, peer)
            value = mine.median if mine else None
            wanted = f'{"≥" if metric.at_least else "<"} {bound:g} {metric.unit}'
            shown = _figure(value, metric.digits) if value is not None else 'n/a'
        else:
            value = results.ratio(metric.key, peer, against)
            wanted = f'{"≥" if metric.at_least else "≤"} {bound:g} × {against}'
            shown = f'{value:.2f} ×' if value is not None else 'n/a'
        if value is None:
            mark = '?'
        elif metric.at_least:
            mark = 'met' if value >= bound else 'MISSED'
        else:
            mark = 'met' if (value < bound if against is None else value <= bound) else 'MISSED'
        texts.append(f'{wanted}: {shown} {mark}')
    return texts


def table(results):
    """The figures as a Markdown table: median (min–max) per peer, then the client's ratios
    to each peer and its targets."""
    others = [key for key, _ in results.peers if key != CLIENT]
    labels = dict(results.peers)
    head = (['metric', 'unit'] + [labels[key] for key, _ in results.peers] +
            [f'client / {key}' for key in others] + ['targets'])
    rows = [head, ['---'] * len(head)]
    for metric in METRICS:
        if not any(results.samples.get((metric.key, key)) for key, _ in results.peers):
            continue
        row = [metric.title, metric.unit]
        row += [_cell(results.summary(metric.key, key), metric.digits)
                for key, _ in results.peers]
        for key in others:
            ratio = results.ratio(metric.key, CLIENT, key)
            row.append(f'{ratio:.2f}' if ratio is not None else 'n/a')
        row.append('; '.join(verdicts(results, metric)))
        rows.append(row)
    return '\n'.join('| ' + ' | '.join(cells) + ' |' for cells in rows)
