"""The balance lab's statistics and comparisons on small fixtures whose answers are known:
intervals, tests, the correction for many comparisons, and the sentences a designer reads.

    /usr/bin/python3 -m unittest discover -s tests/balance
"""

import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "balance"))

import compare  # noqa: E402
import stats  # noqa: E402
import tune  # noqa: E402


def race(place=None, seconds=10.0, coins=0, last_chances=0):
    return {"place": place, "seconds": seconds, "coins": coins, "last_chances": last_chances,
            "outcome": "finish" if place else "death", "bot_deaths": 0, "points": 5,
            "died_at": [] if place else [2], "bots_died_at": []}


class Intervals(unittest.TestCase):
    def test_wilson_intervals_of_rates_agree_with_the_textbook_and_stay_inside_0_to_1(self):
        # (successes, trials, low, high): the score interval's values at 95%.
        for k, n, low, high in ((8, 20, 0.2188, 0.6134), (0, 20, 0.0, 0.1611),
                                (20, 20, 0.8389, 1.0), (1, 1, 0.2065, 1.0),
                                (500, 1000, 0.4691, 0.5309)):
            found = stats.wilson(k, n)
            self.assertAlmostEqual(found[0], low, places=4, msg=(k, n))
            self.assertAlmostEqual(found[1], high, places=4, msg=(k, n))
        self.assertIsNone(stats.wilson(0, 0), "no races, no interval")

    def test_a_bootstrap_interval_holds_the_mean_and_is_the_same_for_the_same_seed(self):
        values = [3, 9, 4, 12, 7, 7, 15, 2, 8, 10] * 5
        first = stats.mean_interval(values, seed=7)
        self.assertEqual(first, stats.mean_interval(values, seed=7))
        self.assertNotEqual(first, stats.mean_interval(values, seed=8))
        mean = sum(values) / len(values)
        self.assertLess(first[0], mean)
        self.assertGreater(first[1], mean)
        # About 1.96 standard errors each side (sd 3.8 over 50 races: 1.05).
        self.assertAlmostEqual(first[1] - first[0], 2 * 1.05, delta=0.5)

    def test_a_mean_of_equal_values_or_of_one_race_has_an_interval_of_no_width(self):
        self.assertEqual(stats.mean_interval([200, 200, 200], seed=1), (200.0, 200.0))
        self.assertEqual(stats.mean_interval([5], seed=1), (5.0, 5.0))
        self.assertIsNone(stats.ratio_interval([10], [0], seed=1))

    def test_coins_per_minute_is_resampled_race_by_race(self):
        # Coins and seconds of a race travel together: a ratio that is the same in every
        # race has no spread at all, whatever the races' lengths.
        coins, seconds = [10, 20, 40, 80], [1, 2, 4, 8]
        self.assertEqual(stats.ratio_interval(coins, seconds, seed=3, scale=60),
                         (600.0, 600.0))


class Differences(unittest.TestCase):
    def test_the_two_proportion_test_finds_a_clear_difference_and_no_false_one(self):
        d, (low, high), p = stats.rate_difference(400, 1000, 480, 1000)
        self.assertAlmostEqual(d, -0.08)
        self.assertLess(high, 0)
        self.assertGreater(low, -0.13)
        # The z test of these counts: z = 3.604.
        self.assertAlmostEqual(p, 0.000314, places=6)
        self.assertEqual(stats.rate_difference(0, 30, 0, 30)[2], 1.0, "never and never")
        self.assertEqual(stats.rate_difference(30, 30, 30, 30)[2], 1.0, "always and always")
        self.assertGreater(stats.rate_difference(11, 20, 10, 20)[2], 0.5)

    def test_a_bootstrap_difference_of_means_and_its_p_value(self):
        slow = [12.0, 14.0, 13.0, 15.0, 16.0, 12.5, 13.5, 14.5] * 4
        quick = [s - 3 for s in slow]
        d, (low, high), p = stats.mean_difference(quick, slow, seed=5)
        self.assertAlmostEqual(d, -3.0)
        self.assertLess(high, 0)
        self.assertLess(p, 0.01)
        d, interval, p = stats.mean_difference(slow, list(reversed(slow)), seed=5)
        self.assertEqual(d, 0)
        self.assertLess(interval[0], 0)
        self.assertGreater(interval[1], 0)
        self.assertGreater(p, 0.5)

    def test_holm_corrects_for_the_number_of_comparisons(self):
        # (p values, corrected): each sorted p times the comparisons left, never falling.
        for given, corrected in (([0.01, 0.04, 0.03, 0.5], [0.04, 0.09, 0.09, 0.5]),
                                 ([0.03], [0.03]),
                                 ([0.02] * 10, [0.2] * 10),
                                 ([0.9, 0.001], [0.9, 0.002]),
                                 ([], [])):
            self.assertEqual([round(x, 6) for x in stats.holm(given)], corrected, given)


