"""The balance lab (tools/balance/lab) on small sweeps: the same report.json on one
process, on three and on a local Dask cluster of two workers, for a plain sweep, a two-step
sweep of a game value and a tune on a toy range; figures and intervals that agree with the
runner's own traces of the same races; a changed copy of the assets that moves the figure
it should, significantly; a saved report as the baseline; races played again; and runs that
fail, stall or are stopped, which end with a message and leave no report looking current.

    /usr/bin/python3 -m unittest discover -s tests/balance

It needs the game built in Release (build/bin/starhop, or STARHOP_BIN) and Debian's
python3-matplotlib and python3-distributed (scripts/deps).
"""

import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import warnings

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LAB = os.path.join(ROOT, "tools", "balance", "lab")
STARHOP = os.environ.get("STARHOP_BIN", os.path.join(ROOT, "build", "bin", "starhop"))
ASSETS = os.path.join(ROOT, "assets")
SWEEP = ["--levels", "0,5", "--races", "20"]


def lab(*args, fails=False):
    if args and args[0] in ("replay", "tune"):
        args = [args[0], "--starhop", STARHOP] + list(args[1:])
    else:
        args = ["--starhop", STARHOP] + list(args)
    run = subprocess.run([sys.executable, LAB] + args, capture_output=True, text=True,
                         timeout=300)
    if fails:
        if run.returncode == 0:
            raise AssertionError("the lab did not fail:\n" + run.stdout + run.stderr)
        if "Traceback" in run.stderr:
            raise AssertionError("the lab failed with a traceback:\n" + run.stderr)
    elif run.returncode != 0:
        raise AssertionError("the lab failed:\n" + run.stderr)
    return run


def report_of(out, name="report.json"):
    """The report's bytes, its own folder's name left out (a sweep's data copies are in it)."""
    with open(os.path.join(out, name), "rb") as f:
        return f.read().replace(os.path.abspath(out).encode(), b"OUT")


def read(out, name="report.json"):
    with open(os.path.join(out, name)) as f:
        return json.load(f)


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


def folder_with_the_game():
    """A new folder for a test's reports; the test is skipped without the game's program."""
    if not os.access(STARHOP, os.X_OK):
        raise unittest.SkipTest("no game program at %s (build the release preset)" % STARHOP)
    return tempfile.mkdtemp(prefix="starhop-balance-")


_cluster = None


def cluster():
    """One local cluster for every test that races on it, started the first time."""
    global _cluster
    if _cluster is None:
        _cluster = LocalCluster().__enter__()
    return _cluster


def tearDownModule():
    if _cluster is not None:
        _cluster.__exit__(None, None, None)


def everywhere(test, name, *args):
    """Runs the lab with args on one process, on three and on the cluster, each into a folder
    of its own, checks that the three write the same file `name`, and returns the folder of
    the first."""
    outs = []
    for where, how in (("one", ["--jobs", "1"]), ("three", ["--jobs", "3"]),
                       ("cluster", ["--cluster", cluster().address])):
        out = os.path.join(test.dir, "%s-%s" % (test.id().rsplit(".", 1)[-1], where))
        lab(*args, *how, "--out", out)
        outs.append(out)
    for out in outs[1:]:
        test.assertEqual(report_of(out, name), report_of(outs[0], name), out)
    return outs[0]


