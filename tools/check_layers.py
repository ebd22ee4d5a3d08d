#!/usr/bin/env python3
"""Checks that the code's folders include each other only downwards, so no two include each other.

The engine never includes the game or the app, the game never the app; inside game/ each folder
may include its own files and those of the folders listed before it in GAME_LAYERS.

usage: check_layers.py [ROOT]   exits 1 and names every include that goes up, with its line.
"""
import os
import re
import sys

# game/'s folders from the bottom up: what is shared by all, the player's data, the stand-in
# services, the server link, what a level object sees of its level, the level's objects, the
# hero, the enemies, the level's camera and controls, then the screens and dialogs.
GAME_LAYERS = ["framework", "data", "services", "online", "level", "world", "player", "enemy", "session", "ui"]
TOP = ["engine", "game", "app"]
INCLUDE = re.compile(r'\s*#\s*include\s+"((engine|game|app)/[^"]+)"')


def layer_of(path):
    """(top folder, game folder or None) of a path relative to the root."""
    parts = path.split("/")
    sub = parts[1] if parts[0] == "game" and len(parts) > 2 else None
    return parts[0], sub


def upward(src, dst):
    """Why the include of dst from src goes up, or None."""
    (src_top, src_sub), (dst_top, dst_sub) = layer_of(src), layer_of(dst)
    if TOP.index(dst_top) > TOP.index(src_top):
        return f"{src_top}/ includes {dst_top}/"
    if src_top == dst_top == "game" and src_sub != dst_sub:
        if src_sub is None or dst_sub is None:
            return None  # the registry of every component at game/'s top may include any folder
        for sub in (src_sub, dst_sub):
            if sub not in GAME_LAYERS:
                return f"game/{sub}/ has no place in the layers"
        if GAME_LAYERS.index(dst_sub) > GAME_LAYERS.index(src_sub):
            return f"game/{src_sub}/ includes game/{dst_sub}/, which lies above it"
    return None


def problems(root):
    for top in TOP:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".hpp", ".cpp", ".h")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if m and (why := upward(path, m.group(1))):
                            yield f"{path}:{number}: {why} ({m.group(1)})"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    found = list(problems(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} includes go up the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
