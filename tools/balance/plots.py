"""The report's plots, drawn with matplotlib and kept as SVG text for the page.

Each takes the figures of report.json: {dataset: {model: {"levels": {level: figures},
"economy": ...}}}. A figure is drawn in small multiples, one panel for each player, with its
95% interval as error bars; the data sets of a comparison stand side by side at each level.
Legends stand outside the panels, under the figure, where no line runs.
"""

import io

import matplotlib
from matplotlib.lines import Line2D

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the back end is chosen first)

from figures import PLACES, level_sort_key  # noqa: E402

matplotlib.rcParams["svg.hashsalt"] = "starhop-balance"
matplotlib.rcParams["svg.fonttype"] = "none"

_MARKERS = ["o", "s", "^", "D", "v", "P"]
_COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#17becf",
            "#7f7f7f"]
PANEL = (4.2, 3.0)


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
        # The lesson and every fifth level keep the labels apart (the lesson stands in
        # for 0, next to it).
        ticks = [t for t in ticks if t == -1 or (t % 5 == 0 and (t or -1 not in ticks))]
    axes.set_xticks(ticks, ["lesson" if t == -1 else str(t) for t in ticks])
    # Room for the side-by-side points of a level at either end, however few the levels.
    axes.set_xlim(min(_x(levels)) - 0.8, max(_x(levels)) + 0.8)
    axes.set_xlabel("finished races (experience level)")
    axes.grid(True, alpha=0.3)


def _panels(count, width=PANEL[0], height=PANEL[1]):
    figure, grid = plt.subplots(1, count, figsize=(width * count, height), squeeze=False,
                                sharey=True)
    return figure, grid[0]


def _legend_below(figure, axes_list, alone_too=False):
    handles, labels = [], []
    for axes in axes_list:
        for handle, label in zip(*axes.get_legend_handles_labels()):
            if label not in labels:
                handles.append(handle)
                labels.append(label)
    if len(labels) > 1 or (alone_too and labels):
        figure.legend(handles, labels, loc="upper center", bbox_to_anchor=(0.5, 0.0),
                      ncol=min(len(labels), 4), fontsize=8, frameon=False)


def _points(found, key, scale, index=None):
    """The values of a figure in a list of levels' figures, and their intervals as error
    bars: (ys, [below, above])."""
    ys, below, above = [], [], []
    for f in found:
        value, interval = f[key], f.get(key + "_interval")
        if index is not None:
            value, interval = value[index], (interval or [None] * (index + 1))[index]
        low, high = interval or (value, value)
        ys.append(value * scale)
        below.append((value - low) * scale)
        above.append((high - value) * scale)
    return ys, [below, above]


def _finish(figure, panels, ylabel, title):
    """The shared end of a figure of small multiples: its label, title and key."""
    panels[0].set_ylabel(ylabel)
    figure.suptitle(title)
    _legend_below(figure, panels, alone_too=True)
    figure.tight_layout(rect=(0, 0, 1, 0.95))
    return _svg(figure)


def _models(sets):
    models = []
    for entry in sets.values():
        models += [m for m in entry if m not in models]
    return models


def by_level(sets, key, ylabel, title, percent=False):
    """A figure against the level, one panel for each player, each data set's points with
    their interval, set a little apart so that no two bars cover each other."""
    models = _models(sets)
    figure, panels = _panels(len(models))
    scale = 100 if percent else 1
    count = len(sets)
    for axes, model in zip(panels, models):
        for d, (dataset, by_model) in enumerate(sets.items()):
            if model not in by_model:
                continue
            levels = _levels(by_model[model]["levels"])
            shift = (d - (count - 1) / 2) * (0.6 / max(count, 1)) if count > 1 else 0
            xs = [x + shift for x in _x(levels)]
            ys, bars = _points([by_model[model]["levels"][level] for level in levels], key,
                               scale)
            axes.errorbar(xs, ys, yerr=bars, fmt=_MARKERS[d % len(_MARKERS)] + "-",
                          markersize=3, linewidth=0.8, elinewidth=0.8, capsize=2,
                          color=_COLOURS[d % len(_COLOURS)], label=dataset)
            _level_axis(axes, levels)
        axes.set_title(model, fontsize=10)
        if percent:
            axes.set_ylim(0, 100)
    return _finish(figure, panels, ylabel, title)


def win_rate(sets):
    return by_level(sets, "win_rate", "races won (%)", "Win rate by level (95% intervals)",
                    percent=True)


def last_chances(sets):
    return by_level(sets, "last_chance_rate", "races with a last chance (%)",
                    "Last chances used by level (95% intervals)", percent=True)


def race_length(sets):
    return by_level(sets, "seconds_mean", "seconds of race (mean)",
                    "Race length by level (95% intervals)")


def coins_per_race(sets):
    return by_level(sets, "coins_per_race", "coins per race (mean)",
                    "Coins per race by level (95% intervals)")


def coins_per_minute(sets):
    return by_level(sets, "coins_per_minute", "coins per minute of race",
                    "Coins per minute by level (95% intervals)")


