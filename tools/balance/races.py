"""One batch of races: the headless runner plays them, and its trace says how each went.

A batch is a dict (it travels to the processes and to a cluster's workers as it is):
    starhop   the runner's program
    assets    the data set's folder, given to the runner as STARHOP_ASSETS_DIR
    model     the player, as the runner's --tapper takes it (careful, rhythm:1, human:0.25:0.06)
    level     "lesson", or the number of finished races that every race starts from
    races     how many races the process plays
    seed      the runner's --seed and --shuffle-seed
    continues whether the player continues from the last chance by a video

The summary of a race, read from the trace alone (docs/ENGINE.md, "The trace"), with the
events between one scene load and the next:
    outcome       "finish" when the player's racer reached the finish, else "death"
    place         the place of the "finish" event of "Player", else None
    seconds       race time: from the race's start ("connect", or in the lesson the
                  "tutorial" event of step 0, as the lesson starts at once) to the
                  player's finish or last death, leaving out the time at time scale 0
                  (windows, the lesson's hints), as the "timescale" events tell
    coins         what the "coins" balances grew by during the race
    bot_deaths    "death" events of the computer racers
    last_chances  deaths of the player that the race went on after (a continue)
    points        the points of the path (the "path" event)
    died_at       the planets (point indices) where the player died, in order
    bots_died_at  the planets where computer racers died
    path          the planets' places [x, y] (dropped from report.json, which keeps the
                  figures made of them)

A racer dies at the planet it stands on, or, on a hop, at the planet whose side of the hop
it had reached: the end with obstacles when only one has them, else the nearer end by the
distance flown, at the speed of the hops that ended before in the race (the planet ahead
when none has).
"""

import json
import os
import signal
import subprocess
import tempfile

PLAYER = "Player"

# Far more than any race lasts; a player that never gets anywhere ends the batch with an error.
FRAMES_PER_RACE_AT_MOST = 60 * 60 * 10

# The events a summary reads; the others are passed over without being parsed.
_READ = ("scene", "path", "connect", "tutorial", "timescale", "death", "finish", "coins", "hop",
         "arrive", "park")
_MARKS = tuple('"ev":"%s"' % ev for ev in _READ)


def runner_arguments(batch):
    """The runner's command line for a batch, its program left out."""
    if batch["level"] == "lesson":
        each_race = ["saveKey=0", "saveKey_winkatka=0"]
    else:
        each_race = ["saveKey=1", "saveKey_winkatka=%d" % batch["level"]]
    args = ["--headless", "--memory-store", "--set", "PrivacyAgree_SaveKey=1"]
    for value in each_race:
        args += ["--set-each-race", value]
    args += ["--seed", str(batch["seed"]), "--shuffle-seed", str(batch["seed"])]
    args += ["--autoplay", "--tapper", batch["model"]]
    if batch["continues"]:
        args.append("--continue-by-video")
    args += ["--races", str(batch["races"])]
    args += ["--frames", str(batch["races"] * FRAMES_PER_RACE_AT_MOST)]
    args += ["--trace", "-"]
    return args


