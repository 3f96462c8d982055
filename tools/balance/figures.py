"""The figures of a sweep: per level from the summaries of its races, and the economy of a
player who climbs the levels one finished race at a time.

Every figure is rounded to six decimals, so that report.json reads the same whichever
machine added up the races. A rate carries its 95% Wilson interval and a mean its 95%
bootstrap interval (key + "_interval", [low, high]); the bootstrap's seed follows from the
player, the level and the figure, so the same races give the same interval.
"""

import json
import math
import os
import zlib

import stats

PLACES = 5  # the player and four computer racers
# A new player's economy is followed until the dearest skin is well paid for, or this long.
ECONOMY_RACES_AT_MOST = 400


def _round(x):
    return None if x is None else round(x, 6)


def skin_prices(assets):
    """The shop's skins that cost coins, {name: price} in the shop's order, from the scenes
    of a data set (the "SkinItemConfigs" of the shop)."""
    prices = {}
    scenes = os.path.join(assets, "scenes")
    for folder, _, files in sorted(os.walk(scenes)):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                try:
                    scene = json.load(f)
                except ValueError as error:
                    raise SystemExit("balance: %s is not JSON: %s" % (path, error))
            for config in _configs(scene):
                data = config.get("data", {})
                if data.get("price", 0) > 0:
                    prices[data.get("content", "skin %d" % len(prices))] = data["price"]
    return prices


