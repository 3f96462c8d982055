"""The report's plots, drawn with matplotlib and kept as SVG text for the page.

Each takes the figures of report.json: {dataset: {model: {"levels": {level: figures},
"economy": ...}}}. The first data set is drawn in full lines, a second (a comparison)
dashed, on the same axes.
"""

import io

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the back end is chosen first)

from figures import PLACES, level_sort_key  # noqa: E402

matplotlib.rcParams["svg.hashsalt"] = "starhop-balance"
matplotlib.rcParams["svg.fonttype"] = "none"

_STYLES = ["-", "--", ":", "-."]
_COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b"]


def _svg(figure):
    out = io.StringIO()
    figure.savefig(out, format="svg", bbox_inches="tight", metadata={"Date": None})
    plt.close(figure)
    text = out.getvalue()
    return text[text.index("<svg"):]


def _levels(figures):
    return sorted(figures, key=level_sort_key)


def _x(levels):
    return [level_sort_key(level) for level in levels]


def _level_axis(axes, levels):
    ticks = _x(levels)
    if len(ticks) > 12:
        # The lesson and every fifth level keep the labels apart.
        ticks = [t for t in ticks if t == -1 or t % 5 == 0]
    axes.set_xticks(ticks, ["lesson" if t == -1 else str(t) for t in ticks])
    axes.set_xlabel("finished races (experience level)")
    axes.grid(True, alpha=0.3)


def _lines(sets, key, ylabel, title, band=None, percent=False):
    figure, axes = plt.subplots(figsize=(8, 4.2))
    for d, (dataset, models) in enumerate(sets.items()):
        for m, (model, entry) in enumerate(models.items()):
            levels = _levels(entry["levels"])
            ys = [entry["levels"][level][key] * (100 if percent else 1) for level in levels]
            label = model if len(sets) == 1 else "%s, %s" % (model, dataset)
            colour = _COLOURS[m % len(_COLOURS)]
            axes.plot(_x(levels), ys, _STYLES[d % len(_STYLES)], marker="o", markersize=3,
                      color=colour, label=label)
            if band:
                spread = [entry["levels"][level][band] for level in levels]
                axes.fill_between(_x(levels), [y - s for y, s in zip(ys, spread)],
                                  [y + s for y, s in zip(ys, spread)], color=colour, alpha=0.1)
            if levels:
                _level_axis(axes, levels)
    axes.set_ylabel(ylabel)
    axes.set_title(title)
    if percent:
        axes.set_ylim(0, 100)
    axes.legend(fontsize=8)
    return _svg(figure)


def win_rate(sets):
    return _lines(sets, "win_rate", "races won (%)", "Win rate by level", percent=True)


def race_length(sets):
    return _lines(sets, "seconds_mean", "seconds of race (mean, band: spread)",
                  "Race length by level", band="seconds_spread")


def coins_per_minute(sets):
    return _lines(sets, "coins_per_minute", "coins per minute of race", "Coins per minute")


def places(sets):
    """Stacked bars of the places (and deaths) by level, one panel per player and data set."""
    panels = [(dataset, model, entry) for dataset, models in sets.items()
              for model, entry in models.items()]
    figure, grid = plt.subplots(len(panels), 1, figsize=(8, 2.6 * len(panels)), squeeze=False)
    names = ["1st", "2nd", "3rd", "4th", "5th"][:PLACES] + ["died"]
    colours = ["#2ca02c", "#98df8a", "#ffbb78", "#ff7f0e", "#c49c94", "#7f7f7f"]
    for axes, (dataset, model, entry) in zip(grid[:, 0], panels):
        levels = _levels(entry["levels"])
        xs = _x(levels)
        bottom = [0.0] * len(levels)
        for p, name in enumerate(names):
            if p < PLACES:
                share = [entry["levels"][level]["places"][p] * 100 for level in levels]
            else:
                share = [entry["levels"][level]["death_rate"] * 100 for level in levels]
            axes.bar(xs, share, bottom=bottom, color=colours[p], label=name, width=0.8)
            bottom = [b + s for b, s in zip(bottom, share)]
        axes.set_ylim(0, 100)
        axes.set_ylabel("races (%)")
        axes.set_title("Places: %s" % (model if len(sets) == 1 else "%s, %s" % (model, dataset)),
                       fontsize=10)
        if levels:
            _level_axis(axes, levels)
        axes.legend(fontsize=7, loc="center left", bbox_to_anchor=(1.0, 0.5))
    figure.tight_layout()
    return _svg(figure)


def economy(sets, prices):
    """Coins a new player has earned after each race, against the shop's prices."""
    figure, axes = plt.subplots(figsize=(8, 4.6))
    longest = 1
    for d, (dataset, models) in enumerate(sets.items()):
        for m, (model, entry) in enumerate(models.items()):
            coins = entry["economy"]["coins_after"]
            longest = max(longest, len(coins))
            label = model if len(sets) == 1 else "%s, %s" % (model, dataset)
            axes.plot(range(1, len(coins) + 1), coins, _STYLES[d % len(_STYLES)],
                      color=_COLOURS[m % len(_COLOURS)], label=label)
    for skin, price in prices.items():
        axes.axhline(price, color="#999999", linewidth=0.6)
        axes.text(longest, price, " %s %d" % (skin, price), fontsize=7, va="center")
    axes.set_xlabel("races played from the lesson on")
    axes.set_ylabel("coins earned (expected)")
    axes.set_title("Economy: coins earned against the shop's prices")
    axes.grid(True, alpha=0.3)
    axes.legend(fontsize=8, loc="upper left")
    return _svg(figure)