class _Race:
    def __init__(self, balance, scale):
        self.balance_at_start = balance
        self.balance = balance
        self.scales = [(None, scale)]  # (from t, time scale); the first from before the race
        self.started_at = None
        self.ended_at = None  # the player's finish or latest death
        self.finished_place = None
        self.player_deaths = 0
        self.bot_deaths = 0
        self.points = 0
        self.path = []
        self.obstacles = []
        self.died_at = []
        self.bots_died_at = []
        self.hops = {}  # racer: (from, to, t) of the hop under way
        self.standing = {}  # racer: the planet it stands on
        self.speeds = []  # world units a second of the hops that ended

    def hop(self, racer, start, end, t):
        self.hops[racer] = (start, end, t)
        self.standing.pop(racer, None)

    def arrive(self, racer, point, t):
        under_way = self.hops.pop(racer, None)
        self.standing[racer] = point
        if under_way and t > under_way[2] and max(under_way[:2]) < len(self.path):
            self.speeds.append(self._distance(*under_way[:2]) / (t - under_way[2]))

    def _distance(self, a, b):
        (ax, ay), (bx, by) = self.path[a], self.path[b]
        return ((ax - bx) ** 2 + (ay - by) ** 2) ** 0.5

    def planet_of_death(self, racer, t):
        under_way = self.hops.pop(racer, None)
        if under_way is None:
            return self.standing.get(racer, 0)
        start, end, since = under_way
        if max(start, end) >= len(self.path):
            return end
        guarded = [p for p in (start, end) if self.obstacles[p] > 0]
        if len(guarded) == 1:
            return guarded[0]
        if not self.speeds:
            return end
        speeds = sorted(self.speeds)
        flown = speeds[len(speeds) // 2] * (t - since)
        return end if flown > self._distance(start, end) / 2 else start

    def race_time(self):
        if self.started_at is None or self.ended_at is None:
            return 0.0
        total = 0.0
        for i, (since, scale) in enumerate(self.scales):
            until = self.scales[i + 1][0] if i + 1 < len(self.scales) else self.ended_at
            since = self.started_at if since is None else max(since, self.started_at)
            until = min(until, self.ended_at)
            if until > since:
                total += scale * (until - since)
        return total

    def summary(self):
        finished = self.finished_place is not None
        return {
            "outcome": "finish" if finished else "death",
            "place": self.finished_place,
            "seconds": round(self.race_time(), 6),
            "coins": self.balance - self.balance_at_start,
            "bot_deaths": self.bot_deaths,
            "last_chances": self.player_deaths - (0 if finished else 1),
            "points": self.points,
            "died_at": self.died_at,
            "bots_died_at": self.bots_died_at,
            "path": self.path,
        }


def summarise(lines):
    """The summaries of the races of a trace (an iterable of its lines), in order. A race
    counts once the next scene load has ended it."""
    races = []
    race = None
    balance = 0
    scale = 1.0
    for line in lines:
        if not any(mark in line for mark in _MARKS):
            continue
        event = json.loads(line)
        ev = event["ev"]
        t = event["t"]
        if ev == "scene":
            if race is not None:
                races.append(race.summary())
            race = _Race(balance, scale)
        elif ev == "coins":
            balance = event["balance"]
            if race is not None:
                race.balance = balance
        elif ev == "timescale":
            scale = float(event["value"])
            if race is not None:
                race.scales.append((t, scale))
        elif race is None:
            continue
        elif ev == "path":
            race.points = len(event["points"])
            race.path = [[round(p["x"], 3), round(p["y"], 3)] for p in event["points"]]
            race.obstacles = [p["obstacles"] for p in event["points"]]
        elif ev == "hop":
            race.hop(event["racer"], event["from"], event["to"], t)
        elif ev == "arrive":
            race.arrive(event["racer"], event["point"], t)
        elif ev == "park":
            race.standing[event["racer"]] = event["point"]
        elif ev == "connect" or (ev == "tutorial" and event["step"] == 0):
            if race.started_at is None:
                race.started_at = t
        elif ev == "death":
            planet = race.planet_of_death(event["racer"], t)
            if event["racer"] == PLAYER:
                race.player_deaths += 1
                race.ended_at = t
                race.died_at.append(planet)
            else:
                race.bot_deaths += 1
                race.bots_died_at.append(planet)
        elif ev == "finish" and event["racer"] == PLAYER:
            race.finished_place = event["place"]
            race.ended_at = t
    return races


class BatchFailed(RuntimeError):
    pass


def in_worker():
    """Sets up a local worker process: a process group of its own, which its runners join,
    so that the lab can end the worker with its runner at once; and Ctrl-C is the lab's to
    handle."""
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    os.setpgrp()


def play(batch):
    """Plays a batch and returns the summaries of its races."""
    env = dict(os.environ, STARHOP_ASSETS_DIR=batch["assets"])
    args = [batch["starhop"]] + runner_arguments(batch)
    # The developer log goes to stderr, more of it than a pipe holds while the trace is read.
    with tempfile.TemporaryFile(mode="w+") as log, \
            subprocess.Popen(args, stdout=subprocess.PIPE, stderr=log, env=env, text=True,
                             bufsize=1 << 16) as runner:
        races = summarise(runner.stdout)
        code = runner.wait()
        log.seek(0)
        errors = "\n".join(line for line in log.read().splitlines()
                           if not line.startswith("[info]"))
    if code != 0:
        raise BatchFailed("%s ended with %d: %s" % (" ".join(args), code, errors.strip()))
    if len(races) != batch["races"]:
        raise BatchFailed("%s played %d of %d races in its frames" %
                          (" ".join(args), len(races), batch["races"]))
    return races
