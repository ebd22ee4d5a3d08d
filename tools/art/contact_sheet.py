#!/usr/bin/env python3
"""Renders every frame of the built atlas, scaled up and labelled, into one PNG.

usage: contact_sheet.py OUT.png [ASSETS_DIR] [--filter PREFIX] [--scale N]
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from artlib import Image, Project  # noqa: E402
from pngio import read_png, write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", metavar="OUT.png")
    parser.add_argument("assets", nargs="?", metavar="ASSETS_DIR", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--filter", default="", metavar="PREFIX", help="only frames whose name starts so")
    parser.add_argument("--scale", type=int, default=3, metavar="N", help="pixels per texel (default 3)")
    args = parser.parse_args(argv[1:])
    flt, scale, out, assets = args.filter, args.scale, args.out, args.assets
    with open(os.path.join(assets, "sprites", "atlas.json")) as f:
        atlas = json.load(f)
    proj = Project()
    proj.load_text(open(os.path.join(ROOT, "assets-src", "art", "01-font.art")).read(), "01-font.art")
    font = proj.font()
    sheets = {}
    names = sorted(n for n in atlas["frames"] if n.startswith(flt))
    width = 1600
    cells = []
    for n in names:
        fr = atlas["frames"][n]
        if fr["sheet"] not in sheets:
            w, h, px = read_png(os.path.join(assets, "sprites", fr["sheet"]))
            im = Image(w, h)
            im.px = [tuple(px[i:i + 4]) for i in range(0, len(px), 4)]
            sheets[fr["sheet"]] = im
        src = sheets[fr["sheet"]]
        # big pictures (backgrounds, the castle, the logo) are shown at their own size
        s = scale if max(fr["w"], fr["h"]) * scale <= 192 else max(1, 192 // max(fr["w"], fr["h"]))
        img = Image(fr["w"], fr["h"])
        for y in range(fr["h"]):
            for x in range(fr["w"]):
                img.px[y * fr["w"] + x] = src.get(fr["x"] + x, fr["y"] + y)
        label = n if len(n) <= 40 else n[:39] + "~"
        cw = max(fr["w"] * s, font.text_width(label)) + 8
        cells.append((img, s, label, cw, fr["h"] * s + 14))
    # Lay out in rows.
    x = y = rowh = 0
    pos = []
    for img, s, label, cw, ch in cells:
        if x + cw > width:
            x, y, rowh = 0, y + rowh, 0
        pos.append((x, y))
        x += cw
        rowh = max(rowh, ch)
    height = y + rowh
    sheet = Image(width, height)
    sheet.rect(0, 0, width, height, (54, 52, 70, 255))
    for (img, s, label, cw, ch), (px, py) in zip(cells, pos):
        # checker behind each frame shows transparency
        for yy in range(img.h * s):
            for xx in range(img.w * s):
                c = (84, 82, 100, 255) if ((xx // 8) + (yy // 8)) % 2 else (70, 68, 86, 255)
                sheet.put(px + 4 + xx, py + 2 + yy, c)
        sheet.blit(img, px + 4, py + 2, scale=s)
        font.draw(sheet, px + 4, py + 4 + img.h * s, label, (255, 240, 200, 255))
    write_png(out, sheet.w, sheet.h, sheet.to_bytes())
    print("wrote %s (%dx%d, %d frames)" % (out, sheet.w, sheet.h, len(cells)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
