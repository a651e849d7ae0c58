#!/usr/bin/python3
"""The benchmark's arithmetic and table, on made-up samples; and that bench/run still parses."""

import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import feelfigures  # noqa: E402
import report  # noqa: E402
from report import (BEST_FLOOR, CHROMIUM, CHROMIUM_RUFFLE, CHROMIUM_USER,  # noqa: E402
                    CLIENT, CLIENT_PROCESSES, FLOOR, FLOOR_PROCESSES, FLOOR_RUFFLE,
                    FLOOR_SOFTWARE)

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


def in_rounds(samples, peers=PEERS):
    """`samples`: (metric, peer) -> [value of round 1, of round 2, ...], None for no figure."""
    made = report.Results(peers)
    for (key, peer), values in samples.items():
        for number, value in enumerate(values, 1):
            if value is not None:
                made.add(key, peer, value, number)
    return made


FEEL_PEERS = [(CLIENT, 'client'), (FLOOR, 'floor'), (FLOOR_SOFTWARE, 'floor-sw'),
              (CHROMIUM_USER, 'chromium')]


class PercentileTest(unittest.TestCase):

    def test_between_the_nearest_ranks(self):
        cases = [([7], 0.95, 7), ([1, 2, 3, 4, 5], 0.5, 3), ([1, 2, 3, 4, 5], 0.95, 4.8),
                 ([5, 1, 4, 2, 3], 1.0, 5), ([10, 20], 0.25, 12.5), ([3, 1], 0.0, 1),
                 ([], 0.5, None)]
        for values, share, expected in cases:
            with self.subTest(values=values, share=share):
                got = report.percentile(values, share)
                if expected is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got, expected)

    def test_quotients_of_nothing(self):
        cases = [(3, 2, 1.5), (0, 0, 1.0), (2, 0, math.inf), (0, 4, 0.0)]
        for mine, theirs, expected in cases:
            with self.subTest(mine=mine, theirs=theirs):
                self.assertEqual(report.quotient(mine, theirs), expected)


