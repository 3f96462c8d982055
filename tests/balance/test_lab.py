"""The balance lab (tools/balance/lab) on a small sweep: the same report.json on one
process, on four and on a local Dask cluster of two workers; figures that agree with the
runner's own traces of the same races; and a changed copy of the assets that moves the
figure it should.

    /usr/bin/python3 -m unittest discover -s tests/balance

It needs the game built in Release (build/bin/starhop, or STARHOP_BIN) and Debian's
python3-matplotlib and python3-distributed (scripts/deps).
"""

import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest
import warnings

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAB = os.path.join(ROOT, "tools", "balance", "lab")
STARHOP = os.environ.get("STARHOP_BIN", os.path.join(ROOT, "build", "bin", "starhop"))
ASSETS = os.path.join(ROOT, "assets")
SWEEP = ["--levels", "0,5", "--races", "20"]


def lab(*args):
    run = subprocess.run([sys.executable, LAB, "--starhop", STARHOP] + list(args),
                         capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        raise AssertionError("the lab failed:\n" + run.stderr)
    return run


def report_of(out):
    with open(os.path.join(out, "report.json"), "rb") as f:
        return f.read()


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class LocalCluster:
    """A Dask scheduler and two single-threaded workers, as the lab's users start them."""

    def __init__(self):
        self.address = "tcp://127.0.0.1:%d" % free_port()
        self.processes = []
        self.log = tempfile.TemporaryFile()

    def __enter__(self):
        port = self.address.rsplit(":", 1)[1]
        self._start(["scheduler", "--host", "127.0.0.1", "--port", port, "--no-dashboard"])
        self._start(["worker", self.address, "--nworkers", "2", "--nthreads", "1",
                     "--no-dashboard"])
        import distributed
        # The cluster's own event loop library warns of its deprecated calls.
        warnings.filterwarnings("ignore", category=DeprecationWarning)
        try:
            with distributed.Client(self.address, timeout=60) as client:
                client.wait_for_workers(2, timeout=60)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self, args):
        self.processes.append(subprocess.Popen(
            [sys.executable, "-m", "distributed.cli.dask_" + args[0]] + args[1:],
            stdout=self.log, stderr=self.log))

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.log.close()


