#!/usr/bin/env python3
"""Turns the text sources of the levels (tools/levels/src/LevelNN.txt) into Tiled maps
(assets/levels/Level<n>.tmj), checks the shipped maps and writes the level table.

usage: levels.py build            every source -> its .tmj
       levels.py check            the shipped maps obey the level rules
       levels.py table            docs/LEVELS.md from the shipped maps
       levels.py all              build, check, table
Bad sources and broken maps are named with file and line; the other levels go on; the exit
status is 1 when anything was wrong.

A source is a header, a grid and an object list:

    name: Green Start
    theme: overworld            overworld underground seafloor snow sky castle
    music: MUSIC_GAME_1         the level's music zone (an ESound name)
    sea: 10                     optional: every free cell up to row y 10 is swimming water
    pace: 2.5                   optional: the walking speed of the walkers drawn in the grid
    grid:
    <rows, top row first, all the same width; one character a tile or a simple object>
    end
    objects:
    <label> <Class> <x> <y> [WxH] [key=value ...]

Objects of the list stand at tile x, y (y up, the bottom-left tile is 0, 0): a point at the
tile's centre, or a WxH box whose bottom-left tile that is. Values: 12 int, 1.5 float,
true/false bool, @label a link to another object, name=Foo the object's name,
path=dx,dy;dx,dy... a polyline through those tile offsets from the object (its waypoints).
A label of "-" leaves the object unnamed for links.
"""
import argparse
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SRC_DIR = os.path.join(HERE, "src")
LEVELS_DIR = os.path.join(ROOT, "assets", "levels")
TILESETS_DIR = os.path.join(ROOT, "assets", "tilesets")
TEMPLATES_DIR = os.path.join(ROOT, "assets", "prefabs", "LevelObjects")
ESOUND_HPP = os.path.join(ROOT, "game", "level", "ESound.hpp")
TABLE_FILE = os.path.join(ROOT, "docs", "LEVELS.md")

TILE = 16
HEIGHT_LIMIT = 40
WIDTH_LIMIT = 400
LEVEL_TIME = 250.0      # seconds on the level timer
CAREFUL_PACE = 1.5      # tiles per second of a player who stops, waits and fights
SCREEN_WIDTH = 20       # tiles the camera shows across
MAX_GAP = 5             # tiles a running jump clears, at a stretch
MAX_SPIKES_LOW_CEILING = 4  # a row of spikes under a ceiling: the spikes and the ceiling squeeze the arc
CEILING_FROM = 10       # rows from here up that are solid make a column's ceiling
MAX_CLIMB = 4           # tiles a held jump rises onto
VIEW_TOP = 11.0         # the camera shows the rows up to about 11.5 (its centre at 6)

THEMES = {
    "overworld": "#6b8cff",
    "underground": "#1c1c2e",
    "seafloor": "#1f5f8f",
    "snow": "#b8d8f0",
    "sky": "#9fd4ff",
    "castle": "#2a1a1a",
}

# Terrain characters: layer, tile kind (None: shaped from the neighbours).
TERRAIN = {
    "#": ("Ground", None),
    "B": ("Ground", "block"),
    "=": ("Ground", None),
    "~": ("Water", "water_top"),
    "w": ("Water", "water"),
    ";": ("Sea", "water_top"),
    ":": ("Sea", "water"),
    "d": ("Deco", "deco"),
    "v": ("Deco", "wall"),
}

# Layers made from the grid, in drawing order, with the properties the level builder reads.
# Water zones sit on layer 4, away from the solid layer 9 that cannonballs bounce off.
LAYERS = [
    ("Sea", [("solid", "bool", True), ("isTrigger", "bool", True), ("tag", "string", "SeaCollider"),
             ("layer", "int", 4)], 0.6),
    ("Deco", [("collider", "bool", False)], 1.0),
    ("Ground", [], 1.0),
    ("Water", [("solid", "bool", True), ("isTrigger", "bool", True), ("tag", "string", "Water"),
               ("layer", "int", 4)], 0.8),
]

# Object characters: class, size in tiles (None: a point), fixed properties.
SIMPLE = {
    "P": ("Player", None, {"name": "Player"}),
    "o": ("Coin", None, {}),
    "b": ("BrickBreak", (1, 1), {}),
    "c": ("BrickCoin", (1, 1), {"numCoin": 1}),
    "C": ("BrickCoin", (1, 1), {"numCoin": 6}),
    "?": ("BrickSkill", (1, 1), {"skillType": 0}),
    "f": ("BrickSkill", (1, 1), {"skillType": 1}),
    "*": ("BrickSkill", (1, 1), {"skillType": 2}),
    "h": ("BrickCoin", (1, 1), {"hide": True, "numCoin": 1}),
    "H": ("BrickSkill", (1, 1), {"hide": True, "skillType": 0}),
    "!": ("BrickSkill", (1, 1), {"hide": True, "skillType": 2}),
    "m": ("EnemyNam", None, {}),
    "t": ("EnemyRua", None, {}),
    "g": ("EnemyRuaGai", None, {}),
    "n": ("EnemyNhim", None, {}),
    "x": ("EnemyCua", None, {}),
    "a": ("EnemyMa", None, {}),
    "q": ("EnemyBom", None, {}),
    "e": ("EnemyEch", None, {"maxNumJump": 3}),
    "N": ("EnemyNguoiTuyet", None, {}),
    "T": ("Trampoline", (1, 1), {}),
    "^": ("Thorny", (1, 1), {}),
    "|": ("EnemyChangeDirect", (1, 1), {}),
    "/": ("EnemyChangeDirect", (1, 1), {"clearAble": True}),
    "M": ("MileStone", None, {}),
    "F": ("Flag", (1, 8), {}),
    "K": ("Castle", (5, 5), {"name": "Castle"}),
    "V": (None, None, {"name": "ViewBoss"}),
}