class RoundRatioTest(unittest.TestCase):

    def test_ratios_within_each_round(self):
        cases = [
            # a busy second round slows both alike: the ratio of medians would say 1.5
            ('lat_keydown', {CLIENT: [10, 30, 12], CHROMIUM_USER: [5, 30, 8]}, CHROMIUM_USER,
             1.5),
            ('lat_keydown', {CLIENT: [10, 60], CHROMIUM_USER: [10, 20]}, CHROMIUM_USER, 2.0),
            # a round the peer gave no figure in is left out
            ('lat_keydown', {CLIENT: [10, 99, 30], CHROMIUM_USER: [5, None, 10]},
             CHROMIUM_USER, 2.5),
            # the best floor is the faster of the two in each round
            ('lat_keydown', {CLIENT: [12, 12], FLOOR: [24, 10], FLOOR_SOFTWARE: [12, 20]},
             BEST_FLOOR, 1.1),
            # for sprites more is better: the floor with the most sprites in that round
            ('sprites', {CLIENT: [1000, 1600], FLOOR: [2000, 800], FLOOR_SOFTWARE: [500, 1600]},
             BEST_FLOOR, 0.75),
            # long frames against a peer that had none
            ('pace_long', {CLIENT: [0, 4, 0], CHROMIUM_USER: [0, 0, 2]}, CHROMIUM_USER, 1.0),
            ('pace_long', {CLIENT: [3, 4], CHROMIUM_USER: [0, 0]}, CHROMIUM_USER, math.inf),
            ('sprites', {CLIENT: [1000]}, BEST_FLOOR, None),
        ]
        for key, peers, against, expected in cases:
            with self.subTest(metric=key, peers=peers, against=against):
                made = in_rounds({(key, peer): values for peer, values in peers.items()},
                                 FEEL_PEERS)
                got = made.ratio(key, CLIENT, against, metric(key).at_least)
                if expected is None:
                    self.assertIsNone(got)
                else:
                    self.assertAlmostEqual(got, expected)

    def test_best_floor_of_medians_without_rounds(self):
        made = results({('startup', CLIENT): [300], ('startup', FLOOR): [400],
                        ('startup', FLOOR_SOFTWARE): [200]})
        self.assertAlmostEqual(made.ratio('startup', CLIENT, BEST_FLOOR), 1.5)
        self.assertAlmostEqual(made.ratio('startup', CLIENT, BEST_FLOOR, at_least=True), 0.75)

    def test_targets_of_the_feel_rows(self):
        cases = [
            ('lat_keydown', {CLIENT: [12], FLOOR: [26], FLOOR_SOFTWARE: [11], CHROMIUM_USER: [6]},
             ['≤ 1 × chromium-user: 2.00 × MISSED', '≤ 1 × best floor: 1.09 × MISSED']),
            ('lat_raf_p95', {CLIENT: [10], FLOOR: [10], FLOOR_SOFTWARE: [12],
                             CHROMIUM_USER: [10]},
             ['≤ 1 × chromium-user: 1.00 × met', '≤ 1 × best floor: 1.00 × met']),
            ('lat_canvas_screen', {CLIENT: [8.3], CHROMIUM_USER: [2.9]},
             ['≤ 1 × chromium-user: 2.86 × MISSED']),
            ('lat_keydown_handler', {CLIENT: [1.8], CHROMIUM_USER: [2.9]}, []),
            ('pace_long', {CLIENT: [0], CHROMIUM_USER: [0]},
             ['≤ 1 × chromium-user: 1.00 × met']),
            ('pace_long', {CLIENT: [12], CHROMIUM_USER: [0]},
             ['≤ 1 × chromium-user: inf × MISSED']),
            ('pace_cpu', {CLIENT: [4.4], CHROMIUM_USER: [4.5]},
             ['≤ 1 × chromium-user: 0.98 × met']),
            ('sprites', {CLIENT: [3000], FLOOR: [1500], FLOOR_SOFTWARE: [3000],
                         CHROMIUM_USER: [6000]},
             ['≥ 1 × chromium-user: 0.50 × MISSED', '≥ 1 × best floor: 1.00 × met']),
            ('sprites', {CLIENT: [3000], FLOOR: [2000], CHROMIUM_USER: [2500]},
             ['≥ 1 × chromium-user: 1.20 × met', '≥ 1 × best floor: 1.50 × met']),
        ]
        for key, peers, expected in cases:
            with self.subTest(metric=key, peers=peers):
                made = in_rounds({(key, peer): values for peer, values in peers.items()},
                                 FEEL_PEERS)
                self.assertEqual(report.verdicts(made, metric(key)), expected)


FLASH_PEERS = [(CLIENT, 'client'), (FLOOR_RUFFLE, 'floor, Ruffle'),
               (CHROMIUM_RUFFLE, 'chromium, Ruffle'), (CLIENT_PROCESSES, 'client, processes')]


