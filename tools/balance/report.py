"""report.json, every figure of a sweep, and report.html, its plots and tables.

report.json depends on the sweep alone (no times, no machine), so that the same sweep gives
the same file wherever it ran. How long it took goes to the page only.
"""

import html
import json
import os

import compare
import figures
import plots
import races
import replay


def build(sweep, game, datasets, batches, results, starhop, baseline=None, variable=None):
    """The report's content: the sweep and the game it raced, the shop's prices, the figures
    by data set, player and level, the comparison of the first data set with the second (or
    with a saved report), the best and worst races with the commands that play them again,
    and every race's summary with the runner's command line that played it."""
    by_set = {}
    for batch, batch_races in zip(batches, results):
        by_level = by_set.setdefault(batch["dataset"], {}).setdefault(batch["model"], {})
        by_level.setdefault(batch["level"], []).extend(batch_races)
    raced = [d for d in datasets if d["name"] in by_set]
    prices = {d["name"]: figures.skin_prices(d["path"]) for d in raced}
    sets = {}
    for dataset in raced:
        name = dataset["name"]
        sets[name] = {}
        for model in sweep["models"]:
            levels = {
                level: figures.level_figures(by_set[name][model][level], prices[name], model,
                                             level)
                for level in sweep["levels"]
            }
            sets[name][model] = {
                "levels": {str(level): f for level, f in levels.items()},
                "economy": figures.economy(levels, prices[name]),
            }
    if baseline is not None:
        # The saved report's figures stand as they were drawn; its races are compared.
        saved_name = baseline["datasets"][0]["name"]
        sets[datasets[-1]["name"]] = baseline["figures"][saved_name]
        prices[datasets[-1]["name"]] = baseline["prices"][saved_name]
    comparison = None
    if variable is None and len(datasets) == 2:
        if baseline is not None:
            second = compare.races_by_model_and_level(baseline["batches"], saved_name)
        else:
            second = by_set[datasets[1]["name"]]
        comparison = {
            "first": datasets[0]["name"], "second": datasets[1]["name"],
            "rows": compare.differences(by_set[datasets[0]["name"]], second, sweep["models"],
                                        sweep["levels"]),
        }
    played = []
    number = 1
    for b, played_races in zip(batches, results):
        played.append({
            "dataset": b["dataset"],
            "model": b["model"],
            "level": b["level"],
            "batch": b["index"],
            "seed": b["seed"],
            "first_race": number,
            "runner": races.runner_arguments(b),
            "races": [{k: v for k, v in r.items() if k != "path"} for r in played_races],
        })
        number += len(played_races)
    content = {
        "sweep": sweep,
        "game": game,
        "datasets": [{"name": d["name"], "assets": d["given"], "path": d["recorded"]}
                     for d in datasets],
        "prices": prices,
        "figures": sets,
    }
    if variable is not None:
        content["vary"] = {"name": variable.name, "path": variable.path,
                           "multiplies": variable.factor, "values": variable.values(),
                           "datasets": [d["name"] for d in datasets]}
    if comparison is not None:
        content["comparison"] = comparison
    content["batches"] = played
    content["replay"] = _replays(content, raced, sweep["models"], starhop)
    return content


def _replays(content, raced, models, starhop):
    found = []
    for dataset in raced:
        for model in models:
            best, worst = replay.best_and_worst(content["batches"], dataset["name"], model)
            for which, number in (("best", best), ("worst", worst)):
                if number is None:
                    continue
                batch, index = replay.find(content, number)
                found.append({
                    "dataset": dataset["name"], "model": model, "which": which,
                    "race": number, "level": batch["level"],
                    "summary": replay.describe(batch["races"][index]),
                    "headless": replay.command(content, batch, index, starhop),
                    "window": replay.command(content, batch, index, starhop, window=True),
                })
    return found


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


# What every race of a report holds, for the comparisons and replays that read it back.
_RACE_KEYS = ("place", "seconds", "coins", "last_chances", "bot_deaths")


def read_json(path, what="balance:"):
    """A report.json as this lab writes it (path: the file or its folder), or the lab ends
    with what is wrong with it."""
    if os.path.isdir(path):
        path = os.path.join(path, "report.json")
    try:
        with open(path, encoding="utf-8") as f:
            found = json.load(f)
    except (OSError, ValueError, RecursionError) as error:
        raise SystemExit("%s %s is not a report of the lab (%s)" % (what, path, error))
    if not isinstance(found, dict) or not {"sweep", "datasets", "figures", "batches"} <= \
            found.keys() or not isinstance(found["batches"], list) or not found["datasets"]:
        raise SystemExit("%s %s is not a report of the lab" % (what, path))
    for i, batch in enumerate(found["batches"]):
        if not isinstance(batch, dict) or "first_race" not in batch or not all(
                isinstance(r, dict) and all(k in r for k in _RACE_KEYS)
                for r in batch.get("races", None) or [None]):
            raise SystemExit("%s %s, batch %d: not as this lab writes it (made by an older "
                             "one?)" % (what, path, i + 1))
    found["_path"] = path
    return found