# The type of every property a source may set; anything else is refused.
PROPERTY_TYPES = {
    "hide": "bool", "numCoin": "int", "skillType": "int", "guildSkill": "object", "eatAble": "bool",
    "ignoreStar": "bool", "followEnemyList": "string", "clearAble": "bool",
    "pipeOut": "object", "moveSteps": "object", "inType": "int", "outType": "int", "ladderType": "int",
    "id": "int", "music": "int", "bossId": "int", "blood": "int", "maxNumJump": "int",
    "moveToY": "float", "distanceXToRun": "float", "timeBetweenFire": "float",
    "forceVelocityY": "float", "seesawRotaionSpeed": "float", "velocity": "string", "walkVelocity": "string",
}

ENEMIES = ["EnemyNam", "EnemyRuaGai", "EnemyRua", "EnemyNhim", "EnemyCua", "EnemyMa", "EnemyBom", "EnemyEch",
           "EnemyCa", "EnemyCaChim", "EnemyFly", "EnemyFlyCa", "EnemyCannon", "EnemyFlower",
           "EnemyNguoiTuyet", "Boss", "Boss2"]
BOSSES = {"Boss", "Boss2"}
BRICKS = ["BrickBreak", "BrickCoin", "BrickSkill"]
FIXTURES = ["Pipe", "Ladder", "Trampoline", "Thorny", "FireFly", "MusicArea", "MileStone", "Flag", "Castle",
            "EnemyChangeDirect"]
# Objects that are areas, routes or markers, not bodies: they may overlap the ground.
NOT_BODIES = {"MusicArea", "EnemyChangeDirect", "EnemyCannon", "EnemyFlower"}
# The enemies that walk at their walkVelocity.
WALKERS = {"EnemyNam", "EnemyRuaGai", "EnemyRua", "EnemyNhim", "EnemyCua", "EnemyMa"}
# Areas whose collider is sized from their box in the map.
ZONES = {"MusicArea"}
LADDER_TYPES = ["NON", "FALL", "MOVE_STEP", "MOVE_STEP_LOOP", "SEESAW"]


class SourceError(Exception):
    def __init__(self, path, line, message):
        super().__init__("%s:%d: %s" % (path, line, message))


def esound_ids(path=ESOUND_HPP):
    with open(path) as f:
        return {m.group(1): int(m.group(2)) for m in re.finditer(r"(\w+)\s*=\s*(\d+)", f.read())}


def tile_kinds(theme):
    """The tile ids of a theme's tileset by kind name, and which are solid."""
    with open(os.path.join(TILESETS_DIR, theme + ".tsj")) as f:
        tileset = json.load(f)
    kinds, solid = {}, set()
    for t in tileset.get("tiles", []):
        kinds[t.get("type") or t.get("class")] = t["id"]
        if any(p["name"] == "solid" and p["value"] for p in t.get("properties", [])):
            solid.add(t["id"])
    return kinds, solid


# --- reading a source ---

def parse_value(path, line, key, text):
    if key == "path":
        points = []
        for pair in text.split(";"):
            try:
                dx, dy = pair.split(",")
                points.append((float(dx), float(dy)))
            except ValueError:
                raise SourceError(path, line, "path point %r is not dx,dy" % pair)
        if len(points) < 2:
            raise SourceError(path, line, "a path needs at least two points")
        return points
    if key == "name":
        return text
    if key == "music":
        sounds = esound_ids()
        if text not in sounds:
            raise SourceError(path, line, "unknown music %r" % text)
        return sounds[text]
    if key == "ladderType" and text in LADDER_TYPES:
        return LADDER_TYPES.index(text)
    kind = PROPERTY_TYPES.get(key)
    if kind is None:
        raise SourceError(path, line, "unknown property %r" % key)
    if kind == "object":
        if not text.startswith("@"):
            raise SourceError(path, line, "%s links an object: @label" % key)
        return ("link", text[1:])
    if key == "followEnemyList":
        return ("links", [t.lstrip("@") for t in text.split(",")])
    if kind == "string":
        return text
    try:
        if kind == "bool":
            if text not in ("true", "false"):
                raise ValueError
            return text == "true"
        if kind == "int":
            return int(text)
        return float(text)
    except ValueError:
        raise SourceError(path, line, "%s takes a %s, not %r" % (key, kind, text))


