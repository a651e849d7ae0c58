"""From what the screen probe and the feel page stamped in one run of a peer to that run's
figures: the latency of its presses with their three shares, and the pacing of its frames.

The probe stamps in nanoseconds of the real-time clock, the page in milliseconds of the same
clock (performance.timeOrigin + performance.now()); every figure here is in milliseconds."""

import statistics

from report import percentile

LONG_FRAME = 2.0    # a frame over twice the median frame time is a long one


def latency(presses, records):
    """`presses`: (pressed, seen) in ns for each press, seen None where the screen did not
    change; `records`: the page's record of each press, in the same order ({'handler',
    'frame'} and for some scenes 'raf'). The median and p95 of press → screen, and the
    median of each share: press → handler, handler → frame drawn, frame drawn → screen.
    Presses the screen or the page missed are counted in `missed`; None when none counts."""
    totals, handler, frame, screen = [], [], [], []
    missed = abs(len(presses) - len(records))
    for (pressed, seen), record in zip(presses, records):
        if seen is None or record.get('frame') is None:
            missed += 1
            continue
        pressed_ms, seen_ms = pressed / 1e6, seen / 1e6
        totals.append(seen_ms - pressed_ms)
        handler.append(record['handler'] - pressed_ms)
        frame.append(record['frame'] - record['handler'])
        screen.append(seen_ms - record['frame'])
    if not totals:
        return None
    return {'median': statistics.median(totals), 'p95': percentile(totals, 0.95),
            'handler': statistics.median(handler), 'frame': statistics.median(frame),
            'screen': statistics.median(screen), 'counted': len(totals), 'missed': missed}


def pacing(stamps, screen_changes, window, cpu_seconds=None):
    """`stamps`: the page's animation-frame stamps in ms; `screen_changes`: in ns, each time
    the marker the page toggles every frame changed on the screen, watched over `window`
    (from, to) in ms, which lies within the stamps; `cpu_seconds`: the process tree's CPU time
    over that window. Frame time p50, p95 and p99, long frames per 1000 and frames per second,
    over all stamps; over the window, the share of page frames that reached the screen (%) and
    the CPU time per frame (ms)."""
    if len(stamps) < 3:
        return None
    times = [later - earlier for earlier, later in zip(stamps, stamps[1:])]
    median = statistics.median(times)
    figures = {'p50': median, 'p95': percentile(times, 0.95), 'p99': percentile(times, 0.99),
               'long': sum(1 for t in times if t > LONG_FRAME * median) * 1000 / len(times),
               'fps': len(times) * 1000 / (stamps[-1] - stamps[0])}
    frames = sum(1 for s in stamps if window[0] <= s < window[1])
    if frames:
        shown = sum(1 for change in screen_changes if window[0] <= change / 1e6 < window[1])
        figures['screen'] = shown * 100 / frames
        if cpu_seconds is not None:
            figures['cpu'] = cpu_seconds * 1000 / frames
    return figures


# The steps of a frame's way that bench/frametrace stamps, by its kinds.
UPDATE, SYNC, RENDER_START, RENDER_END, FLUSH, PUT, SWAP = range(1, 8)
WAY = ('ready', 'sync', 'render', 'flush', 'put', 'screen')


def frame_way(presses, records, entries):
    """For the presses of a page that is still between presses: the median time of each step
    of the frame that shows a press, from the trace's `entries` ((ns, kind), in order):
    handler → the engine's frame ready (its first update after the handler), → the scene
    graph's sync, → its render done, → the backing store's flush, → the X put (or the swap
    where OpenGL draws the window), → the screen. A window drawn with OpenGL composes without
    the flush that can be caught: its put counts from the render, and it has no flush step.
    None when no press can be followed."""
    steps = {name: [] for name in WAY}
    for (_, seen), record in zip(presses, records):
        way = _way(record['handler'] * 1e6, seen, entries) if seen is not None else None
        if way is None:
            continue
        previous = record['handler'] * 1e6
        for name in WAY:
            if way.get(name) is not None:
                steps[name].append((way[name] - previous) / 1e6)
                previous = way[name]
    if not steps['screen']:
        return None
    return {name: statistics.median(values) for name, values in steps.items() if values}


def _way(handler, seen, entries):
    """The moments of one press's steps, or None where its way breaks off before the screen."""
    def first(kinds, after):
        return next((t for t, kind in entries if kind in kinds and t >= after), None)
    ready = first((UPDATE,), handler)
    sync = first((SYNC,), ready) if ready is not None else None
    rendered = first((RENDER_END,), sync) if sync is not None else None
    if rendered is None:
        return None
    flush = first((FLUSH,), rendered)
    put = first((PUT, SWAP), rendered)
    if flush is not None and put is not None and flush <= put:
        put = first((PUT, SWAP), flush)
    else:
        flush = None
    if put is None or put > seen:
        return None
    return {'ready': ready, 'sync': sync, 'render': rendered, 'flush': flush, 'put': put,
            'screen': seen}
