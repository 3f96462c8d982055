"""The figures of a sweep: per level from the summaries of its races, and the economy of a
player who climbs the levels one finished race at a time.

Every figure is rounded to six decimals, so that report.json reads the same whichever
machine added up the races.
"""

import json
import math
import os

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


def level_figures(races, prices):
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
    return {
        "races": n,
        "win_rate": _round(places[0] / n),
        "finish_rate": _round(finished / n),
        "death_rate": _round((n - finished) / n),
        "places": [_round(p / n) for p in places],
        "seconds_mean": _round(mean_seconds),
        "seconds_spread": _round(spread),
        "coins_per_race": _round(coins_per_race),
        "coins_per_minute": _round(coins / minutes if minutes > 0 else 0.0),
        "bot_deaths_per_race": _round(sum(r["bot_deaths"] for r in races) / n),
        "last_chances_per_race": _round(sum(r["last_chances"] for r in races) / n),
        "points_mean": _round(sum(r["points"] for r in races) / n),
        "races_to_afford": {
            skin: (math.ceil(price / coins_per_race) if coins_per_race > 0 else None)
            for skin, price in prices.items()
        },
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
