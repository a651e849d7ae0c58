#!/usr/bin/python3
"""The benchmark's arithmetic and table, on made-up samples; and that bench/run still parses."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import report  # noqa: E402
from report import CHROMIUM, CLIENT, FLOOR, FLOOR_SOFTWARE  # noqa: E402

PEERS = [(CLIENT, 'client'), (FLOOR, 'bare view'), (CHROMIUM, 'chromium')]


def results(samples):
    made = report.Results(PEERS)
    for (metric, peer), values in samples.items():
        for value in values:
            made.add(metric, peer, value)
    return made


def metric(key):
    return next(m for m in report.METRICS if m.key == key)


class SummaryTest(unittest.TestCase):

    def test_median_and_extremes(self):
        cases = [([5], (5, 5, 5)), ([3, 1, 2], (2, 1, 3)), ([4, 1, 3, 2], (2.5, 1, 4)),
                 ([None, 7, 9, None], (8, 7, 9))]
        for samples, (median, low, high) in cases:
            with self.subTest(samples=samples):
                summary = report.summarise(samples)
                self.assertEqual((summary.median, summary.low, summary.high),
                                 (median, low, high))

    def test_no_samples_is_no_summary(self):
        self.assertIsNone(report.summarise([]))
        self.assertIsNone(report.summarise([None]))


class VerdictTest(unittest.TestCase):

    def test_targets_against_peers_and_bounds(self):
        cases = [
            # the bound itself still meets a ratio target
            ('startup', {FLOOR: [200], CHROMIUM: [400]}, [200], ['1.00 × met', '0.50 × met']),
            ('startup', {FLOOR: [200], CHROMIUM: [300]}, [202],
             ['1.01 × MISSED', '0.67 × MISSED']),
            # an absolute bound is strict
            ('idle', {FLOOR: [0.1]}, [0.1], ['1.00 × met', '0.100 MISSED']),
            ('idle', {FLOOR: [0.09]}, [0.099], ['1.10 × met', '0.099 met']),
            # smoothness counts from below
            ('fps', {FLOOR: [60]}, [57], ['0.95 × met']),
            ('fps', {FLOOR: [60]}, [56.9], ['0.95 × MISSED']),
            # the real game against both floors: the faster one decides
            ('phaser', {FLOOR: [50], FLOOR_SOFTWARE: [55]}, [54], ['1.08 × met', '0.98 × met']),
            ('phaser', {FLOOR: [55], FLOOR_SOFTWARE: [50]}, [53.5],
             ['0.97 × MISSED', '1.07 × met']),
            ('worst', {}, [34.9], ['34.9 met']),
            # a peer that gave no figure leaves the verdict open
            ('command', {}, [40], ['n/a ?']),
        ]
        for key, peers, client, endings in cases:
            with self.subTest(metric=key, peers=peers, client=client):
                samples = {(key, peer): values for peer, values in peers.items()}
                samples[key, CLIENT] = client
                texts = report.verdicts(results(samples), metric(key))
                self.assertEqual(len(texts), len(endings))
                for text, ending in zip(texts, endings):
                    self.assertTrue(text.endswith(ending), f'{text!r} should end {ending!r}')


class TableTest(unittest.TestCase):

    def test_rows_columns_and_missing_figures(self):
        made = results({('startup', CLIENT): [210, 200, 230], ('startup', FLOOR): [200, 190, 220],
                        ('worst', CLIENT): [33.5]})
        lines = report.table(made).splitlines()
        cells = [[c.strip() for c in line.strip('|').split('|')] for line in lines]
        self.assertEqual(cells[0], ['metric', 'unit', 'client', 'bare view', 'chromium',
                                    'client / floor', 'client / chromium', 'targets'])
        self.assertEqual(len(cells), 4, 'a header, its rule, and one row per metric measured')
        startup, worst = cells[2], cells[3]
        self.assertEqual(startup[2:7], ['210 (200–230)', '200 (190–220)', 'n/a', '1.05', 'n/a'])
        self.assertEqual(worst[2:5], ['33.5 (33.5–33.5)', 'n/a', 'n/a'])
        self.assertTrue(all(len(row) == len(cells[0]) for row in cells))


class RunScriptTest(unittest.TestCase):

    def test_it_parses(self):
        with open(os.path.join(HERE, 'run')) as source:
            compile(source.read(), 'bench/run', 'exec')


if __name__ == '__main__':
    unittest.main(verbosity=2)