class ASmallSweep(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(STARHOP, os.X_OK):
            raise unittest.SkipTest("no game program at %s (build the release preset)" % STARHOP)
        cls.dir = tempfile.mkdtemp(prefix="starhop-balance-")
        cls.one = os.path.join(cls.dir, "one")
        lab(*SWEEP, "--jobs", "1", "--out", cls.one)
        with open(os.path.join(cls.one, "report.json")) as f:
            cls.report = json.load(f)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_gives_the_same_report_on_one_process_on_three_and_on_a_cluster(self):
        three = os.path.join(self.dir, "three")
        lab(*SWEEP, "--jobs", "3", "--out", three)
        self.assertEqual(report_of(three), report_of(self.one))
        on_cluster = os.path.join(self.dir, "cluster")
        with LocalCluster() as cluster:
            lab(*SWEEP, "--cluster", cluster.address, "--out", on_cluster)
        self.assertEqual(report_of(on_cluster), report_of(self.one))
        with open(os.path.join(on_cluster, "report.html")) as f:
            page = f.read()
        for title in ("Win rate by level", "Places:", "Last chances used", "Race length",
                      "Coins per race", "Coins per minute", "Where racers die", "Economy"):
            self.assertIn(title, page)

    def test_figures_agree_with_the_runners_traces_of_the_same_races(self):
        report = self.report
        self.assertEqual([b["level"] for b in report["batches"]], [0, 5] * 3)
        for played in report["batches"]:
            traced = races_in_trace(played["runner"])
            where = "%s at %s" % (played["model"], played["level"])
            self.assertEqual(len(played["races"]), len(traced), where)
            for summary, seen in zip(played["races"], traced):
                for key in ("place", "coins", "last_chances", "bot_deaths"):
                    self.assertEqual(summary[key], seen[key], "%s: %s" % (where, key))
                self.assertEqual(summary["outcome"], "finish" if seen["place"] else "death")
                self.assertAlmostEqual(summary["seconds"], seen["seconds"], places=5, msg=where)
            figures = report["figures"]["shipped"][played["model"]]["levels"][
                str(played["level"])]
            n = len(traced)
            self.assertEqual(figures["races"], n)
            self.assertAlmostEqual(figures["win_rate"],
                                   sum(r["place"] == 1 for r in traced) / n, places=6)
            self.assertEqual(figures["places"],
                             [round(sum(r["place"] == p for r in traced) / n, 6)
                              for p in range(1, 6)])
            self.assertAlmostEqual(figures["coins_per_race"],
                                   sum(r["coins"] for r in traced) / n, places=6)
            self.assertAlmostEqual(figures["seconds_mean"],
                                   sum(r["seconds"] for r in traced) / n, places=4)
            self.assertAlmostEqual(figures["last_chances_per_race"],
                                   sum(r["last_chances"] for r in traced) / n, places=6)
        careful = report["figures"]["shipped"]["careful"]["levels"]["0"]
        self.assertGreater(careful["win_rate"], 0.5, "the careful player wins most races")

    def test_a_faster_orbit_lowers_the_human_tappers_win_rate(self):
        # A gap that the human sees closes sooner, while its reaction stays as long. (A blind
        # tapper barely notices: the obstacles stand in its way as long whatever their
        # speed, and faster ones kill more computer racers, which wins it places.)
        faster = os.path.join(self.dir, "faster-assets")
        shutil.copytree(ASSETS, faster)
        path = os.path.join(faster, "scenes", "race.json")
        with open(path) as f:
            scene = json.load(f)
        speed_up(scene, 3)
        with open(path, "w") as f:
            json.dump(scene, f)
        out = os.path.join(self.dir, "compared")
        lab(*SWEEP, "--models", "human", "--assets", faster, "--compare", ASSETS, "--out", out)
        with open(os.path.join(out, "report.json")) as f:
            report = json.load(f)
        self.assertEqual([d["assets"] for d in report["datasets"]], [faster, ASSETS])
        changed, shipped = (report["figures"][d["name"]]["human"]["levels"]
                            for d in report["datasets"])
        for level in ("0", "5"):
            self.assertLess(changed[level]["win_rate"], shipped[level]["win_rate"], level)
            self.assertLess(changed[level]["finish_rate"], shipped[level]["finish_rate"], level)
        with open(os.path.join(out, "report.html")) as f:
            self.assertIn(faster, f.read(), "the page names both data sets")


def speed_up(node, factor):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "perSecDegress":
                node[key] = value * factor
            else:
                speed_up(value, factor)
    elif isinstance(node, list):
        for item in node:
            speed_up(item, factor)


def races_in_trace(runner_args):
    """The races of the runner's trace for these arguments, read here on their own: the
    player's place, the coins gained, the player's deaths it went on after, and the race
    time on the scaled clock between the race's start and the player's finish or death."""
    run = subprocess.run([STARHOP] + runner_args, capture_output=True, text=True,
                         env=dict(os.environ, STARHOP_ASSETS_DIR=ASSETS), timeout=120)
    assert run.returncode == 0, run.stderr
    events = [json.loads(line) for line in run.stdout.splitlines()]
    scenes = [i for i, e in enumerate(events) if e["ev"] == "scene"]
    races = []
    scaled, scale, last_t, balance = 0.0, 1.0, 0.0, 0
    clock_at = {}  # event index: the scaled clock there
    for i, e in enumerate(events):
        scaled += scale * (e["t"] - last_t)
        last_t = e["t"]
        clock_at[i] = scaled
        if e["ev"] == "timescale":
            scale = e["value"]
    for begin, end in zip(scenes, scenes[1:]):
        race = events[begin:end]
        mine = [i for i in range(begin, end) if events[i].get("racer") == "Player"]
        finish = [events[i]["place"] for i in mine if events[i]["ev"] == "finish"]
        deaths = [i for i in mine if events[i]["ev"] == "death"]
        start = next(i for i in range(begin, end) if events[i]["ev"] == "connect")
        over = [i for i in mine if events[i]["ev"] in ("finish", "death")][-1]
        coins = [e["balance"] for e in race if e["ev"] == "coins"]
        gained = (coins[-1] - balance) if coins else 0
        balance = coins[-1] if coins else balance
        races.append({
            "place": finish[0] if finish else None,
            "coins": gained,
            "last_chances": len(deaths) - (0 if finish else 1),
            "bot_deaths": sum(e["ev"] == "death" and e["racer"] != "Player" for e in race),
            "seconds": clock_at[over] - clock_at[start],
        })
    return races


if __name__ == "__main__":
    unittest.main()
