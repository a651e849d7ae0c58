"""Polling with deadlines: every wait in these tests ends either with what it waited for or with
a TimeoutError that says what did not happen."""

import time


def wait_until(probe, timeout, what, interval=0.05):
    """Calls probe() until it returns something truthy and returns that; raises TimeoutError
    naming `what` once `timeout` seconds have passed."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise TimeoutError(f'after {timeout:g} s still waiting for {what}')
        time.sleep(interval)


def first_within(probe, duration, interval=0.05):
    """Watches probe() for `duration` seconds and returns its first truthy value, or None when
    it stayed falsy: the way to observe that something does not happen."""
    deadline = time.monotonic() + duration
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            return None
        time.sleep(interval)
