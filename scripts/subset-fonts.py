#!/usr/bin/env python3
"""Cuts the Noto fonts of the languages Comfortaa does not cover down to the characters their
texts use, into the staged assets' fonts folder: the whole fonts are tens of megabytes, the game
needs a few hundred glyphs of each. The fonts come from Debian's font packages (fonts-noto-cjk,
fonts-noto-core, installed by scripts/deps.sh); this build step is the only place that names them.

  subset-fonts.py STRINGS_DIR OUT_DIR   prints each font written, its characters and bytes
"""
import json
import os
import sys

from fontTools import subset

NOTO = "/usr/share/fonts"
# The font each language names in strings/languages.json, from which Debian font, which face.
SOURCES = {
    "fonts/NotoSansCJKjp-Bold.otf": (NOTO + "/opentype/noto/NotoSansCJK-Bold.ttc", 0),
    "fonts/NotoSansCJKkr-Bold.otf": (NOTO + "/opentype/noto/NotoSansCJK-Bold.ttc", 1),
    "fonts/NotoSansCJKsc-Bold.otf": (NOTO + "/opentype/noto/NotoSansCJK-Bold.ttc", 2),
    "fonts/NotoSansArabic-Bold.ttf": (NOTO + "/truetype/noto/NotoSansArabic-Bold.ttf", 0),
    "fonts/NotoSansDevanagari-Bold.ttf": (NOTO + "/truetype/noto/NotoSansDevanagari-Bold.ttf", 0),
}
# Always kept: digits (the gate's keys) and the punctuation a text may gain.
ALWAYS = "0123456789 .,!?:;'\"()-…"




def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    strings, out = sys.argv[1], sys.argv[2]
    with open(os.path.join(strings, "languages.json"), encoding="utf-8") as f:
        languages = json.load(f)["languages"]
    wanted = {}
    for lang in languages:
        font = lang.get("font")
        if not font:
            continue
        if font not in SOURCES:
            sys.exit(f"subset-fonts: {strings}/languages.json: no source font known for {font}")
        with open(os.path.join(strings, lang["code"] + ".json"), encoding="utf-8") as f:
            texts = json.load(f)
        chars = wanted.setdefault(font, set(ALWAYS))
        for t in texts.values():
            chars.update(c for c in t if c != "\n")
    for font, chars in sorted(wanted.items()):
        source, number = SOURCES[font]
        if not os.path.exists(source):
            sys.exit(f"subset-fonts: {source} is missing: install fonts-noto-cjk and fonts-noto-core (scripts/deps.sh)")
        target = os.path.join(out, os.path.relpath(font, "fonts"))
        text = "".join(sorted(chars))
        options = subset.Options()
        options.layout_features = ["*"]  # every shaping feature: joined Arabic, stacked Devanagari
        options.name_IDs = ["*"]         # the licence and copyright names stay
        options.notdef_outline = True
        options.font_number = number
        f = subset.load_font(source, options)
        s = subset.Subsetter(options)
        s.populate(text=text)
        s.subset(f)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        subset.save_font(f, target + ".new", options)
        os.replace(target + ".new", target)
        print(f"subset-fonts: {font} {len(chars)} characters, {os.path.getsize(target)} bytes")


if __name__ == "__main__":
    main()
