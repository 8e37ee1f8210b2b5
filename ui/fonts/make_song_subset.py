#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Doduvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Cuts the Song face that the windows draw with down to the characters they show.

    make_song_subset.py FONT INDEX FAMILY OUTPUT SOURCE...

FONT (a .ttc or .otf) and INDEX name the installed face; the subset is written to OUTPUT under
the family name FAMILY, so that it never stands in for the installed family. The characters are
those of every string literal in the SOURCE files (the window definitions and the clock's
texts), plus the ten digits and the space. The outlines, hints and metrics stay as they are, so
the windows draw the same pixels with either font.
"""
import re
import sys

from fontTools import subset

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def characters(sources):
    chars = set("0123456789 ")
    for path in sources:
        with open(path, encoding="utf-8") as source:
            text = re.sub(r"//[^\n]*", "", source.read())
        for literal in LITERAL.findall(text):
            literal = re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), ""), literal)
            chars.update(c for c in literal if c.isprintable())
    return "".join(sorted(chars))


def rename(font, family):
    style = font["name"].getDebugName(2) or "Regular"
    names = {1: family, 2: style, 3: f"{family} {style}", 4: f"{family} {style}",
             6: f"{family}-{style}".replace(" ", ""), 16: family, 17: style}
    table = font["name"]
    table.names = [n for n in table.names if n.nameID not in names and n.nameID != 18]
    for name_id, value in names.items():
        table.setName(value, name_id, 3, 1, 0x409)
        table.setName(value, name_id, 1, 0, 0)
    if "CFF " in font:
        cff = font["CFF "].cff
        cff.fontNames = [names[6]]
        top = cff.topDictIndex[0]
        top.FamilyName = family
        top.FullName = names[4]


def main():
    font_path, index, family, output, *sources = sys.argv[1:]
    options = subset.Options()
    options.font_number = int(index)
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters(sources))
    subsetter.subset(font)
    rename(font, family)
    subset.save_font(font, output, options)


if __name__ == "__main__":
    main()