class Comparison(unittest.TestCase):
    def setUp(self):
        # At level 5 the changed data set wins 20 of 100 races where the baseline won 60;
        # at level 0 both win the same.
        self.baseline = {"human:0.25:0.06": {
            0: [race(1) for _ in range(50)] + [race() for _ in range(50)],
            5: [race(1, coins=200) for _ in range(60)] + [race() for _ in range(40)]}}
        self.changed = {"human:0.25:0.06": {
            0: [race(1) for _ in range(50)] + [race() for _ in range(50)],
            5: [race(1, coins=200) for _ in range(20)] + [race() for _ in range(80)]}}

    def test_a_real_difference_is_significant_and_said_in_a_sentence(self):
        rows = compare.differences(self.changed, self.baseline, ["human:0.25:0.06"], [0, 5])
        said = [r["sentence"] for r in rows if r["significant"]]
        # The rates' interval is Newcombe's, from the two Wilson intervals.
        self.assertIn("at level 5 the human player wins 40.0 points less often, 95% 26.8 to "
                      "51.2", said)
        coins = [s for s in said if "coins a race" in s]
        self.assertEqual(len(coins), 1, said)
        self.assertTrue(coins[0].startswith(
            "at level 5 the human player earns 80.0 fewer coins a race, 95% "), coins)
        for row in rows:
            if row["level"] == 0:
                self.assertFalse(row["significant"], row)
                self.assertEqual(row["difference"], 0, row)
            self.assertGreaterEqual(row["p_corrected"], row["p"])

    def test_sentences_name_the_player_level_and_direction(self):
        # (row, models, sentence)
        for row, models, said in (
                ({"model": "careful", "level": "lesson", "figure": "seconds_mean",
                  "difference": 1.25, "interval": [0.5, 2.0]}, ["careful"],
                 "in the lesson the careful player races 1.2 s longer, 95% 0.5 to 2.0"),
                ({"model": "rhythm:1", "level": 3, "figure": "last_chance_rate",
                  "difference": -5.0, "interval": [-9.0, -1.0]}, ["rhythm:1", "rhythm:2"],
                 "at level 3 the rhythm:1 player needs a last chance 5.0 points less often, "
                 "95% 1.0 to 9.0"),
                ({"model": "human", "level": 12, "figure": "coins_per_minute",
                  "difference": 30.0, "interval": [10.0, 50.0]}, ["human"],
                 "at level 12 the human player earns 30.0 more coins a minute, 95% 10.0 to "
                 "50.0")):
            self.assertEqual(compare.sentence(row, models), said)

    def test_a_saved_report_from_other_settings_is_refused_with_what_differs(self):
        sweep = {"levels": [0, 5], "races": 20, "models": ["careful"], "batch": 25,
                 "continues": True}
        game = {"program": "abc"}
        saved = {"sweep": dict(sweep), "game": dict(game), "_path": "old/report.json"}
        compare.refuse_other_settings(saved, sweep, game)
        for change, said in (({"races": 10}, "races 10 there, 20 here"),
                             ({"levels": [0, 5, 10]}, "levels 0,5,10 there, 0,5 here"),
                             ({"models": ["human"]}, "models human there, careful here"),
                             ({"continues": False}, "continues False there, True here")):
            other = dict(saved, sweep=dict(sweep, **change))
            with self.assertRaises(SystemExit) as refused:
                compare.refuse_other_settings(other, sweep, game)
            self.assertIn(said, str(refused.exception))
            self.assertIn("old/report.json", str(refused.exception))
        with self.assertRaises(SystemExit) as refused:
            compare.refuse_other_settings(dict(saved, game={"program": "def"}), sweep, game)
        self.assertIn("the game (its program) def there, abc here", str(refused.exception))


class Targets(unittest.TestCase):
    def test_targets_are_read_or_refused_with_what_is_wrong(self):
        for text, figure, level, model, value in (
                ("win rate at level 5 = 40%", "win_rate", 5, None, 0.4),
                ("finish rate in the lesson = 90 %", "finish_rate", "lesson", None, 0.9),
                ("coins per race at level 12 for careful = 80", "coins_per_race", 12,
                 "careful", 80.0),
                ("race seconds at level 0 for human:0.3:0.1 = 14.5", "seconds_mean", 0,
                 "human:0.3:0.1", 14.5)):
            found = tune.parse_target(text)
            self.assertEqual((found.figure, found.level, found.model, found.value),
                             (figure, level, model, value), text)
        import argparse
        for text, said in (("win rate at level 5 = 140%", "from 0% to 100%"),
                           ("win rate at level 5 = 40", "a percentage"),
                           ("coins per race at level 5 = 40%", "no rate"),
                           ("luck at level 5 = 40%", "not a target"),
                           ("win rate = 40%", "not a target")):
            with self.assertRaises(argparse.ArgumentTypeError) as refused:
                tune.parse_target(text)
            self.assertIn(said, str(refused.exception), text)


if __name__ == "__main__":
    unittest.main()
