#!/usr/bin/env python3
"""Cuts a font down to the single-byte characters the game's text can hold
(printable ASCII and Latin-1), without hinting (the text is drawn without
it) and without layout tables (it is laid out by advances alone): the same
outlines and advances at a fraction of the size.

    cut-font.py SOURCE.ttf OUTPUT.ttf [FAMILY]

With FAMILY the cut font is also renamed (family, full, unique and
PostScript names), as a font's licence may ask of a modified copy that is
handed on: the Liberation fonts' does, for Red Hat's trademark.
"""
import logging
import sys

from fontTools import subset


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source, output = argv[1], argv[2]
    # (It names every table it drops, such as the font tools' own timestamp.)
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    options = subset.Options()
    options.hinting = False
    # The game lays text out by the fonts' advances alone (no shaping, no
    # kerning): their layout tables, and the grid-fitting table, go too.
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "gasp"]
    options.notdef_outline = True
    font = subset.load_font(source, options)  # as it is: no bounds or timestamp made anew
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)))
    cutter.subset(font)
    if len(argv) == 4:
        family = argv[3]
        style = font["name"].getDebugName(2) or "Regular"
        full = family if style == "Regular" else f"{family} {style}"
        names = {1: family, 3: full, 4: full, 6: full.replace(" ", "-"), 16: family, 17: style}
        table = font["name"]
        for record in list(table.names):
            if record.nameID in names:
                table.setName(names[record.nameID], record.nameID, record.platformID, record.platEncID,
                              record.langID)
    subset.save_font(font, output, options)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
