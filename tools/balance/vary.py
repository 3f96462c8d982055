"""One game value of the data files, swept: its name, the values it takes, and a copy of the
data set for each value, changed there alone.

A value is named by a path into the assets, FILE:OBJECT.COMPONENT.FIELD[.KEY...], where FILE
is a scene file under the data set (e.g. scenes/race.json), OBJECT an object's id (`*` for
any), COMPONENT a component's type, then the keys of the field's value, with `*` for every
element of a list. Every number the path reaches takes the value; with NAME*=… each is
multiplied by it instead, so that values that differ keep their proportions. The names
below stand for the paths a designer sweeps most (README.md, "The balance lab").
"""

import fnmatch
import json
import os

import numpy as np

NAMES = {
    "obstacle-speed": "scenes/race.json:generator.PathGenerator.pointDatas.*.obstacleDatas.*"
                      ".perSecDegress",
    "obstacle-orbit": "scenes/race.json:generator.PathGenerator.pointDatas.*.obstacleDatas.*"
                      ".distToPoint",
    "min-points": "scenes/race.json:generator.PathGenerator.minPoints",
    "max-points": "scenes/race.json:generator.PathGenerator.maxPoints",
    "planet-gap": "scenes/race.json:generator.PathGenerator.yStep",
    "planet-spread": "scenes/race.json:generator.PathGenerator.xStep",
    "player-speed": "scenes/race.json:player.Player.characterData.Velocity",
    "bot-speed": "scenes/race.json:bot*.Bot.characterData.Velocity",
    "bot-connect-delay": "scenes/race.json:bot*.Bot.connectDelay",
    "skin-price": "scenes/race/shop.json:skinShop.Skins.SkinItemConfigs.*.data.price",
}

STEPS_AT_MOST = 50
# The fields that the game reads as whole numbers (the others take any number, though the
# data may write them whole).
WHOLE_FIELDS = ("minPoints", "maxPoints", "price", "Velocity")


class Refused(ValueError):
    """A --vary that cannot be applied; the text says what and where."""


class Variable:
    """A parsed --vary: the name as given, its path, whether it multiplies, and its range."""

    def __init__(self, text, with_steps=True):
        form = "NAME=FROM:TO:STEPS" if with_steps else "NAME=FROM:TO"
        if "=" not in text:
            raise Refused("--vary %r: expected %s, e.g. obstacle-speed*=0.8:1.2%s"
                          % (text, form, ":3" if with_steps else ""))
        name, _, numbers = text.partition("=")
        self.factor = name.endswith("*")
        self.name = name[:-1] if self.factor else name
        self.path = NAMES.get(self.name, self.name)
        if ":" not in self.path:
            raise Refused("--vary %s: not a name of the lab (%s) nor a path FILE:OBJECT."
                          "COMPONENT.FIELD" % (self.name, ", ".join(sorted(NAMES))))
        parts = numbers.split(":")
        try:
            if len(parts) != (3 if with_steps else 2):
                raise ValueError
            self.low, self.high = float(parts[0]), float(parts[1])
            self.steps = int(parts[2]) if with_steps else None
        except ValueError:
            raise Refused("--vary %s: %r is not FROM:TO%s" % (
                self.name, numbers, ":STEPS (STEPS a whole number)" if with_steps else ""))
        if not (np.isfinite(self.low) and np.isfinite(self.high)):
            raise Refused("--vary %s: the range must be finite numbers" % self.name)
        if with_steps and not 2 <= self.steps <= STEPS_AT_MOST:
            raise Refused("--vary %s: STEPS must be from 2 to %d" % (self.name, STEPS_AT_MOST))
        self.whole = False  # found out from the data: every value reached is whole

    def label(self, value):
        return "%s%s=%s" % (self.name, "*" if self.factor else "", number_text(value))

    def folder_name(self, value):
        """The label as a folder's name that a shell takes without quotes."""
        return self.label(value).replace("*=", "-x").replace("=", "-").replace(":", "-") \
            .replace("/", "-")

    def values(self):
        found = np.linspace(self.low, self.high, self.steps)
        if self.whole and not self.factor:
            found = np.unique(np.round(found))
        return [float(v) for v in found]

    def check(self, assets):
        """Refuses a path that reaches no number of the data set; a field the game reads as
        a whole number (a planet count, a price) takes whole values only."""
        self._change(assets, None)
        self.whole = self.path.rsplit(".", 1)[-1] in WHOLE_FIELDS
        if self.whole and not self.factor:
            for bound in (self.low, self.high):
                if bound != round(bound):
                    raise Refused("--vary %s: its values are whole numbers, %s is not"
                                  % (self.name, number_text(bound)))

    def copy(self, assets, value, folder):
        """A copy of the data set in `folder` with the value set: the changed file written
        anew, every other file linked to the original."""
        document, _ = self._change(assets, value)
        relative = self.path.split(":", 1)[0]
        for parent, dirs, files in os.walk(assets):
            inside = os.path.relpath(parent, assets)
            os.makedirs(os.path.join(folder, inside), exist_ok=True)
            for name in files:
                target = os.path.normpath(os.path.join(inside, name))
                if target != os.path.normpath(relative):
                    os.symlink(os.path.join(os.path.abspath(parent), name),
                               os.path.join(folder, target))
        with open(os.path.join(folder, relative), "w", encoding="utf-8") as f:
            json.dump(document, f, indent=1)
        return folder

    def _change(self, assets, value):
        """The scene file's document with the value applied (none: unchanged), and the
        numbers the path reached as they were."""
        relative, _, inside = self.path.partition(":")
        keys = inside.split(".")
        if len(keys) < 3 or not relative.endswith(".json") or os.path.isabs(relative) \
                or ".." in relative.split("/"):
            raise Refused("--vary %s: %s is not FILE:OBJECT.COMPONENT.FIELD with FILE a "
                          "scene file under the assets" % (self.name, self.path))
        path = os.path.join(assets, relative)
        try:
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError) as error:
            raise Refused("--vary %s: %s cannot be read as JSON (%s)" % (self.name, path, error))
        reached = []
        objects = [o for o in document.get("objects", [])
                   if isinstance(o, dict) and fnmatch.fnmatchcase(str(o.get("id")), keys[0])]
        components = [c for o in objects for c in o.get("components", [])
                      if isinstance(c, dict) and c.get("type") == keys[1]]
        for component in components:
            self._walk(component.setdefault("fields", {}), keys[2:], value, reached)
        if not reached:
            raise Refused("--vary %s: %s reaches no number in %s (objects %s with a %s)"
                          % (self.name, self.path, path, keys[0], keys[1]))
        return document, reached

    def _walk(self, node, keys, value, reached):
        key, rest = keys[0], keys[1:]
        if isinstance(node, list):
            if key == "*":
                places = range(len(node))
            elif key.isdigit() and int(key) < len(node):
                places = [int(key)]
            else:
                return
        elif isinstance(node, dict) and key in node:
            places = [key]
        else:
            return
        for place in places:
            if rest:
                self._walk(node[place], rest, value, reached)
            elif isinstance(node[place], (int, float)) and not isinstance(node[place], bool):
                reached.append(node[place])
                if value is not None:
                    changed = node[place] * value if self.factor else value
                    node[place] = int(round(changed)) if self.whole else float(changed)


def number_text(value):
    return ("%d" % value) if float(value).is_integer() else ("%g" % value)
