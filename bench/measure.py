"""What a process tree costs the machine, read from /proc: every process of the session a peer
was started in (each peer leads a session of its own, so helpers it forks are counted, and
nothing else is)."""

import os


def _stat_fields(pid):
    with open(f'/proc/{pid}/stat') as stat:
        return stat.read().rsplit(')', 1)[1].split()


def session_members(sid):
    members = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            if int(_stat_fields(entry)[3]) == sid:
                members.append(int(entry))
        except (OSError, IndexError, ValueError):
            continue
    return members


def memory_bytes(sid):
    """Total proportional set size of the session's processes, and their dirty private pages:
    what they wrote themselves, which unlike PSS does not depend on what else runs on the
    machine and shares their libraries."""
    pss = dirty = 0
    for pid in session_members(sid):
        try:
            with open(f'/proc/{pid}/smaps_rollup') as rollup:
                for line in rollup:
                    if line.startswith('Pss:'):
                        pss += int(line.split()[1]) * 1024
                    elif line.startswith('Private_Dirty:'):
                        dirty += int(line.split()[1]) * 1024
        except OSError:
            continue
    return pss, dirty


def cpu_seconds(sid):
    """CPU time the session's live threads have run so far, from the scheduler's nanosecond
    counts (the tick counts of /proc/PID/stat are too coarse for an idle process)."""
    total = 0
    for pid in session_members(sid):
        try:
            tasks = os.listdir(f'/proc/{pid}/task')
        except OSError:
            continue
        for task in tasks:
            try:
                with open(f'/proc/{pid}/task/{task}/schedstat') as schedstat:
                    total += int(schedstat.read().split()[0])
            except (OSError, IndexError, ValueError):
                continue
    return total / 1e9


def ui_thread_wakeups(pid):
    """How often the process's main thread, where Qt and the engine's UI tasks run, has been
    put on a core so far: its voluntary and involuntary context switches."""
    total = 0
    try:
        with open(f'/proc/{pid}/task/{pid}/status') as status:
            for line in status:
                if line.startswith(('voluntary_ctxt_switches:', 'nonvoluntary_ctxt_switches:')):
                    total += int(line.split()[1])
    except OSError:
        pass
    return total


def counted(path):
    """The count an event counter keeps in its file, or None before it has made the file."""
    try:
        with open(path, 'rb') as counter:
            data = counter.read(8)
    except OSError:
        return None
    return int.from_bytes(data, 'little') if len(data) == 8 else None


TRACE_CAPACITY = 1 << 16   # entries in bench/frametrace's ring


def trace_entries(path):
    """The (nanoseconds, kind) stamps bench/frametrace has written so far, oldest first; [] before
    it has made its file."""
    try:
        with open(path, 'rb') as trace:
            data = trace.read()
    except OSError:
        return []
    if len(data) < 8:
        return []
    count = int.from_bytes(data[:8], 'little')
    first = max(0, count - TRACE_CAPACITY)
    entries = []
    for number in range(first, count):
        at = 8 + (number % TRACE_CAPACITY) * 16
        entries.append((int.from_bytes(data[at:at + 8], 'little'),
                        int.from_bytes(data[at + 8:at + 16], 'little')))
    return sorted(entries)