class FlashRowsTest(unittest.TestCase):

    def test_flash_and_process_model_targets_within_rounds(self):
        cases = [
            # a first frame as fast as the floor's in each round meets it; a busy round that
            # slows both alike does not count against the client
            ('flash_first', {CLIENT: [4000, 9000], FLOOR_RUFFLE: [4000, 9000]},
             ['≤ 1 × floor-ruffle: 1.00 × met']),
            ('flash_first', {CLIENT: [4400, 9000], FLOOR_RUFFLE: [4000, 8000]},
             ['≤ 1 × floor-ruffle: 1.11 × MISSED']),
            # the frame rate counts from below
            ('flash_fps', {CLIENT: [30, 24], FLOOR_RUFFLE: [30, 25], CHROMIUM_RUFFLE: [60, 60]},
             ['≥ 1 × floor-ruffle: 0.98 × MISSED']),
            ('flash_fps', {CLIENT: [31, 25], FLOOR_RUFFLE: [30, 25]},
             ['≥ 1 × floor-ruffle: 1.02 × met']),
            ('flash_pss', {CLIENT: [525, 530], FLOOR_RUFFLE: [500, 505]},
             ['≤ 1.05 × floor-ruffle: 1.05 × met']),
            ('flash_pss', {CLIENT: [530], FLOOR_RUFFLE: [500]},
             ['≤ 1.05 × floor-ruffle: 1.06 × MISSED']),
            # the process model's rows judge the client with separate processes against the
            # one-process client, and say so
            ('proc_startup', {CLIENT_PROCESSES: [600, 1300], CLIENT: [500, 1300]},
             ['client-processes ≤ 1 × client: 1.10 × MISSED']),
            ('proc_startup', {CLIENT_PROCESSES: [480], CLIENT: [500]},
             ['client-processes ≤ 1 × client: 0.96 × met']),
            ('proc_pss', {CLIENT_PROCESSES: [220, 330], CLIENT: [200, 300]},
             ['client-processes ≤ 1.1 × client: 1.10 × met']),
            ('proc_pss', {CLIENT_PROCESSES: [230]}, ['client-processes ≤ 1.1 × client: n/a ?']),
            ('proc_idle', {CLIENT_PROCESSES: [0.4], CLIENT: [0.2]}, []),
        ]
        for key, peers, expected in cases:
            with self.subTest(metric=key, peers=peers):
                made = in_rounds({(key, peer): values for peer, values in peers.items()},
                                 FLASH_PEERS)
                self.assertEqual(report.verdicts(made, metric(key)), expected)

    def test_process_model_rows_in_the_table(self):
        made = in_rounds({('proc_pss', CLIENT): [200.0, 200.0],
                          ('proc_pss', CLIENT_PROCESSES): [240.0, 260.0],
                          ('flash_first', CLIENT): [5000.0, 6000.0],
                          ('flash_first', FLOOR_RUFFLE): [5000.0, 4000.0]}, FLASH_PEERS)
        cells = [[c.strip() for c in line.strip('|').split('|')]
                 for line in report.table(made).splitlines()]
        self.assertEqual(cells[0][2:], ['client', 'floor, Ruffle', 'chromium, Ruffle',
                                        'client, processes', 'client / floor-ruffle',
                                        'client / chromium-ruffle', 'client / client-processes',
                                        'targets'])
        first, pss = cells[2], cells[3]
        self.assertEqual(first[2:10], ['5500 (5000–6000)', '4500 (4000–5000)', 'n/a', 'n/a',
                                       '1.25', 'n/a', 'n/a',
                                       '≤ 1 × floor-ruffle: 1.25 × MISSED'])
        # the ratio columns stay the client's; the target judges the separate processes
        # (within rounds: 200/240 and 200/260 for the client's column, 240/200 and 260/200 for
        # the target)
        self.assertEqual(pss[2:10], ['200.0 (200.0–200.0)', 'n/a', 'n/a', '250.0 (240.0–260.0)',
                                     'n/a', 'n/a', '0.80',
                                     'client-processes ≤ 1.1 × client: 1.25 × MISSED'])

    def test_what_separate_processes_cost_the_engine_and_the_client(self):
        peers = [(CLIENT, 'client'), (CLIENT_PROCESSES, 'client, processes'),
                 (FLOOR, 'floor'), (FLOOR_PROCESSES, 'floor, processes')]
        made = in_rounds({('proc_startup', FLOOR): [400, 800],
                          ('proc_startup', FLOOR_PROCESSES): [520, 960],
                          ('proc_startup', CLIENT): [500, 1000],
                          ('proc_startup', CLIENT_PROCESSES): [650, 1300],
                          ('proc_pss', CLIENT): [200, None],
                          ('proc_pss', CLIENT_PROCESSES): [210, 230]}, peers)
        # within rounds: 1.3 and 1.2 for the bare view, 1.3 and 1.3 for the client; a row
        # measured for one model only gives no ratio
        self.assertEqual(report.process_cost(made),
                         'Separate processes over one process, within each round: the bare '
                         'view start-up 1.25 ×; the client start-up 1.30 ×, memory 1.05 ×.')
        self.assertIsNone(report.process_cost(in_rounds({('proc_startup', CLIENT): [500]},
                                                        peers)))