def saved_report(path):
    """The saved report at path (a report's folder or its report.json), or None when path
    is no report (a data set, say)."""
    if os.path.isdir(path):
        if os.path.isfile(os.path.join(path, "scenes.json")):
            return None
        path = os.path.join(path, "report.json")
    if not os.path.isfile(path):
        return None
    return read_json(path, "balance: --compare")


def _figures_for_plots(report):
    """The figures with the levels as the plots read them (the lesson or a number)."""
    sets = {}
    for dataset, models in report["figures"].items():
        sets[dataset] = {}
        for model, entry in models.items():
            levels = {(k if k == "lesson" else int(k)): v for k, v in entry["levels"].items()}
            sets[dataset][model] = {"levels": levels, "economy": entry["economy"]}
    return sets


def _pct(f, key):
    interval = f.get(key + "_interval")
    text = "%.1f%%" % (100 * f[key])
    if interval:
        text += " <span class=ci>(%.1f–%.1f)</span>" % (100 * interval[0], 100 * interval[1])
    return text


def _mean(f, key, form="%.1f"):
    interval = f.get(key + "_interval")
    text = form % f[key]
    if interval:
        text += " <span class=ci>(%s–%s)</span>" % (form % interval[0], form % interval[1])
    return text


def _deadliest(f):
    deaths = f.get("deaths_by_planet")
    if not deaths:
        return ""
    player = ", ".join("%d (%.0f)" % (i, 100 * deaths["player"][i])
                       for i in deaths["deadliest_for_player"])
    computer = ", ".join("%d (%.0f)" % (i, 100 * deaths["computer"][i])
                         for i in deaths["deadliest_for_computer"])
    return "player %s; computer %s" % (player or "–", computer or "–")


def _table(report):
    rows = []
    head = ("<tr><th>data</th><th>player</th><th>level</th><th>races</th><th>won</th>"
            "<th>finished</th><th>places 1–5</th><th>last chance</th><th>seconds</th>"
            "<th>coins/race</th><th>coins/min</th><th>bots died</th>"
            "<th>deadliest planets (deaths per 100 races)</th>"
            "<th>races to afford</th></tr>")
    for dataset, models in report["figures"].items():
        for model, entry in models.items():
            for level, f in entry["levels"].items():
                afford = ", ".join("%s %s" % (skin, "–" if n is None else n)
                                   for skin, n in f["races_to_afford"].items())
                rows.append(
                    "<tr><td>%s</td><td>%s</td><td>%s</td><td>%d</td><td>%s</td><td>%s</td>"
                    "<td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%s</td><td>%.2f</td>"
                    "<td class=small>%s</td><td class=small>%s</td></tr>" % (
                        html.escape(dataset), html.escape(model), level, f["races"],
                        _pct(f, "win_rate"), _pct(f, "finish_rate"),
                        " ".join("%.0f" % (100 * p) for p in f["places"]),
                        _pct(f, "last_chance_rate") if "last_chance_rate" in f else "",
                        _mean(f, "seconds_mean"), _mean(f, "coins_per_race"),
                        _mean(f, "coins_per_minute", "%.0f"), f["bot_deaths_per_race"],
                        _deadliest(f), html.escape(afford)))
    return "<table>%s%s</table>" % (head, "".join(rows))


_FIGURE_NAMES = {
    "win_rate": "won (points)", "finish_rate": "finished (points)",
    "last_chance_rate": "last chance (points)", "seconds_mean": "seconds of race",
    "coins_per_race": "coins per race", "coins_per_minute": "coins per minute",
}


def _p(p):
    # A bootstrap of 2,000 resamples tells no p value below 1 in 2,000.
    return "<0.0005" if p < 0.0005 else "%.4f" % p


def _comparison(report):
    comparison = report.get("comparison")
    if not comparison:
        return ""
    rows = comparison["rows"]
    said = [r["sentence"] for r in rows if r["sentence"]]
    lines = "".join("<li>%s</li>" % html.escape(s) for s in said) or \
        "<li>No difference is significant once corrected for the %d comparisons.</li>" % len(rows)
    table = ["<tr><th>player</th><th>level</th><th>figure</th><th>%s</th><th>%s</th>"
             "<th>difference (95%%)</th><th>p</th><th>p corrected</th><th></th></tr>" % (
                 html.escape(comparison["first"]), html.escape(comparison["second"]))]
    for r in rows:
        table.append(
            "<tr%s><td>%s</td><td>%s</td><td>%s</td><td>%.2f</td><td>%.2f</td>"
            "<td>%+.2f (%+.2f to %+.2f)</td><td>%s</td><td>%s</td><td>%s</td></tr>" % (
                " class=significant" if r["significant"] else "", html.escape(r["model"]),
                r["level"], _FIGURE_NAMES[r["figure"]], r["first"], r["second"],
                r["difference"], r["interval"][0], r["interval"][1], _p(r["p"]),
                _p(r["p_corrected"]), "significant" if r["significant"] else ""))
    return ("<h2>%s against %s</h2><p>Each difference is the first less the second, with its "
            "95%% interval (rates: Newcombe; means: bootstrap); significant: its p value "
            "corrected by Holm for the %d comparisons is below 0.05.</p><ul>%s</ul>"
            "<figure>%s</figure><table>%s</table>" % (
                html.escape(comparison["first"]), html.escape(comparison["second"]),
                len(rows), lines, plots.differences(rows, _FIGURE_NAMES), "".join(table)))