def parse_source(path, text):
    """A level source as a dict: header fields, grid rows (top first), objects."""
    level = {"path": path, "grid": [], "objects": []}
    lines = text.splitlines()
    section = "header"
    grid_line = 0
    labels = set()
    for number, raw in enumerate(lines, 1):
        if section == "grid":
            if raw.strip() == "end":
                section = "after"
                continue
            row = raw.rstrip()
            bad = [ch for ch in row if ch != "." and ch not in TERRAIN and ch not in SIMPLE]
            if bad:
                raise SourceError(path, number, "unknown grid character %r" % bad[0])
            if level["grid"] and len(row) != len(level["grid"][0]):
                raise SourceError(path, number, "grid row is %d wide, the first is %d" %
                                  (len(row), len(level["grid"][0])))
            level["grid"].append(row)
            continue
        line = raw.split("#", 1)[0].strip() if section != "objects" else raw.strip()
        if section == "objects" and line.startswith("#"):
            continue
        if not line:
            continue
        if section == "header":
            if line == "grid:":
                section = "grid"
                grid_line = number
                continue
            key, sep, value = line.partition(":")
            if not sep:
                raise SourceError(path, number, "expected 'key: value' or 'grid:'")
            key, value = key.strip(), value.strip()
            if key == "theme" and value not in THEMES:
                raise SourceError(path, number, "unknown theme %r" % value)
            if key == "music":
                if value not in esound_ids():
                    raise SourceError(path, number, "unknown music %r" % value)
            if key == "sea":
                if not value.isdigit():
                    raise SourceError(path, number, "the sea line is a row number y")
                value = int(value)
            elif key == "pace":
                try:
                    value = float(value)
                except ValueError:
                    raise SourceError(path, number, "the pace is tiles a second, not %r" % value)
            elif key not in ("name", "theme", "music"):
                raise SourceError(path, number, "unknown header field %r" % key)
            level[key] = value
        elif section == "after":
            if line != "objects:":
                raise SourceError(path, number, "expected 'objects:'")
            section = "objects"
        else:
            level["objects"].append(parse_object(path, number, line, labels))
    if section == "grid":
        raise SourceError(path, grid_line, "grid without 'end'")
    for key in ("name", "theme", "music"):
        if key not in level:
            raise SourceError(path, 1, "missing header field %r" % key)
    if not level["grid"]:
        raise SourceError(path, grid_line or 1, "no grid")
    if len(level["grid"]) > HEIGHT_LIMIT or len(level["grid"][0]) > WIDTH_LIMIT:
        raise SourceError(path, grid_line, "grid larger than %dx%d" % (WIDTH_LIMIT, HEIGHT_LIMIT))
    height, width = len(level["grid"]), len(level["grid"][0])
    for o in level["objects"]:
        for value in o["props"].values():
            targets = [value[1]] if isinstance(value, tuple) and value[0] == "link" else \
                value[1] if isinstance(value, tuple) else []
            for t in targets:
                if t not in labels:
                    raise SourceError(path, o["line"], "link to an unknown label @%s" % t)
        w, h = o["size"] or (1, 1)
        if not (0 <= o["x"] and o["x"] + w <= width and 0 <= o["y"] and o["y"] + h <= height):
            raise SourceError(path, o["line"], "object outside the %dx%d grid" % (width, height))
    level["line_of_row"] = grid_line + 1
    return level


def parse_object(path, number, line, labels):
    words = line.split()
    if len(words) < 4:
        raise SourceError(path, number, "expected '<label> <Class> <x> <y> [WxH] [key=value ...]'")
    label, cls = words[0], words[1]
    if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", cls):
        raise SourceError(path, number, "bad class name %r" % cls)
    try:
        x, y = int(words[2]), int(words[3])
    except ValueError:
        raise SourceError(path, number, "x and y are whole tiles")
    rest = words[4:]
    size = None
    if rest and re.fullmatch(r"\d+x\d+", rest[0]):
        w, h = rest.pop(0).split("x")
        size = (int(w), int(h))
    props = {}
    for word in rest:
        key, sep, value = word.partition("=")
        if not sep:
            raise SourceError(path, number, "expected key=value, not %r" % word)
        props[key] = parse_value(path, number, key, value)
    if label != "-":
        if label in labels:
            raise SourceError(path, number, "label %r used twice" % label)
        labels.add(label)
    return {"label": label, "cls": cls, "x": x, "y": y, "size": size, "props": props, "line": number}


# --- writing a map ---

def shaped_kind(grid, x, row, ch):
    height, width = len(grid), len(grid[0])

    def same(cx, cr):
        return 0 <= cx < width and 0 <= cr < height and grid[cr][cx] in "#=B"

    left, right = same(x - 1, row), same(x + 1, row)
    if ch == "=":
        return {(False, False): "single", (False, True): "cap_left", (True, False): "cap_right"}.get(
            (left, right), "cap")
    up = same(x, row - 1)
    if not up:
        return {(False, False): "pillar", (False, True): "top_left", (True, False): "top_right"}.get(
            (left, right), "top")
    return {(False, False): "pillar_bottom" if row == height - 1 else "pillar", (False, True): "left",
            (True, False): "right"}.get((left, right), "center")


def property_json(name, value, ids):
    if isinstance(value, tuple) and value[0] == "link":
        return {"name": name, "type": "object", "value": ids[value[1]]}
    if isinstance(value, tuple):
        return {"name": name, "type": "string", "value": ",".join(str(ids[t]) for t in value[1])}
    if isinstance(value, bool):
        return {"name": name, "type": "bool", "value": value}
    kind = PROPERTY_TYPES[name]
    return {"name": name, "type": kind, "value": float(value) if kind == "float" else value}