def places(sets):
    """Stacked bars of the places (and deaths) by level, one panel per player and data set,
    the data sets of a comparison side by side."""
    models = _models(sets)
    datasets = list(sets)
    figure, grid = plt.subplots(len(models), len(datasets), figsize=(
        6 * len(datasets), 2.6 * len(models)), squeeze=False, sharey=True)
    names = ["1st", "2nd", "3rd", "4th", "5th"][:PLACES] + ["died"]
    colours = ["#2ca02c", "#98df8a", "#ffbb78", "#ff7f0e", "#c49c94", "#7f7f7f"]
    for row, model in enumerate(models):
        for column, dataset in enumerate(datasets):
            axes = grid[row, column]
            entry = sets[dataset].get(model)
            if entry is None:
                axes.set_visible(False)
                continue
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
            axes.set_title("Places: %s" % (model if len(datasets) == 1 else
                                            "%s, %s" % (model, dataset)), fontsize=10)
            if levels:
                _level_axis(axes, levels)
    _legend_below(figure, [grid[0, 0]])
    figure.tight_layout()
    return _svg(figure)


def place_shares(sets):
    """The share of each place and of deaths by level with its interval: one panel for each,
    a line for each player (and data set)."""
    names = ["1st", "2nd", "3rd", "4th", "5th"][:PLACES] + ["died"]
    figure, grid = plt.subplots(2, 3, figsize=(12.6, 6.0), squeeze=False, sharey=True)
    models = _models(sets)
    lines = [(d, dataset, model, entry) for d, (dataset, by_model) in enumerate(sets.items())
             for model, entry in by_model.items()]
    for p, (axes, name) in enumerate(zip(grid.flat, names)):
        for n, (d, dataset, model, entry) in enumerate(lines):
            levels = _levels(entry["levels"])
            shift = (n - (len(lines) - 1) / 2) * (0.6 / max(len(lines), 1))
            found = [entry["levels"][level] for level in levels]
            if p < PLACES:
                ys, bars = _points(found, "places", 100, index=p)
            else:
                ys, bars = _points(found, "death_rate", 100)
            axes.errorbar([x + shift for x in _x(levels)], ys, yerr=bars,
                          fmt=_MARKERS[d % len(_MARKERS)], markersize=2.5, elinewidth=0.7,
                          capsize=1.5, color=_COLOURS[models.index(model) % len(_COLOURS)],
                          label=model if len(sets) == 1 else "%s, %s" % (model, dataset))
            _level_axis(axes, levels)
        axes.set_title(name, fontsize=10)
        axes.set_ylim(0, 100)
    for axes in grid[:, 0]:
        axes.set_ylabel("races (%)")
    figure.suptitle("Places and deaths by level (95% intervals)")
    _legend_below(figure, [grid[0, 0]], alone_too=True)
    figure.tight_layout(rect=(0, 0, 1, 0.95))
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
            axes.plot(range(1, len(coins) + 1), coins, ["-", "--", ":", "-."][d % 4],
                      color=_COLOURS[m % len(_COLOURS)], label=label)
    for skin, price in prices.items():
        axes.axhline(price, color="#999999", linewidth=0.6)
        axes.text(longest, price, " %s %d" % (skin, price), fontsize=7, va="center")
    axes.set_xlabel("races played from the lesson on")
    axes.set_ylabel("coins earned (expected)")
    axes.set_title("Economy: coins earned against the shop's prices")
    axes.grid(True, alpha=0.3)
    _legend_below(figure, [axes])
    return _svg(figure)


