#!/usr/bin/python3
"""The page's two fonts, cut down to the characters that the game draws.

The game's texts are every string of the JSON files under assets/ (the locales, the privacy
texts, the labels of the scenes), every text file there, and the text literals of the C++
files named with --builtin (the privacy window's built-in labels). With their capitals (labels
may be drawn in capitals), the printable ASCII and Latin-1 characters and the common
punctuation, for numbers and for texts that come from outside, they are split by the font that
draws them: the game takes a character from the Latin font when it has one, else from the CJK
font. Each font keeps only its share, so the CJK font, fetched for Chinese, Japanese and Korean
alone, holds just the characters that the Latin font lacks.

    web-fonts.py --assets DIR --builtin FILE... --latin FONT --cjk FONT --out DIR

Writes DIR/latin.ttf and DIR/cjk.ttf (with pyftsubset, Debian's fonttools), and refuses to
finish when a character that the whole fonts draw is missing from the cut ones. The OpenType
layout tables go: the page's SDL_ttf draws without HarfBuzz, and its freetype reads none of
them (kerning it takes from a kern table alone), so the fonts draw as they did.
"""

import argparse
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from fontTools.ttLib import TTFont

# For numbers, the runner's English, the offers of the cross-promotion and the replacement
# character that broken UTF-8 becomes.
ALWAYS = [
    *range(0x20, 0x7F),
    *range(0xA0, 0x100),
    *range(0x2010, 0x2028),
    0x20AC,
    0x2122,
    0xFFFD,
]

# A C++ string literal without escapes of its own: the built-in texts are plain.
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def refuse(message):
    sys.exit(f"web-fonts: {message}")


def strings_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, member in value.items():
            yield key
            yield from strings_of(member)
    elif isinstance(value, list):
        for member in value:
            yield from strings_of(member)


def texts(assets, builtin):
    for file in sorted(assets.rglob("*")):
        if file.suffix == ".json":
            try:
                yield from strings_of(json.loads(file.read_text(encoding="utf-8")))
            except (UnicodeDecodeError, json.JSONDecodeError) as e:
                refuse(f"{file}: not UTF-8 JSON: {e}")
        elif file.suffix == ".txt":
            yield file.read_text(encoding="utf-8")
    for file in builtin:
        for literal in LITERAL.finditer(Path(file).read_text(encoding="utf-8")):
            yield literal.group(1)


def characters(assets, builtin):
    found = set(ALWAYS)
    for text in texts(assets, builtin):
        for ch in text:
            found.add(ord(ch))
            found.update(ord(capital) for capital in ch.upper())
    # Line breaks and tabs are laid out, never drawn.
    return {c for c in found if c >= 0x20}


def cmap_of(font):
    with TTFont(font, fontNumber=0, lazy=True) as face:
        return set(face.getBestCmap())


def cut(font, wanted, target):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as unicodes:
        unicodes.write(",".join(f"U+{c:04X}" for c in sorted(wanted)))
        unicodes.flush()
        subprocess.run(
            ["pyftsubset", str(font), f"--unicodes-file={unicodes.name}", f"--output-file={target}",
             "--notdef-outline", "--drop-tables+=FFTM,GPOS,GSUB,GDEF,MATH,BASE,JSTF", "--name-IDs=*",
             "--name-languages=*"],
            check=True)


def main():
    parser = argparse.ArgumentParser(description="Cut the page's fonts down to the game's texts.")
    parser.add_argument("--assets", type=Path, required=True)
    parser.add_argument("--builtin", nargs="*", default=[])
    parser.add_argument("--latin", type=Path, required=True)
    parser.add_argument("--cjk", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    for font in (args.latin, args.cjk):
        if not font.is_file():
            refuse(f"the font {font} is missing (fonts-dejavu-core, fonts-droid-fallback)")

    wanted = characters(args.assets, args.builtin)
    latin_has, cjk_has = cmap_of(args.latin), cmap_of(args.cjk)
    latin = wanted & latin_has
    cjk = (wanted - latin_has) & cjk_has
    args.out.mkdir(parents=True, exist_ok=True)
    cut(args.latin, latin, args.out / "latin.ttf")
    cut(args.cjk, cjk, args.out / "cjk.ttf")

    lost = (latin - cmap_of(args.out / "latin.ttf")) | (cjk - cmap_of(args.out / "cjk.ttf"))
    if lost:
        refuse("the cut fonts lost " + " ".join(f"U+{c:04X}" for c in sorted(lost)))
    nowhere = sorted(wanted - latin_has - cjk_has)
    if nowhere:
        print("web-fonts: no font draws " + " ".join(f"U+{c:04X}" for c in nowhere))
    print(f"web-fonts: {len(latin)} characters in the Latin font, {len(cjk)} in the CJK font")


if __name__ == "__main__":
    main()