def simple_objects(level):
    """The objects painted as characters, in reading order; milestones numbered along x."""
    out = []
    grid = level["grid"]
    height = len(grid)
    for row, text in enumerate(grid):
        for x, ch in enumerate(text):
            if ch in SIMPLE:
                cls, size, fixed = SIMPLE[ch]
                y = height - row - 1  # a box grows up and right from its painted tile
                props = {k: v for k, v in fixed.items() if k != "name"}
                if cls in WALKERS and "pace" in level:
                    props["walkVelocity"] = "%g,0" % level["pace"]
                out.append({"label": "-", "cls": cls, "x": x, "y": y, "size": size, "props": props,
                            "name": fixed.get("name", ""), "line": level["line_of_row"] + row})
    stones = sorted((o for o in out if o["cls"] == "MileStone"), key=lambda o: (o["x"], o["y"]))
    for k, o in enumerate(stones, 1):
        o["props"]["id"] = k
    return out


def level_music_zones(level, objects):
    """The level's own music over every cell that no listed music zone covers, as boxes."""
    height, width = len(level["grid"]), len(level["grid"][0])
    covered = set()
    for o in objects:
        if o["cls"] == "MusicArea":
            w, h = o["size"] or (1, 1)
            covered |= {(x, y) for x in range(o["x"], o["x"] + w) for y in range(o["y"], o["y"] + h)}
    runs = []  # per column: the free vertical runs
    for x in range(width):
        col, y = [], 0
        while y < height:
            if (x, y) in covered:
                y += 1
                continue
            y0 = y
            while y < height and (x, y) not in covered:
                y += 1
            col.append((y0, y))
        runs.append(col)
    zones, x = [], 0
    music = esound_ids()[level["music"]]
    while x < width:
        x1 = x + 1
        while x1 < width and runs[x1] == runs[x]:
            x1 += 1
        for y0, y1 in runs[x]:
            zones.append({"label": "-", "cls": "MusicArea", "x": x, "y": y0, "size": (x1 - x, y1 - y0),
                          "props": {"music": music}, "name": "", "line": 0})
        x = x1
    return zones


def sea_cells(level):
    """Swimming water: every cell at or below the sea line, the top row its surface. The rock is
    painted too (the ground covers it), so that the zone is one box and the hero never passes
    from one box of water into the next."""
    grid, line = level["grid"], level.get("sea")
    height = len(grid)
    cells = {}
    if line is None:
        return cells
    for row in range(height - line - 1, height):
        for x in range(len(grid[row])):
            cells[(x, row)] = "water_top" if row == height - line - 1 else "water"
    return cells


def build_map(level):
    theme = level["theme"]
    kinds, _ = tile_kinds(theme)
    grid = level["grid"]
    height, width = len(grid), len(grid[0])
    objects = []
    for o in level["objects"]:
        o = dict(o)
        o["name"] = o["props"].pop("name", "") if "name" in o["props"] else ""
        objects.append(o)
    objects += simple_objects(level)
    objects[0:0] = level_music_zones(level, objects)
    ids = {}
    for k, o in enumerate(objects, 1):
        o["id"] = k
        if o["label"] != "-":
            ids[o["label"]] = k

    sea = sea_cells(level)
    layers = []
    for name, props, opacity in LAYERS:
        data = []
        used = False
        for row in range(height):
            for x in range(width):
                ch = grid[row][x]
                entry = TERRAIN.get(ch)
                if name == "Sea" and (x, row) in sea:
                    entry = ("Sea", sea[(x, row)])
                if not entry or entry[0] != name:
                    data.append(0)
                    continue
                kind = entry[1] or shaped_kind(grid, x, row, ch)
                data.append(kinds[kind] + 1)
                used = True
        if not used and name != "Ground":
            continue
        layer = {"id": len(layers) + 1, "name": name, "type": "tilelayer", "width": width, "height": height,
                 "x": 0, "y": 0, "opacity": opacity, "visible": True, "data": data}
        if props:
            layer["properties"] = [{"name": n, "type": t, "value": v} for n, t, v in props]
        layers.append(layer)

    placed = []
    for o in objects:
        placed.append(object_json(o, height, ids))
    layers.append({"id": len(layers) + 1, "name": "Objects", "type": "objectgroup", "draworder": "topdown",
                   "x": 0, "y": 0, "opacity": 1, "visible": True, "objects": placed})
    return {
        "compressionlevel": -1, "height": height, "width": width, "infinite": False,
        "orientation": "orthogonal", "renderorder": "right-down", "tiledversion": "1.8.2",
        "tileheight": TILE, "tilewidth": TILE, "type": "map", "version": "1.8",
        "nextlayerid": len(layers) + 1, "nextobjectid": len(objects) + 1,
        "backgroundcolor": THEMES[theme],
        "tilesets": [{"firstgid": 1, "source": "../tilesets/%s.tsj" % theme}],
        "layers": layers,
    }


def object_json(o, height, ids):
    out = {"id": o["id"], "name": o.get("name", ""), "type": o["cls"] or "", "x": 0, "y": 0,
           "width": 0, "height": 0, "rotation": 0, "visible": True}
    path = o["props"].get("path")
    if path:
        ox, oy = (o["x"] + 0.5) * TILE, (height - o["y"] - 0.5) * TILE
        out.update(x=ox, y=oy, polyline=[{"x": dx * TILE, "y": -dy * TILE} for dx, dy in path])
    elif o["size"]:
        w, h = o["size"]
        out.update(x=o["x"] * TILE, y=(height - o["y"] - h) * TILE, width=w * TILE, height=h * TILE)
    else:
        out.update(x=(o["x"] + 0.5) * TILE, y=(height - o["y"] - 0.5) * TILE, point=True)
    props = [property_json(k, v, ids) for k, v in sorted(o["props"].items()) if k != "path"]
    if o["cls"] in ZONES and o["size"]:  # the zone's collider takes the size drawn in the map
        props.append({"name": "size", "type": "string", "value": "%d,%d" % o["size"]})
    if props:
        out["properties"] = props
    return out


