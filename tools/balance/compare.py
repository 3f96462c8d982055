"""A comparison of two data sets raced with the same seeds: the difference of every figure by
level and player, its 95% interval, and whether it is significant once corrected for the
number of comparisons (Holm); a plain sentence for each significant one.

The baseline is a second data set raced beside the first, or a saved report of the same
sweep (its folder or its report.json), so that it is not raced again.
"""

import stats
from figures import bootstrap_seed

# figure: (kind, how the sentence says more, how it says less, unit, scale)
FIGURES = {
    "win_rate": ("rate", "wins {} more often", "wins {} less often", "points", 100),
    "finish_rate": ("rate", "finishes {} more often", "finishes {} less often", "points", 100),
    "last_chance_rate": ("rate", "needs a last chance {} more often",
                         "needs a last chance {} less often", "points", 100),
    "seconds_mean": ("mean", "races {} longer", "races {} shorter", "s", 1),
    "coins_per_race": ("mean", "earns {} more coins a race", "earns {} fewer coins a race",
                       "", 1),
    "coins_per_minute": ("ratio", "earns {} more coins a minute",
                         "earns {} fewer coins a minute", "", 1),
}

# What each figure counts of a race, for the rates.
_COUNTS = {
    "win_rate": lambda r: r["place"] == 1,
    "finish_rate": lambda r: r["place"] is not None,
    "last_chance_rate": lambda r: r["last_chances"] > 0,
}

SETTINGS = ("levels", "races", "models", "batch", "continues")


def refuse_other_settings(saved, sweep, game):
    """Ends the lab with what differs when a saved report was made with other settings: its
    races cannot stand beside these."""
    differ = []
    for key in SETTINGS:
        there, here = saved["sweep"].get(key), sweep.get(key)
        if there != here:
            differ.append("%s %s there, %s here" % (key, _shown(there), _shown(here)))
    if saved.get("game") != game:
        differ.append("the game (its program) %s there, %s here" % (
            (saved.get("game") or {}).get("program", "unknown"), game["program"]))
    if differ:
        raise SystemExit(
            "balance: the saved report %s was made with other settings: %s. Race the same "
            "sweep for a baseline, or pass its data set to --compare to race it again"
            % (saved["_path"], "; ".join(differ)))


def _shown(value):
    if isinstance(value, list):
        return ",".join(str(v) for v in value)
    return str(value)


def races_by_model_and_level(batches, dataset):
    """{model: {level: [race summaries]}} of one data set of a report's batches."""
    found = {}
    for batch in batches:
        if batch["dataset"] == dataset:
            found.setdefault(batch["model"], {}).setdefault(batch["level"], []).extend(
                batch["races"])
    return found


def player_name(model, models):
    kind = model.split(":")[0]
    unique = sum(1 for m in models if m.split(":")[0] == kind) == 1
    return "the %s player" % (kind if unique else model)


def level_name(level):
    return "in the lesson" if level == "lesson" else "at level %s" % level


def differences(first, second, models, levels):
    """The comparison rows of first against second ({model: {level: races}}), in the order
    of models, levels and figures."""
    rows = []
    for model in models:
        for level in levels:
            a, b = first[model][level], second[model][level]
            for figure, (kind, _, _, _, scale) in FIGURES.items():
                seed = bootstrap_seed(model, level, figure, "difference")
                if kind == "rate":
                    count = _COUNTS[figure]
                    ka, kb = sum(map(count, a)), sum(map(count, b))
                    d, interval, p = stats.rate_difference(ka, len(a), kb, len(b))
                    values = (ka / len(a), kb / len(b))
                elif kind == "mean":
                    key = "seconds" if figure == "seconds_mean" else "coins"
                    va, vb = [r[key] for r in a], [r[key] for r in b]
                    d, interval, p = stats.mean_difference(va, vb, seed)
                    values = (sum(va) / len(va), sum(vb) / len(vb))
                else:
                    pair_a = ([r["coins"] for r in a], [r["seconds"] for r in a])
                    pair_b = ([r["coins"] for r in b], [r["seconds"] for r in b])
                    d, interval, p = stats.ratio_difference(pair_a, pair_b, seed, 60)
                    values = tuple(60 * sum(c) / sum(s) if sum(s) > 0 else 0.0
                                   for c, s in (pair_a, pair_b))
                rows.append({
                    "model": model, "level": level, "figure": figure,
                    "first": _round(values[0] * scale), "second": _round(values[1] * scale),
                    "difference": _round(d * scale),
                    "interval": [_round(interval[0] * scale), _round(interval[1] * scale)],
                    "p": _round(p),
                })
    for row, adjusted in zip(rows, stats.holm([r["p"] for r in rows])):
        row["p_corrected"] = _round(adjusted)
        row["significant"] = adjusted < stats.SIGNIFICANCE
        row["sentence"] = sentence(row, models) if row["significant"] else None
    return rows


def sentence(row, models):
    """"at level 5 the human player wins 8.0 points less often, 95% 4.1 to 11.9"."""
    _, more, less, unit, _ = FIGURES[row["figure"]]
    d = row["difference"]
    # Told as the size of the change, so the interval turns round with a fall.
    low, high = (-row["interval"][1], -row["interval"][0]) if d < 0 else row["interval"]
    amount = "%.1f%s" % (abs(d), " " + unit if unit else "")
    return "%s %s %s, 95%% %.1f to %.1f" % (
        level_name(row["level"]), player_name(row["model"], models),
        (more if d > 0 else less).format(amount), low, high)


def _round(x):
    return round(float(x), 6)
