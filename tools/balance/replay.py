"""One race of a report again: the command that plays it, and `lab replay REPORT RACE`.

The races of a report are numbered from 1 in the order of its batches. A batch is one runner
process with one seed, so a race is played again by its batch's command up to it: the
earlier races of the batch take a few milliseconds each headlessly, and in the window they
play first, at most a batch less one (`--batch 1` gives every race a process of its own).
"""

import os
import shlex
import subprocess
import sys

import races


def find(report, number):
    """The batch of race `number` and the race's place in it."""
    for batch in report["batches"]:
        first = batch["first_race"]
        if first <= number < first + len(batch["races"]):
            return batch, number - first
    total = sum(len(b["races"]) for b in report["batches"])
    raise SystemExit("balance: the report has races 1 to %d, not %d" % (total, number))


def _assets(report, batch):
    for dataset in report["datasets"]:
        if dataset["name"] == batch["dataset"]:
            return dataset["path"]
    raise SystemExit("balance: the report names no data set %r" % batch["dataset"])


def arguments(batch, index, window=False):
    """The runner's arguments that play the batch up to its race `index` (from 0)."""
    args = list(batch["runner"])
    at = args.index("--races")
    args[at + 1] = str(index + 1)
    at = args.index("--frames")
    args[at + 1] = str((index + 1) * races.FRAMES_PER_RACE_AT_MOST)
    if window:
        # In the window the same options play it, as a player would see it.
        at = args.index("--trace")
        del args[at:at + 2]
        del args[args.index("--frames"):args.index("--frames") + 2]
        args.remove("--headless")
    return args


def command(report, batch, index, starhop, window=False):
    """The one line that plays the race, for a shell."""
    return "STARHOP_ASSETS_DIR=%s %s" % (
        shlex.quote(_assets(report, batch)),
        shlex.join([starhop] + arguments(batch, index, window)))


def replay(report, number, starhop, window=False, trace=None, out=sys.stdout):
    """Plays race `number` of the report again and says whether it went as the report has
    it; 0 when it did."""
    batch, index = find(report, number)
    env = dict(os.environ, STARHOP_ASSETS_DIR=_assets(report, batch))
    args = [starhop] + arguments(batch, index, window)
    where = "race %d (%s, %s at level %s, batch %d, its race %d)" % (
        number, batch["dataset"], batch["model"], batch["level"], batch["batch"], index + 1)
    if window:
        if index:
            print("%s: the batch's %d races before it play first" % (where, index), file=out)
        return subprocess.run(args, env=env).returncode
    run = subprocess.run(args, env=env, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit("balance: the runner ended with %d: %s" % (run.returncode,
                                                                    run.stderr.strip()))
    lines = run.stdout.splitlines(keepends=True)
    played = races.summarise(lines)
    if len(played) <= index:
        raise SystemExit("balance: the runner played %d races of %d" % (len(played), index + 1))
    again = {k: v for k, v in played[index].items() if k != "path"}
    recorded = batch["races"][index]
    if trace:
        with open(trace, "w", encoding="utf-8") as f:
            f.writelines(_race_lines(lines, index))
    print("%s: %s" % (where, describe(again)), file=out)
    if again != recorded:
        print("it went otherwise than in the report, which has: %s" % describe(recorded),
              file=out)
        return 1
    print("as in the report", file=out)
    return 0


def _race_lines(lines, index):
    """The trace lines of race `index`: from its scene load to the next."""
    seen = -1
    for line in lines:
        if '"ev":"scene"' in line:
            seen += 1
        if seen == index:
            yield line


def describe(race):
    if race["place"] is not None:
        ending = "finished %s" % ordinal(race["place"])
    else:
        ending = "died at planet %d" % race["died_at"][-1] if race["died_at"] else "died"
    return "%s in %.2f s, %d coins, %d last chance%s, %d computer racers died" % (
        ending, race["seconds"], race["coins"], race["last_chances"],
        "" if race["last_chances"] == 1 else "s", race["bot_deaths"])


def ordinal(n):
    return "%d%s" % (n, {1: "st", 2: "nd", 3: "rd"}.get(n if n < 20 else n % 10, "th"))


def best_and_worst(report_batches, dataset, model):
    """The race numbers of the best race (the best place, the fewest last chances, the
    quickest) and the worst (a death, with the most last chances, the soonest; without one
    the last place, the slowest) of a player on a data set."""
    ranked = []
    for batch in report_batches:
        if batch["dataset"] != dataset or batch["model"] != model:
            continue
        for i, race in enumerate(batch["races"]):
            if race["place"] is not None:
                goodness = (1, -race["place"], -race["last_chances"], -race["seconds"])
            else:
                goodness = (0, 0, -race["last_chances"], race["seconds"])
            ranked.append((goodness, batch["first_race"] + i))
    if not ranked:
        return None, None
    return max(ranked)[1], min(ranked)[1]