class FeelFiguresTest(unittest.TestCase):

    def test_latency_and_its_shares(self):
        ms = 1_000_000
        cases = [
            # one press: 1 ms to the handler, 2 to the frame, 5 to the screen
            ([(1000 * ms, 1008 * ms)], [{'handler': 1001.0, 'frame': 1003.0}],
             {'median': 8, 'p95': 8, 'handler': 1, 'frame': 2, 'screen': 5, 'counted': 1,
              'missed': 0}),
            # three presses; the screen missed a fourth, and the page never drew a fifth
            ([(0, 10 * ms), (100 * ms, 120 * ms), (200 * ms, 212 * ms), (300 * ms, None),
              (400 * ms, 430 * ms)],
             [{'handler': 1.0, 'frame': 4.0}, {'handler': 102.0, 'frame': 106.0},
              {'handler': 203.0, 'frame': 205.0}, {'handler': 301.0, 'frame': 303.0},
              {'handler': 401.0}],
             {'median': 12, 'p95': 19.2, 'handler': 2, 'frame': 3, 'screen': 7, 'counted': 3,
              'missed': 2}),
            # a press the page never saw leaves the records one short
            ([(0, 9 * ms), (50 * ms, 70 * ms)], [{'handler': 2.0, 'frame': 3.0}],
             {'median': 9, 'p95': 9, 'handler': 2, 'frame': 1, 'screen': 6, 'counted': 1,
              'missed': 1}),
        ]
        for presses, records, expected in cases:
            with self.subTest(presses=presses):
                got = feelfigures.latency(presses, records)
                self.assertEqual(set(got), set(expected))
                for name, value in expected.items():
                    self.assertAlmostEqual(got[name], value, msg=name)

    def test_no_press_counted_is_no_figure(self):
        self.assertIsNone(feelfigures.latency([(0, None)], [{'handler': 1.0, 'frame': 2.0}]))
        self.assertIsNone(feelfigures.latency([], []))

    def test_pacing(self):
        # 60 frames of 10 ms with one of 40 ms after the 30th: 60 frame times
        stamps = [float(i * 10) for i in range(31)] + [300.0 + 40 + i * 10 for i in range(30)]
        screen = [int((t + 5) * 1e6) for t in stamps[:-1:2]]   # every other frame shown
        got = feelfigures.pacing(stamps, screen, (0, 630), cpu_seconds=0.12)
        self.assertAlmostEqual(got['p50'], 10)
        self.assertAlmostEqual(got['p99'], 10 + 30 * 0.41)
        self.assertAlmostEqual(got['long'], 1000 / 60)
        self.assertAlmostEqual(got['fps'], 60 * 1000 / 630)
        # the window holds 60 frames (its end is left out), 30 of them shown
        self.assertAlmostEqual(got['screen'], 50)
        self.assertAlmostEqual(got['cpu'], 2)

    def test_pacing_counts_only_within_the_window(self):
        stamps = [float(i * 20) for i in range(11)]            # 0 .. 200 ms
        screen = [int(t * 1e6) for t in (10, 50, 90, 130, 170, 210)]
        got = feelfigures.pacing(stamps, screen, (40, 140))
        self.assertAlmostEqual(got['screen'], 3 * 100 / 5)      # frames at 40, 60, 80, 100, 120
        self.assertNotIn('cpu', got)
        self.assertIsNone(feelfigures.pacing([0.0, 16.7], [], (0, 17)))


