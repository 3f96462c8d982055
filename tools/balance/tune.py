"""`lab tune`: the value of one game value that meets a target, such as "win rate at level 5
= 40%", within the 95% interval of the figure measured there.

The races at every value tried have the same seeds, so the figure moves with the value
alone, and Brent's method (scipy's brentq) narrows the range in which it crosses the target,
on the figure's side of it at each end. It stops at the first value whose interval holds the
target. When the figure lies on the same side of the target at both ends of the range, no
value in it meets the target, and the lab says so.
"""

import json
import os
import re

import scipy.optimize

import figures
import vary

# The figures a target names: (key in the figures, whether it is a rate given in %)
FIGURES = {
    "win rate": ("win_rate", True),
    "finish rate": ("finish_rate", True),
    "death rate": ("death_rate", True),
    "last chance rate": ("last_chance_rate", True),
    "race seconds": ("seconds_mean", False),
    "coins per race": ("coins_per_race", False),
    "coins per minute": ("coins_per_minute", False),
}

TRIES_AT_MOST = 16

_TARGET = re.compile(r"^\s*(?P<figure>[a-z ]+?)\s+(?:in the lesson|at level\s+(?P<level>\d+))"
                     r"(?:\s+for\s+(?P<model>\S+))?\s*=\s*(?P<value>[0-9.]+)\s*(?P<percent>%?)"
                     r"\s*$")


class Target:
    def __init__(self, text, figure, level, model, value):
        self.text, self.figure, self.level, self.model, self.value = (
            text, figure, level, model, value)


def parse_target(text):
    import argparse
    found = _TARGET.match(text)
    if not found or found["figure"] not in FIGURES:
        raise argparse.ArgumentTypeError(
            "%r is not a target like \"win rate at level 5 = 40%%\": a figure (%s), \"in "
            "the lesson\" or \"at level N\", optionally \"for MODEL\", then = and a value"
            % (text, ", ".join(FIGURES)))
    key, is_rate = FIGURES[found["figure"]]
    try:
        value = float(found["value"])
    except ValueError:
        raise argparse.ArgumentTypeError("%r: %r is not a number" % (text, found["value"]))
    if is_rate:
        if not found["percent"] or not 0 <= value <= 100:
            raise argparse.ArgumentTypeError("%r: a rate is a percentage from 0%% to 100%%"
                                             % text)
        value /= 100
    elif found["percent"]:
        raise argparse.ArgumentTypeError("%r: %s is no rate; give it without %%"
                                         % (text, found["figure"]))
    level = "lesson" if found["level"] is None else int(found["level"])
    return Target(text, key, level, found["model"], value)


class _Met(Exception):
    pass


def search(args, out, race):
    """Searches args.vary's range for args.target on the data set args.assets; writes
    tune.json into out.new and returns what it found, as a sentence."""
    variable, target, given = args.vary, args.target, args.assets
    try:
        variable.check(given)
    except vary.Refused as refused:
        raise SystemExit("balance: %s" % refused)
    is_rate = FIGURES_BY_KEY[target.figure]
    tried = {}

    def measure(value):
        if variable.whole and not variable.factor:
            value = float(round(value))
        if value in tried:
            return tried[value]
        label = variable.label(value)
        folder = variable.copy(given, value, os.path.join(out.new, "data",
                                                         variable.folder_name(value)))
        datasets = [{"name": label, "given": label, "path": folder,
                     "recorded": out.final_path(folder)}]
        batches, results, _ = race(datasets)
        played = [r for batch_races in results for r in batch_races]
        found = figures.level_figures(played, {}, target.model, target.level)
        entry = {"value": value, "figure": found[target.figure],
                 "interval": found[target.figure + "_interval"], "races": len(played)}
        tried[value] = entry
        return entry

    def meets(entry):
        low, high = entry["interval"] or (entry["figure"],) * 2
        return low <= target.value <= high

    def gap(value):
        entry = measure(value)
        if meets(entry):
            raise _Met(entry)
        return entry["figure"] - target.value

    met = None
    try:
        ends = gap(variable.low), gap(variable.high)
        if (ends[0] > 0) == (ends[1] > 0):
            met = None
        else:
            scipy.optimize.brentq(gap, variable.low, variable.high, maxiter=TRIES_AT_MOST,
                                  xtol=_resolution(variable), full_output=True, disp=False)
    except _Met as found:
        met = found.args[0]
    evidence = [tried[v] for v in tried]
    nearest = min(evidence, key=lambda e: abs(e["figure"] - target.value))
    result = {
        "target": target.text, "level": target.level, "model": target.model,
        "vary": {"name": variable.name, "path": variable.path, "multiplies": variable.factor,
                 "from": variable.low, "to": variable.high},
        "met": met is not None,
        "value": (met or nearest)["value"],
        "figure": (met or nearest)["figure"],
        "interval": (met or nearest)["interval"],
        "races": sum(e["races"] for e in evidence),
        "races_per_value": args.races,
        "evidence": evidence,
    }
    with open(os.path.join(out.new, "tune.json"), "w", encoding="utf-8") as f:
        json.dump(result, f, indent=1)
        f.write("\n")
    return tell(result, is_rate, variable)


FIGURES_BY_KEY = {key: is_rate for key, is_rate in FIGURES.values()}


def _resolution(variable):
    if variable.whole and not variable.factor:
        return 0.5
    return max(abs(variable.high - variable.low) / 200, 1e-9)


def _shown(x, is_rate):
    return ("%.1f%%" % (100 * x)) if is_rate else ("%.2f" % x)


def tell(result, is_rate, variable):
    figure = "%s (95%% %s to %s)" % (_shown(result["figure"], is_rate),
                                     _shown(result["interval"][0], is_rate),
                                     _shown(result["interval"][1], is_rate))
    name = variable.label(result["value"])
    if result["met"]:
        return "%s meets \"%s\": %s, after %d races at %d values" % (
            name, result["target"], figure, result["races"], len(result["evidence"]))
    return ("no value of %s from %s to %s meets \"%s\" within its interval; the nearest, %s, "
            "gives %s, after %d races at %d values" % (
                variable.name, vary.number_text(variable.low), vary.number_text(variable.high),
                result["target"], name, figure, result["races"], len(result["evidence"])))