def _configs(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key == "SkinItemConfigs" and isinstance(value, list):
                yield from (c for c in value if isinstance(c, dict))
            else:
                yield from _configs(value)
    elif isinstance(node, list):
        for item in node:
            yield from _configs(item)


def _interval(pair):
    return None if pair is None else [_round(float(pair[0])), _round(float(pair[1]))]


def bootstrap_seed(*names):
    return zlib.crc32("|".join(str(n) for n in names).encode())


# The planets named in the table as the deadliest, for the player and the computer racers.
DEADLIEST = 3


def deaths_by_planet(races):
    """Deaths per race at each planet of the path, for the player and the computer racers
    apart, the planets' mean place [x, y] over the races that had them, and the deadliest
    planets by index."""
    longest = max((len(r.get("path", [])) for r in races), default=0)
    longest = max([longest] + [p + 1 for r in races for p in r["died_at"] + r["bots_died_at"]])
    player, bots = [0] * longest, [0] * longest
    sums, counts = [[0.0, 0.0] for _ in range(longest)], [0] * longest
    for race in races:
        for planet in race["died_at"]:
            player[planet] += 1
        for planet in race["bots_died_at"]:
            bots[planet] += 1
        for i, (x, y) in enumerate(race.get("path", [])):
            sums[i][0] += x
            sums[i][1] += y
            counts[i] += 1
    n = len(races)
    shape = [[_round(sx / c), _round(sy / c)] if c else None
             for (sx, sy), c in zip(sums, counts)]

    def deadliest(counted):
        ranked = sorted(range(longest), key=lambda i: (-counted[i], i))
        return [i for i in ranked[:DEADLIEST] if counted[i] > 0]
    return {
        "player": [_round(c / n) for c in player],
        "computer": [_round(c / n) for c in bots],
        "shape": shape,
        "deadliest_for_player": deadliest(player),
        "deadliest_for_computer": deadliest(bots),
    }


def level_figures(races, prices, model="", level=""):
    """The figures of one level for one player on one data set."""
    n = len(races)
    places = [sum(1 for r in races if r["place"] == p) for p in range(1, PLACES + 1)]
    # A place beyond the fifth cannot come with four computer racers, but is counted as fifth.
    places[-1] += sum(1 for r in races if r["place"] is not None and r["place"] > PLACES)
    finished = sum(places)
    seconds = [r["seconds"] for r in races]
    mean_seconds = sum(seconds) / n
    spread = math.sqrt(sum((s - mean_seconds) ** 2 for s in seconds) / n)
    coins = sum(r["coins"] for r in races)
    coins_per_race = coins / n
    minutes = sum(seconds) / 60
    continued = sum(1 for r in races if r["last_chances"] > 0)

    def seed(figure):
        return bootstrap_seed(model, level, figure)
    coin_list = [r["coins"] for r in races]
    return {
        "races": n,
        "win_rate": _round(places[0] / n),
        "win_rate_interval": _interval(stats.wilson(places[0], n)),
        "finish_rate": _round(finished / n),
        "finish_rate_interval": _interval(stats.wilson(finished, n)),
        "death_rate": _round((n - finished) / n),
        "death_rate_interval": _interval(stats.wilson(n - finished, n)),
        "places": [_round(p / n) for p in places],
        "places_interval": [_interval(stats.wilson(p, n)) for p in places],
        "last_chance_rate": _round(continued / n),
        "last_chance_rate_interval": _interval(stats.wilson(continued, n)),
        "seconds_mean": _round(mean_seconds),
        "seconds_mean_interval": _interval(stats.mean_interval(seconds, seed("seconds"))),
        "seconds_spread": _round(spread),
        "coins_per_race": _round(coins_per_race),
        "coins_per_race_interval": _interval(stats.mean_interval(coin_list, seed("coins"))),
        "coins_per_minute": _round(coins / minutes if minutes > 0 else 0.0),
        "coins_per_minute_interval": _interval(
            stats.ratio_interval(coin_list, seconds, seed("coins per minute"), 60)),
        "bot_deaths_per_race": _round(sum(r["bot_deaths"] for r in races) / n),
        "last_chances_per_race": _round(sum(r["last_chances"] for r in races) / n),
        "points_mean": _round(sum(r["points"] for r in races) / n),
        "races_to_afford": {
            skin: (math.ceil(price / coins_per_race) if coins_per_race > 0 else None)
            for skin, price in prices.items()
        },
        "deaths_by_planet": deaths_by_planet(races),
    }


def level_sort_key(level):
    return -1 if level == "lesson" else level


def economy(levels, prices):
    """What a new player earns race by race, climbing from the lesson (or the lowest level
    measured) one level per finished race: the expected coins after each race, and after
    how many races each skin is affordable with nothing spent. A level that was not
    measured plays as the nearest measured one below it (above it, below the lowest)."""
    measured = sorted(levels, key=level_sort_key)
    if not measured:
        return {"coins_after": [], "races_to_afford": {}}

    def figures_at(level):
        below = [m for m in measured if level_sort_key(m) <= level_sort_key(level)]
        return levels[below[-1] if below else measured[0]]

    def next_level(level):
        # The lesson's finish is the first finished race.
        return 1 if level == "lesson" else level + 1

    top = max((m for m in measured if m != "lesson"), default=0)
    # The chance of standing at each level; levels above the highest measured stay there.
    chance = {measured[0]: 1.0}
    coins = 0.0
    coins_after = []
    goal = max(prices.values(), default=0) * 1.1
    while len(coins_after) < ECONOMY_RACES_AT_MOST and (coins < goal or not coins_after):
        after = {}
        for level in sorted(chance, key=level_sort_key):
            p = chance[level]
            f = figures_at(level)
            coins += p * f["coins_per_race"]
            up = level if level != "lesson" and level >= top else next_level(level)
            after[up] = after.get(up, 0.0) + p * f["finish_rate"]
            after[level] = after.get(level, 0.0) + p * (1 - f["finish_rate"])
        chance = {level: p for level, p in after.items() if p > 0}
        coins_after.append(_round(coins))
        if coins == 0 and len(coins_after) >= 10:
            break
    afford = {}
    for skin, price in prices.items():
        afford[skin] = next((i + 1 for i, c in enumerate(coins_after) if c >= price), None)
    return {"coins_after": coins_after, "races_to_afford": afford}