class FrameWayTest(unittest.TestCase):
    U, S, R0, R1, F, P, G = range(1, 8)

    def test_each_step_from_the_first_stamp_after_the_one_before(self):
        ms = 1_000_000
        U, S, R0, R1, F, P, G = self.U, self.S, self.R0, self.R1, self.F, self.P, self.G
        entries = [(5 * ms, U),                                  # an update before the press
                   (12 * ms, U), (13 * ms, U), (17 * ms, S), (18 * ms, R0), (19 * ms, R1),
                   (20 * ms, F), (21 * ms, P), (22 * ms, P),
                   (112 * ms, U), (118 * ms, S), (120 * ms, R1), (120 * ms, F), (123 * ms, G)]
        presses = [(9 * ms, 30 * ms), (109 * ms, 126 * ms)]
        records = [{'handler': 10.0, 'frame': 11.0}, {'handler': 110.0, 'frame': 111.0}]
        way = feelfigures.frame_way(presses, records, entries)
        # first press: 2, 5, 2, 1, 1, 9; second: 2, 6, 2, 0, 3 (the swap), 3
        expected = {'ready': 2, 'sync': 5.5, 'render': 2, 'flush': 0.5, 'put': 2, 'screen': 6}
        for step, value in expected.items():
            self.assertAlmostEqual(way[step], value, msg=step)

    def test_a_window_drawn_with_opengl_has_no_flush(self):
        ms = 1_000_000
        entries = [(12 * ms, self.U), (17 * ms, self.S), (18 * ms, self.R0), (20 * ms, self.R1),
                   (24 * ms, self.G)]
        way = feelfigures.frame_way([(9 * ms, 30 * ms)], [{'handler': 10.0, 'frame': 11.0}],
                                    entries)
        self.assertEqual(way, {'ready': 2, 'sync': 5, 'render': 3, 'put': 4, 'screen': 6})

    def test_a_way_that_breaks_off_is_left_out(self):
        ms = 1_000_000
        entries = [(12 * ms, self.U), (17 * ms, self.S)]        # never rendered
        self.assertIsNone(feelfigures.frame_way([(9 * ms, 30 * ms)],
                                                [{'handler': 10.0, 'frame': 11.0}], entries))
        # a put after the screen changed is not this press's
        entries = [(12 * ms, self.U), (13 * ms, self.S), (14 * ms, self.R1), (15 * ms, self.F),
                   (40 * ms, self.P)]
        self.assertIsNone(feelfigures.frame_way([(9 * ms, 30 * ms)],
                                                [{'handler': 10.0, 'frame': 11.0}], entries))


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

    def test_feel_rows_add_the_best_floor_column(self):
        made = in_rounds({('lat_keydown', CLIENT): [12.0, 14.0],
                          ('lat_keydown', FLOOR): [24.0, 28.0],
                          ('lat_keydown', FLOOR_SOFTWARE): [12.0, 10.0],
                          ('lat_keydown', CHROMIUM_USER): [6.0, 7.0]}, FEEL_PEERS)
        cells = [[c.strip() for c in line.strip('|').split('|')]
                 for line in report.table(made).splitlines()]
        self.assertEqual(cells[0][-5:], ['client / floor', 'client / floor-sw',
                                         'client / chromium-user', 'client / best floor',
                                         'targets'])
        row = cells[2]
        self.assertEqual(row[2:6], ['13.0 (12.0–14.0)', '26.0 (24.0–28.0)',
                                    '11.0 (10.0–12.0)', '6.5 (6.0–7.0)'])
        # within rounds: 12/24 and 14/28; 12/12 and 14/10; 12/6 and 14/7
        self.assertEqual(row[6:10], ['0.50', '1.20', '2.00', '1.20'])


class RunScriptTest(unittest.TestCase):

    def test_it_parses(self):
        with open(os.path.join(HERE, 'run')) as source:
            compile(source.read(), 'bench/run', 'exec')


if __name__ == '__main__':
    unittest.main(verbosity=2)