class ASmallSweep(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = folder_with_the_game()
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
        lab(*SWEEP, "--cluster", cluster().address, "--out", on_cluster)
        self.assertEqual(report_of(on_cluster), report_of(self.one))
        with open(os.path.join(on_cluster, "report.html")) as f:
            page = f.read()
        for title in ("Win rate by level", "Places:", "Last chances used", "Race length",
                      "Coins per race", "Coins per minute", "Where racers die", "Economy",
                      "Races to play again"):
            self.assertIn(title, page)

    def test_every_rate_and_mean_carries_its_interval(self):
        for model, entry in self.report["figures"]["shipped"].items():
            for level, f in entry["levels"].items():
                where = "%s at %s" % (model, level)
                n = f["races"]
                for rate in ("win_rate", "finish_rate", "death_rate", "last_chance_rate"):
                    low, high = f[rate + "_interval"]
                    self.assertLessEqual(0, low, where)
                    self.assertLessEqual(low, f[rate], where)
                    self.assertLessEqual(f[rate], high, where)
                    self.assertLessEqual(high, 1, where)
                    if 0 < f[rate] < 1:
                        # Wilson's interval of k in n: wider than nothing, narrower than the
                        # whole range, and never past 0 or 1.
                        self.assertLess(high - low, 0.6, where)
                self.assertEqual(len(f["places_interval"]), 5)
                for mean in ("seconds_mean", "coins_per_race", "coins_per_minute"):
                    low, high = f[mean + "_interval"]
                    self.assertLessEqual(low, f[mean] + 1e-6, where + " " + mean)
                    self.assertGreaterEqual(high, f[mean] - 1e-6, where + " " + mean)
                self.assertEqual(n, 20)

    def test_deaths_are_counted_at_the_planets_of_the_path(self):
        for model, entry in self.report["figures"]["shipped"].items():
            for level, f in entry["levels"].items():
                deaths = f["deaths_by_planet"]
                races = [r for b in self.report["batches"]
                         if b["model"] == model and str(b["level"]) == level for r in b["races"]]
                self.assertAlmostEqual(sum(deaths["player"]) * len(races),
                                       sum(len(r["died_at"]) for r in races), places=4)
                self.assertAlmostEqual(sum(deaths["computer"]),
                                       f["bot_deaths_per_race"], places=4)
                self.assertEqual(deaths["player"][0], 0, "no obstacle circles the start")
                for planet in deaths["deadliest_for_player"]:
                    self.assertEqual(deaths["player"][planet], max(deaths["player"]))
                    break
                for i, place in enumerate(deaths["shape"]):
                    if i and place is not None and deaths["shape"][i - 1] is not None:
                        self.assertGreater(place[1], deaths["shape"][i - 1][1], "it climbs")

    def test_a_saved_report_stands_in_for_racing_the_baseline_again(self):
        raced = os.path.join(self.dir, "against-shipped")
        lab(*SWEEP, "--compare", ASSETS, "--out", raced)
        saved = os.path.join(self.dir, "against-saved")
        lab(*SWEEP, "--compare", self.one, "--out", saved)
        rows = read(saved)["comparison"]["rows"]
        self.assertEqual(rows, read(raced)["comparison"]["rows"])
        self.assertEqual(len(rows), 3 * 2 * 6, "players × levels × figures")
        for row in rows:
            self.assertEqual(row["difference"], 0, row)
            self.assertFalse(row["significant"], row)
        self.assertEqual(read(saved)["datasets"][1]["assets"],
                         os.path.join(self.one, "report.json"))
        for other in (["--races", "10"], ["--levels", "0"], ["--no-last-chance"]):
            refused = lab(*SWEEP, *other, "--compare", os.path.join(self.one, "report.json"),
                          "--out", os.path.join(self.dir, "refused"), fails=True)
            self.assertIn("was made with other settings", refused.stderr)
        # Files that are no reports of this lab, in a folder given as the baseline.
        for text, said in (("[" * 100000, "is not a report of the lab"),
                           ('{"sweep": {}}', "is not a report of the lab"),
                           ('{"sweep": {}, "datasets": [{}], "figures": {}, "batches": '
                            '[{"first_race": 1, "races": [{"place": 1}]}]}',
                            "batch 1: not as this lab writes it")):
            folder = tempfile.mkdtemp(dir=self.dir)
            with open(os.path.join(folder, "report.json"), "w") as f:
                f.write(text)
            self.assertIn(said, lab(*SWEEP, "--compare", folder, "--out",
                                    os.path.join(self.dir, "refused"), fails=True).stderr)
        self.assertIn("races 20 there, 10 here", lab(
            *SWEEP[:3], "10", "--compare", self.one, "--out", os.path.join(self.dir, "refused"),
            fails=True).stderr)

    def test_the_best_and_worst_races_play_again_as_the_report_has_them(self):
        entries = self.report["replay"]
        self.assertEqual(sorted({(e["model"], e["which"]) for e in entries}),
                         sorted((m, w) for m in self.report["sweep"]["models"]
                                for w in ("best", "worst")))
        for entry in entries:
            again = lab("replay", self.one, str(entry["race"]))
            self.assertIn("as in the report", again.stdout)
            self.assertIn(entry["summary"], again.stdout)
            shown = lab("replay", os.path.join(self.one, "report.json"), str(entry["race"]),
                        "--command").stdout.strip()
            self.assertEqual(shown, entry["headless"])
        # The listed command is a shell's line; its trace holds the race.
        entry = entries[-1]
        played = subprocess.run(entry["headless"], shell=True, capture_output=True, text=True,
                                timeout=120)
        self.assertEqual(played.returncode, 0, played.stderr)
        self.assertIn('"ev":"finish"', played.stdout)
        self.assertNotIn("--headless", entry["window"])
        # A report whose race went otherwise is told so, with a failing exit.
        doctored = json.loads(json.dumps(self.report))
        batch = doctored["batches"][0]
        batch["races"][0]["coins"] += 1
        path = os.path.join(self.dir, "doctored.json")
        with open(path, "w") as f:
            json.dump(doctored, f)
        run = subprocess.run([sys.executable, LAB, "replay", "--starhop", STARHOP, path,
                              str(batch["first_race"])], capture_output=True, text=True)
        self.assertEqual(run.returncode, 1)
        self.assertIn("it went otherwise than in the report", run.stdout)
        total = sum(len(b["races"]) for b in self.report["batches"])
        self.assertIn("races 1 to %d, not %d" % (total, total + 1),
                      lab("replay", self.one, str(total + 1), fails=True).stderr)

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
        faster = faster_copy(self.dir, 3)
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


class SweepsAndTuning(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = folder_with_the_game()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir, ignore_errors=True)

    def test_a_much_faster_orbit_is_a_significant_loss_for_the_human_tapper(self):
        faster = faster_copy(self.dir, 3)
        out = os.path.join(self.dir, "compared")
        run = lab("--levels", "0", "--races", "100", "--models", "human", "--assets", faster,
                  "--compare", ASSETS, "--out", out)
        rows = {r["figure"]: r for r in read(out)["comparison"]["rows"]}
        win = rows["win_rate"]
        self.assertTrue(win["significant"], win)
        self.assertLess(win["interval"][1], 0)
        self.assertIn("at level 0 the human player wins %.1f points less often, 95%% "
                      % -win["difference"], run.stdout)
        self.assertIn(win["sentence"], run.stdout)
        with open(os.path.join(out, "report.html")) as f:
            self.assertIn(win["sentence"], f.read())

    def test_a_two_step_sweep_races_each_value_with_the_same_seeds(self):
        out = everywhere(self, "report.json", "--levels", "0", "--races", "20", "--models",
                         "human", "--vary", "obstacle-speed*=1:3:2")
        report = read(out)
        self.assertEqual(report["vary"]["values"], [1.0, 3.0])
        same, faster = (report["figures"][name]["human"]["levels"]["0"]
                        for name in report["vary"]["datasets"])
        # At ×1 the copy is the shipped data, so its races are those of the shipped sweep.
        shipped = os.path.join(self.dir, "shipped")
        lab("--levels", "0", "--races", "20", "--models", "human", "--out", shipped)
        self.assertEqual(same, read(shipped)["figures"]["shipped"]["human"]["levels"]["0"])
        self.assertLess(faster["finish_rate"], same["finish_rate"])
        self.assertNotIn("comparison", report, "a sweep is drawn, not tested pairwise")
        with open(os.path.join(out, "report.html")) as f:
            page = f.read()
        self.assertIn("Win rate against obstacle-speed", page)
        # Its races play again from the copies kept beside the report.
        entry = report["replay"][0]
        self.assertIn("as in the report", lab("replay", out, str(entry["race"])).stdout)

    def test_a_tune_on_a_toy_range_finds_a_value_that_meets_its_target(self):
        args = ("tune", "--target", "win rate at level 0 = 50%", "--vary",
                "obstacle-speed*=0.2:6", "--races", "40")
        found = lab(*args, "--jobs", "1", "--out", os.path.join(self.dir, "tuned-one"))
        out = os.path.join(self.dir, "tuned-one")
        for where, how in (("three", ["--jobs", "3"]),
                           ("cluster", ["--cluster", cluster().address])):
            other = os.path.join(self.dir, "tuned-" + where)
            lab(*args, *how, "--out", other)
            self.assertEqual(report_of(other, "tune.json"), report_of(out, "tune.json"))
        tuned = read(out, "tune.json")
        self.assertTrue(tuned["met"], tuned)
        low, high = tuned["interval"]
        self.assertLessEqual(low, 0.5)
        self.assertGreaterEqual(high, 0.5)
        self.assertLess(0.2, tuned["value"])
        self.assertLess(tuned["value"], 6)
        self.assertGreaterEqual(len(tuned["evidence"]), 3, "both ends and a value between")
        self.assertEqual(tuned["races"], 40 * len(tuned["evidence"]))
        self.assertIn("meets \"win rate at level 0 = 50%\"", found.stdout)
        # A target beyond the range's reach.
        beyond = lab("tune", "--target", "win rate at level 0 = 100%", "--vary",
                     "obstacle-speed*=2:6", "--races", "40",
                     "--out", os.path.join(self.dir, "beyond"))
        self.assertIn("no value of obstacle-speed from 2 to 6 meets", beyond.stdout)
        self.assertFalse(read(os.path.join(self.dir, "beyond"), "tune.json")["met"])


class FailedAndStoppedRuns(unittest.TestCase):
    """A run that cannot finish ends with a message and a non-zero exit, and leaves the
    report of an earlier run in its folder marked as not current."""

    def setUp(self):
        self.dir = folder_with_the_game()
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)
        self.out = os.path.join(self.dir, "out")
        lab("--levels", "0", "--races", "2", "--models", "careful", "--out", self.out)

    def assert_left_marked(self):
        self.assertTrue(os.path.isfile(os.path.join(self.out, "NOT-CURRENT.txt")))
        with open(os.path.join(self.out, "report.html")) as f:
            self.assertIn("is from an earlier run", f.read())
        self.assertEqual([n for n in os.listdir(self.dir) if n.startswith("out")], ["out"],
                         "no partial folder left")

    def test_a_cluster_without_workers_ends_the_run_after_the_stated_time(self):
        port = free_port()
        scheduler = subprocess.Popen(
            [sys.executable, "-m", "distributed.cli.dask_scheduler", "--host", "127.0.0.1",
             "--port", str(port), "--no-dashboard"], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(scheduler.wait)
        self.addCleanup(scheduler.terminate)
        run = lab("--levels", "0", "--races", "2", "--models", "careful", "--cluster",
                  "tcp://127.0.0.1:%d" % port, "--give-up-after", "2", "--out", self.out,
                  fails=True)
        self.assertIn("has no workers: none joined in 2 s", run.stderr)
        self.assert_left_marked()

    def test_a_runner_that_fails_or_stops_making_progress_ends_the_run_with_a_message(self):
        # (the runner's script, the lab's options, what the lab says); the shared cluster's
        # workers are held up for a few seconds, not for good.
        address = cluster().address
        for script, options, said in (
                ("echo 'starhop: the disk is on fire' >&2\nexit 3", [],
                 "ended with 3: starhop: the disk is on fire"),
                ("exec sleep 60", ["--give-up-after", "1"], "no batch of races ended for 1 s in"),
                ("exec sleep 4", ["--give-up-after", "1", "--cluster", address],
                 "no batch of races ended for 1 s on the cluster at %s" % address)):
            with self.subTest(said):
                runner = os.path.join(tempfile.mkdtemp(dir=self.dir), "starhop")
                with open(runner, "w") as f:
                    f.write("#!/bin/sh\n%s\n" % script)
                os.chmod(runner, 0o755)
                run = subprocess.run([sys.executable, LAB, "--starhop", runner, "--levels", "0",
                                      "--races", "2", "--models", "careful", *options,
                                      "--out", self.out],
                                     capture_output=True, text=True, timeout=60)
                self.assertNotEqual(run.returncode, 0)
                self.assertIn(said, run.stderr)
                self.assertNotIn("Traceback", run.stderr)
                self.assert_left_marked()

    def test_ctrl_c_stops_the_run_cleanly(self):
        lab_run = subprocess.Popen(
            [sys.executable, LAB, "--starhop", STARHOP, "--levels", "0-40", "--races", "1000",
             "--models", "careful", "--jobs", "2", "--out", self.out],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True,
            # A shell that starts CI in the background hands its children Ctrl-C ignored, and
            # Python then keeps it so; a terminal's lab has it as every program does.
            preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
        try:
            # Once the sweep is under way (its new folder stands beside the old one), the
            # terminal's Ctrl-C reaches the lab and its runners alike.
            while len(os.listdir(self.dir)) < 2 and lab_run.poll() is None:  # out.partial-N
                time.sleep(0.05)
            time.sleep(0.5)
            os.killpg(lab_run.pid, signal.SIGINT)
            _, err = lab_run.communicate(timeout=60)
        finally:
            if lab_run.poll() is None:
                lab_run.kill()
                lab_run.wait()
        self.assertEqual(lab_run.returncode, 130, err)
        self.assertIn("balance: stopped by Ctrl-C; no report written", err)
        self.assertNotIn("Traceback", err)
        self.assert_left_marked()

    def test_the_default_jobs_are_the_cores_this_process_may_use_and_each_command_has_help(
            self):
        core = sorted(os.sched_getaffinity(0))[0]
        run = subprocess.run([sys.executable, LAB, "--help"], capture_output=True, text=True,
                             preexec_fn=lambda: os.sched_setaffinity(0, {core}))
        self.assertIn("this process may use, 1 here", " ".join(run.stdout.split()))
        for command, says in ((["tune"], "--target TARGET"), (["replay"], "--window")):
            run = subprocess.run([sys.executable, LAB] + command + ["--help"],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn(says, run.stdout)


def faster_copy(folder, factor):
    """A copy of the shipped assets in folder whose obstacles orbit `factor` times as fast,
    made here on its own rather than by the lab's sweep."""
    faster = os.path.join(folder, "faster-assets")
    shutil.copytree(ASSETS, faster)
    path = os.path.join(faster, "scenes", "race.json")
    with open(path) as f:
        scene = json.load(f)
    speed_up(scene, factor)
    with open(path, "w") as f:
        json.dump(scene, f)
    return faster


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