def _replay_table(report):
    entries = report.get("replay") or []
    if not entries:
        return ""
    rows = "".join(
        "<tr><td>%s</td><td>%s</td><td>%s</td><td>%d</td><td>%s</td><td>%s</td>"
        "<td class=command>%s<br>%s</td></tr>" % (
            html.escape(e["dataset"]), html.escape(e["model"]), e["which"], e["race"],
            e["level"], html.escape(e["summary"]),
            html.escape("tools/balance/lab replay report.json %d" % e["race"]),
            html.escape(e["headless"])) for e in entries)
    return ("<h2>Races to play again</h2><p>The best race (a win, the quickest) and the worst "
            "(a death, the soonest) of each player. <code>tools/balance/lab replay REPORT "
            "RACE</code> plays any race of the report again (<code>--window</code> in the "
            "window, <code>--command</code> prints its command).</p><table><tr><th>data</th>"
            "<th>player</th><th></th><th>race</th><th>level</th><th>how it went</th>"
            "<th>command</th></tr>%s</table>" % rows)


def _sweep_plots(report, sets):
    swept = report.get("vary")
    if not swept:
        return ""
    values = swept["values"]
    label = "%s%s" % (swept["name"], " (× the shipped values)" if swept["multiplies"] else "")
    pictures = [plots.against_value(sets, values, label, key, ylabel, "%s against %s" % (
        title, label), percent=percent) for key, ylabel, title, percent in (
            ("win_rate", "races won (%)", "Win rate", True),
            ("finish_rate", "races finished (%)", "Finish rate", True),
            ("last_chance_rate", "races with a last chance (%)", "Last chances", True),
            ("seconds_mean", "seconds of race", "Race length", False),
            ("coins_per_race", "coins per race", "Coins per race", False),
            ("coins_per_minute", "coins per minute", "Coins per minute", False))]
    return "<h2>The sweep of %s</h2><p>%s, values %s.</p>%s" % (
        html.escape(swept["name"]), html.escape(swept["path"]),
        ", ".join("%g" % v for v in values),
        "".join("<figure>%s</figure>" % p for p in pictures))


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
    # A comparison's two data sets, a sweep's first and last value.
    mapped = list(sets)
    mapped = mapped[:1] + mapped[-1:] if len(mapped) > 1 else mapped
    maps = "".join("<figure>%s</figure>" % plots.deaths_map(sets, name) for name in mapped)
    page = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Starhop balance</title>
<style>
body {{ font-family: sans-serif; margin: 2em; max-width: 90em; }}
table {{ border-collapse: collapse; font-size: 0.8em; margin: 1em 0; }}
td, th {{ border: 1px solid #ccc; padding: 0.2em 0.5em; text-align: right; }}
td.small, td.command {{ font-size: 0.85em; text-align: left; }}
td.command {{ font-family: monospace; word-break: break-all; max-width: 50em; }}
tr.significant {{ background: #fff3cd; }}
span.ci {{ color: #777; font-size: 0.85em; }}
p.stale {{ background: #f8d7da; padding: 0.5em; }}
figure {{ margin: 1.5em 0; }}
figure svg {{ max-width: 100%; height: auto; }}
</style></head><body>
<h1>Starhop balance</h1>
<p>{races} races: levels {levels}, {per} races per level and player, players {models},
data {data}{continues}. Played {where} in {seconds:.1f} s ({rate:.0f} races per second).
Every figure is in report.json beside this page, rates with their 95% Wilson interval and
means with their 95% bootstrap interval (in brackets in the tables, as bars in the plots).</p>
{comparison}
{swept}
<figure>{win}</figure>
<figure>{places}</figure>
<figure>{shares}</figure>
<figure>{last}</figure>
<figure>{length}</figure>
<figure>{coins}</figure>
<figure>{per_minute}</figure>
<h2>Where racers die</h2>
<p>A racer dies at the planet it stands on or, on a hop, at the end of the hop it had
reached. The deadliest planets are named in the table by their number along the path (0 is
the start).</p>
{maps}
<figure>{economy}</figure>
<h2>Races until each skin is affordable, for a new player who spends nothing</h2>
<table>{economy_head}{economy_rows}</table>
{replays}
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
        comparison=_comparison(report), swept=_sweep_plots(report, sets),
        win=plots.win_rate(sets), places=plots.places(sets), shares=plots.place_shares(sets),
        last=plots.last_chances(sets),
        length=plots.race_length(sets), coins=plots.coins_per_race(sets),
        per_minute=plots.coins_per_minute(sets), maps=maps,
        economy=plots.economy(sets, first_prices), economy_head=economy_head,
        economy_rows="".join(economy_rows), replays=_replay_table(report), table=_table(report))
    path = os.path.join(out, "report.html")
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)
    return path
