"""The game values a sweep changes: the named paths reach the numbers of the shipped data,
a copy of the data set changes those alone, and a --vary that cannot be applied is refused
with what is wrong.

    /usr/bin/python3 -m unittest discover -s tests/balance
"""

import json
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(ROOT, "tools", "balance"))

import vary  # noqa: E402


def component(document, object_id, kind):
    for item in document["objects"]:
        if item.get("id") == object_id:
            for found in item["components"]:
                if found["type"] == kind:
                    return found["fields"]
    raise KeyError((object_id, kind))


class DataValues(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="starhop-vary-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def test_every_documented_name_reaches_numbers_of_the_shipped_data(self):
        for name in vary.NAMES:
            variable = vary.Variable(name + "*=1:2:2")
            variable.check(ASSETS)  # refuses a path that reaches nothing

    def test_a_copy_changes_the_named_values_alone(self):
        with open(os.path.join(ASSETS, "scenes", "race.json")) as f:
            shipped = json.load(f)
        speeds = vary.Variable("obstacle-speed*=0.5:2:4")
        speeds.check(ASSETS)
        self.assertEqual(speeds.values(), [0.5, 1.0, 1.5, 2.0])
        copy = speeds.copy(ASSETS, 2.0, os.path.join(self.dir, "faster"))
        with open(os.path.join(copy, "scenes", "race.json")) as f:
            changed = json.load(f)
        before = component(shipped, "generator", "PathGenerator")
        after = component(changed, "generator", "PathGenerator")
        for point_before, point_after in zip(before["pointDatas"], after["pointDatas"]):
            for was, now in zip(point_before["obstacleDatas"], point_after["obstacleDatas"]):
                self.assertEqual(now["perSecDegress"], 2 * was["perSecDegress"])
                self.assertEqual(now["distToPoint"], was["distToPoint"])
        self.assertEqual(after["minPoints"], before["minPoints"])
        # Everything else is the shipped file itself.
        self.assertTrue(os.path.islink(os.path.join(copy, "scenes.json")))
        self.assertEqual(os.path.realpath(os.path.join(copy, "art", "coin.png")),
                         os.path.realpath(os.path.join(ASSETS, "art", "coin.png")))

        # A plain value, on objects named with a wildcard; a whole-number field stays whole.
        delay = vary.Variable("bot-connect-delay=0:1:3")
        delay.check(ASSETS)
        copy = delay.copy(ASSETS, 0.5, os.path.join(self.dir, "delay"))
        with open(os.path.join(copy, "scenes", "race.json")) as f:
            changed = json.load(f)
        self.assertEqual([component(changed, "bot%d" % i, "Bot")["connectDelay"]
                          for i in range(1, 5)], [0.5] * 4)
        # One obstacle, by its place in the lists.
        one = vary.Variable("scenes/race.json:generator.PathGenerator.pointDatas.5."
                            "obstacleDatas.1.perSecDegress=90:120:2")
        one.check(ASSETS)
        copy = one.copy(ASSETS, 120, os.path.join(self.dir, "one"))
        with open(os.path.join(copy, "scenes", "race.json")) as f:
            changed = component(json.load(f), "generator", "PathGenerator")["pointDatas"]
        for i, point in enumerate(before["pointDatas"]):
            for j, obstacle in enumerate(point["obstacleDatas"]):
                self.assertEqual(changed[i]["obstacleDatas"][j]["perSecDegress"],
                                 120 if (i, j) == (5, 1) else obstacle["perSecDegress"])
        points = vary.Variable("min-points=4:9:3")
        points.check(ASSETS)
        self.assertEqual(points.values(), [4.0, 6.0, 9.0], "whole values, 6.5 rounded")

    def test_a_vary_that_cannot_be_applied_is_refused_with_what_is_wrong(self):
        # (--vary, what the message says)
        for text, said in (
                ("obstacle-speed", "expected NAME=FROM:TO:STEPS"),
                ("luck=1:2:3", "not a name of the lab"),
                ("obstacle-speed=1:2", "is not FROM:TO:STEPS"),
                ("obstacle-speed=1:x:3", "is not FROM:TO:STEPS"),
                ("obstacle-speed=1:2:1", "STEPS must be from 2"),
                ("obstacle-speed=1:inf:3", "finite"),
                ("min-points=4.5:8:2", "whole numbers, 4.5 is not"),
                ("scenes/race.json:generator.PathGenerator.noSuchField=1:2:2",
                 "reaches no number"),
                ("scenes/race.json:nobody.Bot.connectDelay=1:2:2", "reaches no number"),
                ("../secrets.json:a.B.c=1:2:2", "a scene file under the assets"),
                ("scenes/missing.json:a.B.c=1:2:2", "cannot be read as JSON")):
            with self.assertRaises(vary.Refused) as refused:
                vary.Variable(text).check(ASSETS)
            self.assertIn(said, str(refused.exception), text)


if __name__ == "__main__":
    unittest.main()