def write_json(path, data):
    text = json.dumps(data, indent=1, sort_keys=False) + "\n"
    with open(path, "w") as f:
        f.write(text)


def level_number(name):
    m = re.fullmatch(r"Level(\d+)\.(txt|tmj)", name)
    return int(m.group(1)) if m else None


def sources(folder=SRC_DIR):
    names = [n for n in os.listdir(folder) if level_number(n)]
    return sorted((os.path.join(folder, n) for n in names), key=lambda p: level_number(os.path.basename(p)))


def build_all(src=SRC_DIR, out=LEVELS_DIR, say=print):
    ok = True
    for path in sources(src):
        try:
            with open(path) as f:
                level = parse_source(path, f.read())
            target = os.path.join(out, "Level%d.tmj" % level_number(os.path.basename(path)))
            write_json(target, build_map(level))
        except SourceError as e:
            say("error: %s" % e)
            ok = False
    return ok


# --- reading a map back and checking it ---

class MapView:
    """What the checks and the table need from a .tmj: solid cells and objects in tile units."""

    def __init__(self, path):
        self.path = path
        with open(path) as f:
            data = json.load(f)
        self.width, self.height = data["width"], data["height"]
        source = data["tilesets"][0]["source"]
        self.theme = os.path.splitext(os.path.basename(source))[0]
        _, solid_ids = tile_kinds(self.theme)
        self.solid = [[False] * self.width for _ in range(self.height)]
        self.water = [[False] * self.width for _ in range(self.height)]
        self.objects = []
        for layer in data["layers"]:
            props = {p["name"]: p["value"] for p in layer.get("properties", [])}
            if layer["type"] == "tilelayer":
                if props.get("isTrigger"):
                    for i, gid in enumerate(layer["data"]):
                        if gid and props.get("tag") == "Water":
                            self.water[self.height - i // self.width - 1][i % self.width] = True
                    continue
                for i, gid in enumerate(layer["data"]):
                    if gid and ((gid - 1) in solid_ids or props.get("solid")) and props.get("collider", True):
                        self.solid[self.height - i // self.width - 1][i % self.width] = True
            else:
                for o in layer["objects"]:
                    self.objects.append(self._object(o))

    def _object(self, o):
        x, y = o["x"] / TILE, self.height - o["y"] / TILE
        w, h = o.get("width", 0) / TILE, o.get("height", 0) / TILE
        box = None if o.get("point") or "polyline" in o else (x, y - h, x + w, y)
        path = [(x + p["x"] / TILE, y - p["y"] / TILE) for p in o.get("polyline", [])]
        centre = ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2) if box else (x, y)
        return {"id": o["id"], "name": o.get("name", ""), "cls": o.get("type") or o.get("class", ""),
                "box": box, "at": centre, "path": path,
                "props": {p["name"]: p["value"] for p in o.get("properties", [])},
                "types": {p["name"]: p["type"] for p in o.get("properties", [])}}

    def is_solid(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height and self.solid[y][x]

    def of(self, cls):
        return [o for o in self.objects if o["cls"] == cls]

    def named(self, name):
        return [o for o in self.objects if o["name"] == name]

    def ridden_columns(self):
        """Columns a platform crosses: a gap there is ridden over, not jumped."""
        out = set()
        for o in self.of("Ladder"):
            xs = [p[0] for p in o["path"]] or ([o["box"][0], o["box"][2]] if o["box"] else [o["at"][0]])
            out |= set(range(int(min(xs) - 1.5), int(math.ceil(max(xs) + 1.5))))
        return out

    def gaps(self):
        """The jumps left of the flag: runs of columns without footing (a pit, or spikes) that
        no platform crosses, as (first column, width, spikes over a ceiling's whole width)."""
        flags = self.of("Flag")
        end = int(flags[0]["at"][0]) if flags else self.width
        ridden = self.ridden_columns()
        spiked = {int(o["at"][0]) for o in self.of("Thorny")}
        out, start = [], None
        for x in range(end + 1):
            footing = x == end or x in ridden or (x not in spiked and
                                                 any(self.solid[y][x] for y in range(0, min(self.height, 9))))
            if not footing and start is None:
                start = x
            elif footing and start is not None:
                covered = all(any(self.solid[y][c] for y in range(CEILING_FROM, self.height)) for c in range(start, x))
                out.append((start, x - start, covered and any(c in spiked for c in range(start, x))))
                start = None
        return out

    def widest_gap(self):
        """The widest jump (see gaps)."""
        return max((width for _, width, _ in self.gaps()), default=0)

    def surface(self, x):
        """The height a walker stands at in column x: the top of the highest solid run under
        the ceiling rows; None over a pit."""
        tops = [y + 1 for y in range(min(self.height, 10)) if self.solid[y][x] and
                (y + 1 >= self.height or not self.solid[y + 1][x])]
        return max(tops) if tops else None

    def walls(self):
        """Solid climbs higher than a jump (column x, rise) with no trampoline or lift before them."""
        helpers = [int(o["at"][0]) for o in self.of("Trampoline")]
        helpers += [int(p[0]) for o in self.of("Ladder") for p in o["path"]]
        out, last = [], None
        for x in range(self.width):
            here = self.surface(x)
            if here is not None and last is not None and here - last > MAX_CLIMB and \
                    all(self.solid[y][x] for y in range(last, here)) and \
                    not any(x - 10 <= h <= x for h in helpers):
                out.append((x, here - last))
            if here is not None:
                last = here
        return out


def template_names(folder=TEMPLATES_DIR):
    if not os.path.isdir(folder):
        return set()
    return {os.path.splitext(n)[0] for n in os.listdir(folder) if n.endswith(".json")}


def template_has_child(cls, child, folder=TEMPLATES_DIR):
    """Whether the stored tree of a template holds an object named child; None when absent."""
    path = os.path.join(folder, cls + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        text = f.read()
    return ('"name": "%s"' % child) in text or ('"name":"%s"' % child) in text


def check_map(view, number):
    """The broken rules of one map (list of texts) and its warnings."""
    errors, warnings = [], []

    def err(text, o=None):
        errors.append("%s: %s%s" % (view.path, "object %d: " % o["id"] if o else "", text))

    for name in ("Player", "Castle"):
        found = view.named(name)
        if len(found) != 1:
            err("%d objects named %r, one expected" % (len(found), name))
    doors = view.named("CastleDoor")
    if len(doors) > 1:
        err("%d objects named 'CastleDoor'" % len(doors))
    elif not doors:
        has = template_has_child("Castle", "CastleDoor")
        if has is None:
            warnings.append("no 'CastleDoor' placed and no Castle template yet to hold one")
        elif not has:
            err("no 'CastleDoor': neither placed nor inside the Castle template")
    flags = view.of("Flag")
    if len(flags) != 1:
        err("%d Flags, one expected" % len(flags))
    stones = sorted(view.of("MileStone"), key=lambda o: o["at"][0])
    if not 1 <= len(stones) <= 3:
        err("%d milestones, one to three expected" % len(stones))
    ids = [o["props"].get("id") for o in stones]
    if any(i is None for i in ids) or ids != sorted(set(ids)) or len(set(ids)) != len(ids):
        err("milestone ids %s do not rise along x" % ids)
    by_id = {o["id"]: o for o in view.objects}
    for o in view.objects:
        for key, kind in o["types"].items():
            value = o["props"][key]
            targets = [value] if kind == "object" else \
                [int(t) for t in str(value).split(",") if t.strip()] if key == "followEnemyList" else []
            for t in targets:
                if t not in by_id:
                    err("%s links to a missing object %s" % (key, t), o)
    for pipe in view.of("Pipe"):
        out = pipe["props"].get("pipeOut")
        if pipe["props"].get("inType") == 1 and not out:
            err("a pipe to enter without pipeOut", pipe)
        if out in by_id:
            target = by_id[out]
            if target["cls"] != "Pipe":
                err("pipeOut leads to a %s, not a Pipe" % target["cls"], pipe)
            elif target["props"].get("outType") not in (1, 2):
                err("exit pipe %d has outType %s, UP (1) or FALL (2) needed" %
                    (out, target["props"].get("outType", 0)), pipe)
    for o in view.objects:
        if o["cls"] in NOT_BODIES or not o["cls"] or o["path"]:
            continue
        if o["box"]:
            x0, y0, x1, y1 = o["box"]
            cells = [(x, y) for x in range(int(x0), int(math.ceil(x1))) for y in range(int(y0), int(math.ceil(y1)))]
        else:
            cells = [(int(o["at"][0]), int(o["at"][1]))]
        if any(view.is_solid(x, y) for x, y in cells):
            err("%s inside solid ground" % o["cls"], o)
    for o in view.objects:
        if o["cls"] and o["cls"] not in ZONES and o["at"][1] > VIEW_TOP:
            err("%s at height %.1f, above what the camera shows (%.1f)" % (o["cls"], o["at"][1], VIEW_TOP), o)
    for hero in view.named("Player"):
        x, y = int(hero["at"][0]), int(hero["at"][1])
        if not any(view.is_solid(x, y - k) for k in range(1, 3)) or view.is_solid(x, y):
            err("the Player does not stand on ground at the start", hero)
    if flags:
        run = flags[0]["at"][0] / CAREFUL_PACE
        if run > LEVEL_TIME:
            err("the flag is %d tiles in: %.0f s at a careful pace, more than the %d s timer" %
                (flags[0]["at"][0], run, LEVEL_TIME))
    if number % 10 == 0:
        if len(view.named("ViewBoss")) != 1:
            err("a boss level needs one 'ViewBoss'")
        if not any(view.of(b) for b in BOSSES):
            err("a boss level without a boss")
    boss_ids = [o["props"].get("bossId") for b in BOSSES for o in view.of(b)]
    if len(set(boss_ids)) != len(boss_ids) or None in boss_ids:
        err("boss ids %s are not distinct" % boss_ids)
    for cls in ("Ladder", "FireFly", "EnemyFly", "EnemyCa", "EnemyFlyCa", "Boss", "Boss2", "EnemyCannon"):
        for o in view.of(cls):
            moving = cls != "Ladder" or o["props"].get("ladderType") in (2, 3)
            if moving and len(o["path"]) < 2:
                err("%s without a route of two points or more" % cls, o)
    for x, width, squeezed in view.gaps():
        limit = MAX_SPIKES_LOW_CEILING if squeezed else MAX_GAP
        if width > limit:
            err("a gap of %d tiles at x %d with no platform: %d is the widest fair jump%s" %
                (width, x, limit, " over spikes under a ceiling" if squeezed else ""))
    for x, rise in view.walls():
        err("a climb of %d tiles at x %d with no trampoline or lift: %d is the highest jump" % (rise, x, MAX_CLIMB))
    templates = template_names()
    missing = sorted({o["cls"] for o in view.objects if o["cls"]} - templates)
    if missing:
        warnings.append("%s: templates not under assets/prefabs/LevelObjects yet: %s" %
                        (view.path, ", ".join(missing)))
    return errors, warnings


def shipped(folder=LEVELS_DIR):
    return sources(folder)


def check_all(folder=LEVELS_DIR, say=print, expected=80):
    ok = True
    paths = shipped(folder)
    numbers = [level_number(os.path.basename(p)) for p in paths]
    if expected and numbers != list(range(1, expected + 1)):
        say("error: %s: levels %s are missing" % (folder, sorted(set(range(1, expected + 1)) - set(numbers))))
        ok = False
    missing_templates, said = set(), set()
    for path in paths:
        try:
            view = MapView(path)
        except (OSError, ValueError, KeyError, IndexError) as e:
            say("error: %s: unreadable map: %s" % (path, e))
            ok = False
            continue
        errors, warnings = check_map(view, level_number(os.path.basename(path)))
        for e in errors:
            say("error: " + e)
        for w in warnings:
            if "templates not under" in w:
                missing_templates |= set(w.split(": ")[-1].split(", "))
            elif w not in said:
                said.add(w)
                say("warning: " + w + (" (first seen in %s)" % path if "CastleDoor" in w else ""))
        ok = ok and not errors
    if missing_templates:
        say("warning: templates used but not under assets/prefabs/LevelObjects yet: " +
            ", ".join(sorted(missing_templates)))
    return ok


# --- the table ---

NOT_RECORDED = "not yet recorded"  # a level whose replay has no result in RESULTS_FILE
# What `bricklands --verify-levels` printed for the shipped replays, one line a level.
RESULTS_FILE = os.path.join(ROOT, "replays", "results.txt")
# Counts added after the frames ("kills K bullets B") are read past.
RESULT_LINE = re.compile(r"level (\d+): WIN score (\d+) coins \d+ stars \d+ frames (\d+)(?: [a-z]+ \d+)*$")


def replay_results(path=RESULTS_FILE):
    """{level: (seconds, score)} of the won replays, from the level check's lines."""
    results = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                m = RESULT_LINE.match(line.strip())
                if m:
                    results[int(m.group(1))] = (int(m.group(3)) / 60.0, int(m.group(2)))
    return results

def short(cls):
    return cls[5:] if cls.startswith("Enemy") else cls


def summary(view):
    enemies = {}
    for o in view.objects:
        if o["cls"] in ENEMIES:
            enemies[o["cls"]] = enemies.get(o["cls"], 0) + 1
    coins = len(view.of("Coin")) + sum(o["props"].get("numCoin", 0) for o in view.of("BrickCoin"))
    hidden = sum(1 for o in view.objects if o["cls"] in BRICKS and o["props"].get("hide"))
    length = view.width
    music = sorted({o["props"].get("music") for o in view.of("MusicArea")})
    names = {v: k for k, v in esound_ids().items()}
    fixtures = sorted({o["cls"] for o in view.objects if o["cls"] in FIXTURES + BRICKS})
    ladders = sorted({LADDER_TYPES[o["props"].get("ladderType", 0)] for o in view.of("Ladder")})
    count = sum(n for k, n in enemies.items())
    return {
        "theme": view.theme, "length": length, "enemies": enemies, "coins": coins, "hidden": hidden,
        "checkpoints": len(view.of("MileStone")),
        "boss": ", ".join(sorted({o["cls"] for b in BOSSES for o in view.of(b)})) or "-",
        "music": ", ".join(names.get(m, str(m)) for m in music),
        "per_screen": count / max(1.0, length / SCREEN_WIDTH), "gap": view.widest_gap(),
        "fixtures": fixtures, "ladders": ladders,
        "sea": view_has_tag(view, "SeaCollider"),
        "rides": any(o["props"].get("pipeOut") for o in view.of("Pipe")),
        "water": any(any(r) for r in view.water),
    }


STRETCH = 16           # columns in a stretch of the repetition measure
REPEAT_ALL = 0.10      # goals: share of all stretches found identically in another level
REPEAT_ONE = 0.25      # and in any one level
ZONES = {"MusicArea", ""}  # trigger zones and marks; not part of what a level looks like


def columns(view):
    """Each column of the map as what a player meets there, bottom row first: solid or not, and
    the classes of the objects placed in the cell; the empty cells at the top left out."""
    placed = {}
    for o in view.objects:
        if o["cls"] not in ZONES:
            placed.setdefault((int(o["at"][0]), int(o["at"][1])), set()).add(o["cls"])
    out = []
    for x in range(view.width):
        column = [("S" if view.solid[y][x] else "") + "|".join(sorted(placed.get((x, y), ())))
                  for y in range(view.height)]
        while column and not column[-1]:
            column.pop()
        out.append(tuple(column))
    return out


def repetition(views):
    """For {level: MapView}, the share of each level's 16-column stretches (every starting column)
    that occur cell by cell in another level, and the share over all levels together."""
    stretches, where = {}, {}
    for n, view in views.items():
        cols = columns(view)
        stretches[n] = [tuple(cols[x:x + STRETCH]) for x in range(max(0, len(cols) - STRETCH + 1))]
        for s in stretches[n]:
            where.setdefault(s, set()).add(n)
    shares, repeated, total = {}, 0, 0
    for n, own in stretches.items():
        r = sum(1 for s in own if where[s] - {n})
        shares[n] = r / len(own) if own else 0.0
        repeated, total = repeated + r, total + len(own)
    return shares, (repeated / total if total else 0.0)


def view_has_tag(view, tag):
    with open(view.path) as f:
        data = json.load(f)
    return any(any(p["name"] == "tag" and p["value"] == tag for p in l.get("properties", []))
               for l in data["layers"])


def source_names(src=SRC_DIR):
    names = {}
    for path in sources(src):
        with open(path) as f:
            for line in f:
                if line.startswith("name:"):
                    names[level_number(os.path.basename(path))] = line.split(":", 1)[1].strip()
                    break
    return names


def table(folder=LEVELS_DIR, results_path=RESULTS_FILE):
    rows, first, stats = [], {}, {}
    names = source_names()
    results = replay_results(results_path)
    views = {level_number(os.path.basename(path)): MapView(path) for path in shipped(folder)}
    repeated, repeated_all = repetition(views)
    for n, view in sorted(views.items()):
        s = stats[n] = summary(view)
        kinds = list(s["enemies"]) + s["fixtures"] + ["Ladder " + t for t in s["ladders"]]
        for key, present in (("SeaCollider (swimming)", s["sea"]), ("Water (deadly)", s["water"]),
                             ("hidden brick", s["hidden"]), ("pipe ride (bonus room)", s["rides"])):
            if present:
                kinds.append(key)
        for key in kinds:
            first.setdefault(key, n)
        enemies = ", ".join("%s %d" % (short(k), s["enemies"][k]) for k in ENEMIES if k in s["enemies"]) or "-"
        time, score = ("%.1f s" % results[n][0], str(results[n][1])) if n in results else (NOT_RECORDED, NOT_RECORDED)
        rows.append("| %d | %s | %s | %d | %s | %.1f | %d | %d | %d | %d | %s | %s | %d %% | %s | %s |" %
                    (n, names.get(n, "?"), s["theme"], s["length"], enemies, s["per_screen"], s["gap"], s["coins"],
                     s["hidden"], s["checkpoints"], s["boss"], s["music"], round(100 * repeated[n]), time, score))
    out = ["# Levels", "",
           "Written by `tools/levels/levels.py table` from the shipped maps; do not edit by hand.",
           "The sources are `tools/levels/src/LevelNN.txt` (see `tools/levels/README.md`).", "",
           "Length is the map's width in tiles; enemies per screen count one screen as %d tiles;" % SCREEN_WIDTH,
           "the widest gap is the widest jump: columns without footing (a pit or a row of spikes) that no platform crosses.",
           "Replay time and score are those of the level's replay (`replays/Level<n>.replay`) as",
           "`bricklands --verify-levels` plays it (`replays/results.txt`).",
           "Repeated is the share of the level's %d-column stretches (solid ground and the objects placed," % STRETCH,
           "by class, cell by cell; zones left out) that occur identically in another level.", "",
           "Repeated over all levels: %d %% (goal: at most %d %%; at most %d %% in any one level; the most: %d %%)." % (
               round(100 * repeated_all), round(100 * REPEAT_ALL), round(100 * REPEAT_ONE),
               round(100 * max(repeated.values(), default=0))), "",
           "| Level | Name | Theme | Length | Enemies | Enemies/screen | Widest gap | Coins | Hidden bricks | "
           "Checkpoints | Boss | Music | Repeated | Replay time | Score |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"] + rows
    out += ["", "## The rise, ten levels at a time", "",
            "| Levels | Enemies per screen (mean) | Widest gap | Mean length | Hidden bricks | Replay time (mean) |",
            "|---|---|---|---|---|---|"]
    for first_level in range(1, max(stats) + 1, 10):
        levels_here = [k for k in range(first_level, first_level + 10) if k in stats]
        group = [stats[k] for k in levels_here]
        times = [results[k][0] for k in levels_here if k in results]
        out.append("| %d-%d | %.1f | %d | %d | %d | %s |" % (
            first_level, first_level + len(group) - 1, sum(g["per_screen"] for g in group) / len(group),
            max(g["gap"] for g in group), sum(g["length"] for g in group) // len(group),
            sum(g["hidden"] for g in group), "%.1f s" % (sum(times) / len(times)) if times else NOT_RECORDED))
    out += ["", "## Where each kind first appears", "", "| Kind | First level |", "|---|---|"]
    out += ["| %s | %d |" % (k, first[k]) for k in sorted(first, key=lambda k: (first[k], k))]
    return "\n".join(out) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0], epilog=__doc__.split("\n\n")[1],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=("build", "check", "table", "all"))
    argv = [argv[0], parser.parse_args(argv[1:]).command]
    ok = True
    if argv[1] in ("build", "all"):
        ok = build_all() and ok
    if argv[1] in ("check", "all"):
        ok = check_all() and ok
    if argv[1] in ("table", "all"):
        with open(TABLE_FILE, "w") as f:
            f.write(table())
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
