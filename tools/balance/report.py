"""report.json, every figure of a sweep, and report.html, its plots and tables.

report.json depends on the sweep alone (no times, no machine), so that the same sweep gives
the same file wherever it ran. How long it took goes to the page only.
"""

import html
import json
import os

import figures
import plots
import races


def build(sweep, datasets, batches, results):
    """The report's content: the sweep, the shop's prices, the figures by data set, player
    and level, and every race's summary with the runner's command line that played it."""
    by_set = {}
    for batch, batch_races in zip(batches, results):
        by_level = by_set.setdefault(batch["dataset"], {}).setdefault(batch["model"], {})
        by_level.setdefault(batch["level"], []).extend(batch_races)
    prices = {d["name"]: figures.skin_prices(d["path"]) for d in datasets}
    sets = {}
    for dataset in datasets:
        name = dataset["name"]
        sets[name] = {}
        for model in sweep["models"]:
            levels = {
                level: figures.level_figures(by_set[name][model][level], prices[name])
                for level in sweep["levels"]
            }
            sets[name][model] = {
                "levels": {str(level): f for level, f in levels.items()},
                "economy": figures.economy(levels, prices[name]),
            }
    played = [{
        "dataset": b["dataset"],
        "model": b["model"],
        "level": b["level"],
        "batch": b["index"],
        "seed": b["seed"],
        "runner": races.runner_arguments(b),
        "races": played_races,
    } for b, played_races in zip(batches, results)]
    return {
        "sweep": sweep,
        "datasets": [{"name": d["name"], "assets": d["given"]} for d in datasets],
        "prices": prices,
        "figures": sets,
        "batches": played,
    }


def write_json(report, out):
    """Indented for reading, but a batch of races on one line: a whole sweep holds a
    hundred thousand of them."""
    path = os.path.join(out, "report.json")
    rest = {key: value for key, value in report.items() if key != "batches"}
    text = json.dumps(rest, indent=1)
    batches = ",\n".join("  " + json.dumps(b, separators=(",", ":")) for b in report["batches"])
    with open(path, "w", encoding="utf-8") as f:
        f.write(text[:-2] + ',\n "batches": [\n%s\n ]\n}\n' % batches)
    return path


def _figures_for_plots(report):
    """The figures with the levels as the plots read them (the lesson or a number)."""
    sets = {}
    for dataset, models in report["figures"].items():
        sets[dataset] = {}
        for model, entry in models.items():
            levels = {(k if k == "lesson" else int(k)): v for k, v in entry["levels"].items()}
            sets[dataset][model] = {"levels": levels, "economy": entry["economy"]}
    return sets


def _table(report):
    rows = []
    head = ("<tr><th>data</th><th>player</th><th>level</th><th>races</th><th>won</th>"
            "<th>finished</th><th>places 1–5</th><th>seconds</th><th>coins/race</th>"
            "<th>coins/min</th><th>bots died</th><th>last chances</th>"
            "<th>races to afford</th></tr>")
    for dataset, models in report["figures"].items():
        for model, entry in models.items():
            for level, f in entry["levels"].items():
                afford = ", ".join("%s %s" % (skin, "–" if n is None else n)
                                   for skin, n in f["races_to_afford"].items())
                rows.append(
                    "<tr><td>%s</td><td>%s</td><td>%s</td><td>%d</td><td>%.1f%%</td>"
                    "<td>%.1f%%</td><td>%s</td><td>%.1f ± %.1f</td><td>%.1f</td><td>%.0f</td>"
                    "<td>%.2f</td><td>%.2f</td><td class=small>%s</td></tr>" % (
                        html.escape(dataset), html.escape(model), level, f["races"],
                        100 * f["win_rate"], 100 * f["finish_rate"],
                        " ".join("%.0f" % (100 * p) for p in f["places"]), f["seconds_mean"],
                        f["seconds_spread"], f["coins_per_race"], f["coins_per_minute"],
                        f["bot_deaths_per_race"], f["last_chances_per_race"],
                        html.escape(afford)))
    return "<table>%s%s</table>" % (head, "".join(rows))


def write_html(report, out, seconds, where):
    sets = _figures_for_plots(report)
    first_prices = next(iter(report["prices"].values()), {})
    sweep = report["sweep"]
    total = sum(len(b["races"]) for b in report["batches"])
    economy_rows = []
    for dataset, models in report["figures"].items():
        for model, entry in models.items():
            afford = entry["economy"]["races_to_afford"]
            economy_rows.append("<tr><td>%s</td><td>%s</td>%s</tr>" % (
                html.escape(dataset), html.escape(model), "".join(
                    "<td>%s</td>" % ("–" if n is None else n) for n in afford.values())))
    economy_head = "<tr><th>data</th><th>player</th>%s</tr>" % "".join(
        "<th>%s (%d)</th>" % (html.escape(skin), price) for skin, price in first_prices.items())
    page = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Starhop balance</title>
<style>
body {{ font-family: sans-serif; margin: 2em; max-width: 70em; }}
table {{ border-collapse: collapse; font-size: 0.8em; margin: 1em 0; }}
td, th {{ border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: right; }}
td.small {{ font-size: 0.85em; text-align: left; }}
figure {{ margin: 1.5em 0; }}
</style></head><body>
<h1>Starhop balance</h1>
<p>{races} races: levels {levels}, {per} races per level and player, players {models},
data {data}{continues}. Played {where} in {seconds:.1f} s ({rate:.0f} races per second).
Every figure is in report.json beside this page.</p>
<figure>{win}</figure>
<figure>{places}</figure>
<figure>{length}</figure>
<figure>{economy}</figure>
<h2>Races until each skin is affordable, for a new player who spends nothing</h2>
<table>{economy_head}{economy_rows}</table>
<figure>{per_minute}</figure>
<h2>By level</h2>
{table}
</body></html>
""".format(
        races=total, levels=", ".join(str(level) for level in sweep["levels"]),
        per=sweep["races"], models=", ".join(html.escape(m) for m in sweep["models"]),
        data=", ".join(html.escape("%s (%s)" % (d["name"], d["assets"]))
                       for d in report["datasets"]),
        continues="; a player continues once a race by a video" if sweep["continues"] else "",
        where=html.escape(where), seconds=seconds, rate=total / seconds if seconds else 0,
        win=plots.win_rate(sets), places=plots.places(sets), length=plots.race_length(sets),
        economy=plots.economy(sets, first_prices), economy_head=economy_head,
        economy_rows="".join(economy_rows), per_minute=plots.coins_per_minute(sets),
        table=_table(report))
    path = os.path.join(out, "report.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)
    return path