def deaths_map(sets, dataset):
    """Where racers die: for each player, one small map of the path for each level, its
    planets at their mean place over the races, a red disc for the player's deaths and a
    blue ring for the computer racers' (area: deaths per 100 races)."""
    pictures = []
    for model, entry in sets[dataset].items():
        levels = _levels(entry["levels"])
        columns = min(len(levels), 8)
        rows = (len(levels) + columns - 1) // columns
        figure, grid = plt.subplots(rows, columns, figsize=(1.6 * columns, 3.4 * rows),
                                    squeeze=False)
        for axes in grid.flat[len(levels):]:
            axes.set_visible(False)
        for axes, level in zip(grid.flat, levels):
            deaths = entry["levels"][level]["deaths_by_planet"]
            shape = deaths.get("shape") or []
            places = [(i, p) for i, p in enumerate(shape) if p is not None]
            if places:
                axes.plot([p[0] for _, p in places], [p[1] for _, p in places], "-",
                          color="#cccccc", linewidth=1, zorder=1)
                axes.scatter([p[0] for _, p in places], [p[1] for _, p in places], s=6,
                             color="#555555", zorder=2)
                for who, colour, filled in (("player", "#d62728", True),
                                            ("computer", "#1f77b4", False)):
                    per_race = deaths[who]
                    xs = [p[0] for i, p in places if i < len(per_race) and per_race[i] > 0]
                    ys = [p[1] for i, p in places if i < len(per_race) and per_race[i] > 0]
                    sizes = [per_race[i] * 100 * 4 for i, _ in places
                             if i < len(per_race) and per_race[i] > 0]
                    axes.scatter(xs, ys, s=sizes, zorder=3,
                                 facecolors=colour if filled else "none", edgecolors=colour,
                                 alpha=0.6 if filled else 0.9, linewidths=1)
                for i in deaths["deadliest_for_player"][:1]:
                    if i < len(shape) and shape[i] is not None:
                        axes.annotate(str(i), shape[i], fontsize=7, xytext=(4, 0),
                                      textcoords="offset points")
            axes.set_title("lesson" if level == "lesson" else "level %s" % level, fontsize=8)
            axes.set_xticks([])
            axes.set_yticks([])
            axes.set_aspect("equal", adjustable="datalim")
        figure.suptitle("Where racers die: %s%s" % (
            model, "" if len(sets) == 1 else ", " + dataset), fontsize=10)
        keys = [Line2D([], [], marker="o", linestyle="", markersize=8, color="#d62728",
                       alpha=0.6, label="the player's deaths (area: per 100 races)"),
                Line2D([], [], marker="o", linestyle="", markersize=8, markerfacecolor="none",
                       color="#1f77b4", label="the computer racers' deaths"),
                Line2D([], [], marker="$4$", linestyle="", markersize=7, color="black",
                       label="the player's deadliest planet")]
        figure.legend(handles=keys, loc="upper center", bbox_to_anchor=(0.5, 0.0), ncol=3,
                      fontsize=8, frameon=False)
        figure.tight_layout(rect=(0, 0, 1, 0.97))
        pictures.append(_svg(figure))
    return "\n".join(pictures)


def differences(rows, figure_names):
    """The comparison: each figure's difference by level with its interval, one panel for
    each figure, a line for each player; the significant ones filled."""
    figures_seen = [f for f in figure_names if any(r["figure"] == f for r in rows)]
    models = []
    for row in rows:
        if row["model"] not in models:
            models.append(row["model"])
    columns = min(3, len(figures_seen))
    rows_of_panels = (len(figures_seen) + columns - 1) // columns
    figure, grid = plt.subplots(rows_of_panels, columns, figsize=(4.2 * columns,
                                                                  3.0 * rows_of_panels),
                                squeeze=False)
    for axes in grid.flat[len(figures_seen):]:
        axes.set_visible(False)
    for axes, name in zip(grid.flat, figures_seen):
        for m, model in enumerate(models):
            mine = [r for r in rows if r["figure"] == name and r["model"] == model]
            mine.sort(key=lambda r: level_sort_key(r["level"]))
            shift = (m - (len(models) - 1) / 2) * 0.2
            xs = [level_sort_key(r["level"]) + shift for r in mine]
            ys = [r["difference"] for r in mine]
            err = [[r["difference"] - r["interval"][0] for r in mine],
                   [r["interval"][1] - r["difference"] for r in mine]]
            colour = _COLOURS[m % len(_COLOURS)]
            axes.errorbar(xs, ys, yerr=err, fmt="none", ecolor=colour, elinewidth=0.8,
                          capsize=2)
            significant = [(x, y) for x, y, r in zip(xs, ys, mine) if r["significant"]]
            other = [(x, y) for x, y, r in zip(xs, ys, mine) if not r["significant"]]
            axes.scatter([x for x, _ in other], [y for _, y in other], s=12,
                         facecolors="none", edgecolors=colour, label=model)
            axes.scatter([x for x, _ in significant], [y for _, y in significant], s=12,
                         color=colour)
            if mine:
                _level_axis(axes, sorted({r["level"] for r in mine}, key=level_sort_key))
        axes.axhline(0, color="#555555", linewidth=0.8)
        axes.set_title(figure_names[name], fontsize=9)
    figure.suptitle("Differences, first data set against the second (95% intervals; filled: "
                    "significant after correction)", fontsize=9)
    _legend_below(figure, [grid[0][0]], alone_too=True)
    figure.tight_layout(rect=(0, 0, 1, 0.95))
    return _svg(figure)


def against_value(sets, variable_values, xlabel, key, ylabel, title, percent=False):
    """A sweep: a figure against the swept value, one panel for each player, a line for each
    level, with intervals."""
    datasets = list(sets)
    models = _models(sets)
    figure, panels = _panels(len(models))
    scale = 100 if percent else 1
    levels = _levels(next(iter(sets.values()))[models[0]]["levels"])
    for axes, model in zip(panels, models):
        for n, level in enumerate(levels):
            ys, bars = _points([sets[dataset][model]["levels"][level] for dataset in datasets],
                               key, scale)
            axes.errorbar(variable_values, ys, yerr=bars, fmt="o-", markersize=3,
                          linewidth=0.8, capsize=2, color=_COLOURS[n % len(_COLOURS)],
                          label="lesson" if level == "lesson" else "level %s" % level)
        axes.set_title(model, fontsize=10)
        axes.set_xlabel(xlabel)
        axes.grid(True, alpha=0.3)
        if percent:
            axes.set_ylim(0, 100)
    return _finish(figure, panels, ylabel, title)
