#!/usr/bin/env python3
"""Builds every picture of the game from assets-src/art/ into an assets folder.

usage: build.py [OUT_ASSETS_DIR]   (default: the repository's assets/)

Writes sprites/*.png, sprites/atlas.json, tilesets/<theme>.tsj, fonts/pixel.{png,json} and the
application icon at each of its sizes (icons/bricklands-<size>.png).
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from artlib import ArtError, Image, Project  # noqa: E402
from pngio import write_png  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
PIXELS_PER_UNIT = 16
PAD = 1


def pack(sheet):
    """Shelf packing, tallest frames first; returns the sheet image."""
    if sheet.kind == "tiles":
        cols = sheet.columns
        rows = (len(sheet.frames) + cols - 1) // cols
        im = Image(cols * 16, rows * 16)
        for i, f in enumerate(sheet.frames):
            f.sheet, f.x, f.y = sheet.name, (i % cols) * 16, (i // cols) * 16
            im.blit(f.image, f.x, f.y)
        return im
    width = max([sheet.width] + [f.image.w + 2 * PAD for f in sheet.frames])
    order = sorted(sheet.frames, key=lambda f: (-f.image.h, -f.image.w, f.name))
    x = y = shelf = 0
    for f in order:
        w, h = f.image.w + 2 * PAD, f.image.h + 2 * PAD
        if x + w > width:
            x, y, shelf = 0, y + shelf, 0
        f.x, f.y = x + PAD, y + PAD
        x += w
        shelf = max(shelf, h)
    height = y + shelf
    height = (height + 15) // 16 * 16
    im = Image(width, height)
    for f in sheet.frames:
        f.sheet = sheet.name
        im.blit(f.image, f.x, f.y)
    return im


def sheet_file(sheet):
    return ("tiles-%s.png" % sheet.name) if sheet.kind == "tiles" else ("%s.png" % sheet.name)


def write_json(path, obj):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, indent=1, sort_keys=True)
        f.write("\n")


def build(out_dir, src_dir=None):
    src_dir = src_dir or os.path.join(ROOT, "assets-src", "art")
    proj = Project()
    proj.load_dir(src_dir)
    for sub in ("sprites", "tilesets", "fonts", "icons"):
        os.makedirs(os.path.join(out_dir, sub), exist_ok=True)
    frames = {}
    for sheet in proj.sheets:
        im = pack(sheet)
        fname = sheet_file(sheet)
        write_png(os.path.join(out_dir, "sprites", fname), im.w, im.h, im.to_bytes())
        for f in sheet.frames:
            frames[f.name] = {"sheet": fname, "x": f.x, "y": f.y, "w": f.image.w, "h": f.image.h,
                              "pivotX": f.pivot[0], "pivotY": f.pivot[1]}
            if f.form_scale != (1, 1):
                frames[f.name]["formScale"] = list(f.form_scale)
        if sheet.kind == "tiles":
            tiles = []
            for i, f in enumerate(sheet.frames):
                tiles.append({"id": i, "type": f.name.split("/", 1)[1], "properties": [
                    {"name": "solid", "type": "bool", "value": sheet.solid[f.name]}]})
            write_json(os.path.join(out_dir, "tilesets", sheet.name + ".tsj"), {
                "type": "tileset", "version": "1.10", "tiledversion": "1.10.2",
                "name": sheet.name, "image": "../sprites/" + fname,
                "imagewidth": im.w, "imageheight": im.h, "tilewidth": 16, "tileheight": 16,
                "columns": sheet.columns, "tilecount": len(sheet.frames), "margin": 0,
                "spacing": 0, "tiles": tiles,
                # The level's look: a map painted with this tileset gets the theme's backdrop.
                "properties": [{"name": "theme", "type": "string", "value": sheet.name}]})
    write_json(os.path.join(out_dir, "sprites", "atlas.json"), {
        "pixelsPerUnit": PIXELS_PER_UNIT, "frames": frames, "animations": proj.anims,
        "nineSlice": proj.nine})
    for fname, size, frame in proj.icons:
        im = proj.icon_image(size, frame)
        write_png(os.path.join(out_dir, "icons", fname), im.w, im.h, im.to_bytes())
    font = proj.font()
    if font is not None:
        codes = sorted(font.glyphs)
        cols = 16
        cell_w = max(g.w for g in font.glyphs.values()) + 1
        cell_h = max(g.h for g in font.glyphs.values())
        im = Image(cols * cell_w, ((len(codes) + cols - 1) // cols) * cell_h)
        glyphs = {}
        for i, code in enumerate(codes):
            g = font.glyphs[code]
            x, y = (i % cols) * cell_w, (i // cols) * cell_h
            im.blit(g, x, y)
            glyphs[str(code)] = {"x": x, "y": y, "w": g.w, "h": g.h, "advance": g.w + 1}
            if font.offsets.get(code):
                glyphs[str(code)]["yOffset"] = -font.offsets[code]
        write_png(os.path.join(out_dir, "fonts", "pixel.png"), im.w, im.h, im.to_bytes())
        write_json(os.path.join(out_dir, "fonts", "pixel.json"), {
            "image": "pixel.png", "lineHeight": font.line_height, "baseline": font.baseline,
            "glyphs": glyphs})
    return proj


SHEET_TITLES = [
    ("hero.png", "The hero (all forms; the big form is the same art scaled)"),
    ("enemies.png", "Enemies and their projectiles"),
    ("bosses.png", "Bosses and the boss shot"),
    ("props.png", "Bricks, coins, items and level fixtures"),
    ("ui.png", "Interface: buttons, panels, stars, level buttons, wheel, icons, loading, logo"),
    ("backgrounds.png", "Backgrounds: far/near parallax layers per theme, home, level-select pages"),
]
README = os.path.join(HERE, "README.md")
BEGIN, END = "<!-- names:begin -->", "<!-- names:end -->"


def names_markdown(atlas):
    """The list of every frame, animation and nine-slice border, grouped by sheet."""
    by_sheet = {}
    for name, fr in atlas["frames"].items():
        by_sheet.setdefault(fr["sheet"], []).append(name)
    anims_by_sheet = {}
    for name, an in atlas["animations"].items():
        anims_by_sheet.setdefault(atlas["frames"][an["frames"][0]]["sheet"], []).append(name)
    titles = list(SHEET_TITLES) + [(s, "Tiles: %s (in the Tiled tileset tilesets/%s.tsj)" % (
        s[6:-4], s[6:-4])) for s in sorted(by_sheet) if s.startswith("tiles-")]
    out = [BEGIN, ""]
    for sheet, title in titles:
        if sheet not in by_sheet:
            continue
        out += ["### %s" % title, "", "Sheet `sprites/%s`." % sheet, ""]
        anims = sorted(anims_by_sheet.get(sheet, []))
        if anims:
            out += ["Animations: " + ", ".join("`%s`" % n for n in anims) + ".", ""]
        out += ["Frames: " + ", ".join("`%s`" % n for n in sorted(by_sheet[sheet])) + ".", ""]
    if atlas["nineSlice"]:
        out += ["### Nine-slice borders (left, top, right, bottom in pixels)", ""]
        out += ["- `%s`: %s" % (n, ", ".join(str(v) for v in b)) for n, b in sorted(atlas["nineSlice"].items())]
        out.append("")
    out.append(END)
    return "\n".join(out)


def readme_section():
    with open(README, encoding="utf-8") as f:
        text = f.read()
    a, b = text.find(BEGIN), text.find(END)
    return text, a, b


def update_readme(atlas):
    text, a, b = readme_section()
    if a < 0 or b < 0:
        raise ArtError("tools/art/README.md lacks the %s ... %s markers" % (BEGIN, END))
    with open(README, "w", encoding="utf-8") as f:
        f.write(text[:a] + names_markdown(atlas) + text[b + len(END):])


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", metavar="OUT_ASSETS_DIR",
                        help="where to build (default: the repository's assets/, which also updates "
                             "the name list in tools/art/README.md)")
    args = parser.parse_args(argv)
    out = args.out or os.path.join(ROOT, "assets")
    try:
        proj = build(out)
    except ArtError as e:
        print("art build failed: %s" % e, file=sys.stderr)
        return 1
    if args.out is None:
        with open(os.path.join(out, "sprites", "atlas.json")) as f:
            update_readme(json.load(f))
    print("built %d frames, %d animations in %d sheets" % (len(proj.frames), len(proj.anims), len(proj.sheets)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
