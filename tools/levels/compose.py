#!/usr/bin/env python3
"""Lays out the 80 levels from set pieces and writes their text sources (tools/levels/src).

usage: compose.py [N ...]     all levels, or only those numbered

Levels 1 to 20 follow hand-written recipes: each brings in one or two new things in a calm
stretch before mixing them with what came before. From level 21 on a recipe is drawn per level
from the set pieces its theme offers, with a seed of the level's number (so the output never
changes by itself) and a difficulty that rises with the number: more enemies per screen, wider
gaps, faster traps, fewer power-ups. Every tenth level ends in a boss arena.
"""
import argparse
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SRC_DIR = os.path.join(HERE, "src")
HEIGHT = 15
BASE = 2  # top of the usual ground: rows y 0 and 1 are earth
CEILING = 10  # caves and castles are closed from this row up, low enough for the camera to show

MUSIC = {"overworld": "MUSIC_GAME_1", "underground": "MUSIC_GAME_2", "seafloor": "MUSIC_GAME_3",
         "snow": "MUSIC_GAME", "sky": "MUSIC_GAME_3", "castle": "MUSIC_GAME_2"}
BOSS_MUSIC = "MUSIC_GAME_4"
BONUS_MUSIC = "MUSIC_GAME_2"


class Layout:
    """A level being laid out left to right: cells, listed objects and the ground's height."""

    def __init__(self, number, theme, name, difficulty):
        self.number, self.theme, self.name, self.d = number, theme, name, difficulty
        self.rng = random.Random(number * 7919)
        self.cells = {}
        self.objects = []
        self.tops = []      # per column: the first free row above the footing, None over a pit
        self.x = 0
        self.top = BASE
        self.count = 0
        self.sea = theme == "seafloor"
        self.ceiling = theme in ("underground", "castle")

    # --- drawing ---

    def put(self, x, y, ch):
        if not 0 <= y < HEIGHT:
            return
        if self.cells.get((x, y), ".") in "#B=" and ch not in "#B=":
            raise ValueError("level %d: %r would cut into the ground at %d, %d" % (self.number, ch, x, y))
        self.cells[(x, y)] = ch

    def free(self, x, y):
        return self.cells.get((x, y), ".") in ".:;"

    def column(self, top):
        """One column of ground up to top (None: a pit); in the sky, a cloud bank two thick."""
        x = self.x
        if top is not None:
            for y in range(max(0, top - 2) if self.theme == "sky" else 0, top):
                self.put(x, y, "#")
        self.tops.append(top)
        self.x += 1

    def ground(self, n, top=None):
        if top is not None:
            self.top = top
        start = self.x
        for _ in range(n):
            self.column(self.top)
        return start

    def label(self, stem):
        self.count += 1
        return "%s%d" % (stem, self.count)

    def add(self, cls, x, y, size=None, label=None, **props):
        label = label or "-"
        words = [label, cls, str(x), str(y)]
        if size:
            words.append("%dx%d" % size)
        for key, value in props.items():
            if isinstance(value, bool):
                value = "true" if value else "false"
            words.append("%s=%s" % (key, value))
        self.objects.append(" ".join(words))
        return label

    def route(self, cls, x, y, points, **props):
        """A fixture that follows its own polyline: its moveSteps are the line's points. Platforms
        and fireballs speed up from 2 to 3.5 tiles a second over the game."""
        label = self.label(cls.lower())
        speed = 2 + round(self.d * 1.5, 1)
        if speed > 2:
            props["velocity"] = "%g,%g,0" % (speed, speed)
        return self.add(cls, x, y, label=label, moveSteps="@" + label, path=self.path(points), **props)

    @staticmethod
    def path(points):
        return ";".join("%g,%g" % p for p in points)

    # --- pieces ---

    def start(self, n=10):
        # the camera starts centred on the hero: half a screen of ground to its left
        base = BASE + 2 if self.theme == "sky" else BASE  # clouds float over open sky
        s = self.ground(n + 8, base)
        self.put(s + 11, base, "P")

    def flat(self, n, enemies="", coins=0, bricks=None):
        """Plain ground with walkers spread over its right part and a brick row above."""
        s = self.ground(n)
        if bricks:
            b0 = s + max(1, (n - len(bricks)) // 2)
            for k, ch in enumerate(bricks):
                if ch != " ":
                    self.put(b0 + k, self.top + 3, ch)
        for k in range(coins):
            self.put(s + 1 + k, self.top + (5 if bricks else 1), "o")
        for k, ch in enumerate(enemies):
            x = s + n - 2 - k * 3
            if x > s:
                self.put(x, self.top, ch)
        return s

    def guided_brick(self, n=12, kind=0):
        """An item brick with its item shown on top, as a hint; the hint goes when it is struck."""
        s = self.ground(n)
        guide = self.label("guide")
        self.add("BrickSkill", s + 5, self.top + 3, (1, 1), skillType=kind, guildSkill="@" + guide)
        self.add("Skill", s + 5, self.top + 4, label=guide, skillType=kind)
        self.put(s + 4, self.top + 3, "b")
        self.put(s + 6, self.top + 3, "b")
        return s

    def gap(self, w, water=False, fish=0, coins=True):
        s = self.x
        for _ in range(w):
            self.column(None)
        if water:  # its surface a tile under the banks: only a hero that falls in touches it
            for x in range(s, s + w):
                for y in range(0, self.top - 2):
                    self.put(x, y, "w")
                self.put(x, max(0, self.top - 2), "~")
        if coins and w >= 2:
            for k in range(w):
                self.put(s + k, self.top + 2 + (1 if 0 < k < w - 1 else 0), "o")
        for x in range(s + 1, s + w, 2)[:fish]:  # listed, not painted: the water stays whole
            self.add("EnemyCaChim", x, max(0, self.top - 2))
        return s

    def step(self, dy, n=4, enemies=""):
        self.top = max(1, min(8, self.top + dy))
        return self.flat(n, enemies)

    def stairs(self, h, down=True, gap=0):
        """Blocks rising h steps (and falling again, with an optional pit between)."""
        base = self.top
        for k in range(1, h + 1):
            x = self.ground(1)
            for y in range(base, base + k):
                self.put(x, y, "B")
        self.ground(1)
        for y in range(base, base + h):
            self.put(self.x - 1, y, "B")
        if gap:
            self.gap(gap, coins=False)
        if down:
            for k in range(h, 0, -1):
                x = self.ground(1)
                for y in range(base, base + k):
                    self.put(x, y, "B")
        self.ground(2)

    def ledges(self, n, enemies=""):
        """Floating ledges over the ground with coins and a walker kept in by turn markers."""
        s = self.ground(n)
        y = self.top + 3
        x0 = s + 2
        w = min(6, n - 4)
        for k in range(w):
            self.put(x0 + k, y, "=")
            self.put(x0 + k, y + 1, "o")
        if enemies:
            self.put(x0 + w // 2, y + 1, enemies[0])
            self.put(x0 - 1, y + 1, "|")
            self.put(x0 + w, y + 1, "|")
        return s

    def pipe(self, raise_by=0, flower=False):
        s = self.ground(4)
        for y in range(self.top, self.top + raise_by):
            self.put(s + 1, y, "B")
            self.put(s + 2, y, "B")
        y = self.top + raise_by
        self.add("Pipe", s + 1, y, (2, 2))
        if flower:
            # sunk in the pipe's middle, it shows a tile and a half when it rises its 2 tiles; only
            # fire reaches it, so it does not count against the kill star
            self.add("EnemyFlower", s + 1, y, (2, 2), ignoreStar=True)
        return s

    def bonus_room(self, coins=12, extra="C"):
        """A pipe into a sealed room under a mesa, full of coins, and a pipe out past the mesa."""
        t = self.top
        s = self.ground(4)
        room_in, room_out, back = self.label("roomIn"), self.label("roomOut"), self.label("back")
        self.add("Pipe", s + 1, t, (2, 2), label=self.label("bonus"), inType=1, pipeOut="@" + room_in)
        for k in range(1, 5):
            x = self.ground(1)
            for y in range(t, t + k):
                self.put(x, y, "B")
        m = self.x
        for _ in range(14):
            x = self.ground(1)
            for y in range(t, t + 5):
                self.put(x, y, "#")
        for x in range(m + 1, m + 13):
            for y in range(t, t + 4):
                self.cells.pop((x, y), None)
        self.add("Pipe", m + 1, t, (2, 2), label=room_in, outType=1)
        self.add("Pipe", m + 11, t, (2, 2), label=room_out, inType=1, pipeOut="@" + back)
        placed = 0
        for y in (t, t + 1, t + 2):
            for x in range(m + 4, m + 10):
                if placed < coins:
                    self.put(x, y, "o")
                    placed += 1
        if extra:
            self.put(m + 6, t + 3, extra)
        self.add("MusicArea", m + 1, t, (12, 4), music=BONUS_MUSIC)
        for k in range(4, 0, -1):
            x = self.ground(1)
            for y in range(t, t + k):
                self.put(x, y, "B")
        s2 = self.ground(5)
        self.add("Pipe", s2 + 2, t, (2, 2), label=back, outType=1)
        self.ground(2)

    def platform_gap(self, w, kind="MOVE_STEP"):
        """A pit too wide to jump, crossed on a moving, falling or tilting platform."""
        if kind == "SEESAW":
            w = min(w, 7)  # a seesaw tips for as long as it is stood on: one, as a stepping stone
        s = self.gap(w, coins=False)
        y = self.top - 1
        if kind == "MOVE_STEP":
            self.route("Ladder", s + 1, y, [(0, 0), (w - 3, 0)], ladderType="MOVE_STEP")
        elif kind == "LIFT":
            self.route("Ladder", s + w // 2, y, [(0, 0), (0, 4)], ladderType="MOVE_STEP")
            self.put(s + w // 2, min(y + 7, 10), "o")
        elif kind == "MOVE_STEP_LOOP":
            self.route("Ladder", s + 1, y, [(0, 0), (w - 3, 0), (w - 3, 3), (0, 3)], ladderType="MOVE_STEP_LOOP")
        else:
            tilt = {} if kind == "FALL" else {"seesawRotaionSpeed": 25.0}  # slow enough to hop off
            for x in range(s + 1, s + w - 2, 4):
                self.add("Ladder", x, y, (3, 1), ladderType=kind, **tilt)
                self.put(x + 1, y + 3, "o")
        return s

    def trampoline(self, wall=6):
        wall = min(wall, 9 - self.top)  # the coins over the wall stay in the camera's sight
        s = self.ground(4)
        self.add("Trampoline", s + 2, self.top, (1, 1), forceVelocityY=22.0)
        w0 = self.x
        for _ in range(3):
            x = self.ground(1)
            for y in range(self.top, self.top + wall):
                self.put(x, y, "#")
        for k in range(3):
            self.put(w0 + k, self.top + wall + 1, "o")
        self.ground(3)

    def water_gap(self, w, fish):
        return self.gap(w, water=True, fish=fish, coins=False)

    def spikes(self, n, lead=3):
        s = self.ground(lead + n + 3)
        for x in range(s + lead, s + lead + n):
            self.put(x, self.top, "^")
            self.put(x, self.top + 3, "o")
        return s

    def firefly_gap(self, w=3):
        s = self.gap(w, water=self.theme == "castle", coins=False)
        self.route("FireFly", s + w // 2, 0, [(0, 0), (0, self.top + 5)])
        return s

    def cannon(self, reach=14):
        """A cannon on the ground: its balls fly at the hero's height, to be jumped."""
        s = self.ground(8)
        x = s + 6
        for k in range(3):
            self.put(s + 1 + k, self.top + 3, "o")
        self.add("EnemyCannon", x, self.top, ignoreStar=True, path=self.path([(-reach, 0), (-1, 0)]))
        return s

    def fly_patrol(self, n=10):
        s = self.flat(n)
        self.add("EnemyFly", s + n - 2, self.top + 3, path=self.path([(0, 0), (-(n - 4), 0)]))
        return s

    def fly_over_gap(self, w):
        s = self.gap(w, coins=False)
        self.add("EnemyFly", s + w - 1, self.top + 3, path=self.path([(0, 0), (0, 3), (-(w - 2), 3), (-(w - 2), 0)]))
        return s

    def fish(self, n=12, enemies=2, dart=False):
        """An underwater stretch: a patrolling fish, crabs on the floor, a coral to swim over."""
        s = self.flat(n)
        self.add("EnemyCa", s + n - 2, self.top + 4, path=self.path([(0, 0), (-(n - 4), 0), (-(n - 4), 3)]))
        for k in range(enemies - 1):
            self.put(s + 3 + k * 3, self.top, "x")
        for y in range(self.top, self.top + 3):
            self.put(s + n // 2, y, "#")
        for k in range(3):
            self.put(s + n // 2 - 1 + k, self.top + 5, "o")
        if dart:
            self.add("EnemyFlyCa", s + n - 3, self.top + 7, path=self.path([(0, 0), (0, -6)]))
        return s

    def ghosts(self, n=12, count=2):
        s = self.flat(n, coins=min(n - 2, 6))
        for k in range(count):
            self.put(s + n - 2 - k * 4, self.top, "a")
        return s

    def bombs(self, n=10, count=2):
        s = self.flat(n)
        for k in range(count):
            # low ones to jump over, high ones that catch a careless jump
            self.put(s + 3 + k * 4, self.top + 1 + (k % 2) * 2, "q")
            self.put(s + 5 + k * 4, self.top + 1, "o")
        return s

    def frogs(self, n=12, count=2):
        s = self.flat(n, coins=4)
        for k in range(count):
            self.put(s + n - 2 - k * 5, self.top, "e")
        return s

    def snowmen(self, n=14):
        s = self.ground(n)
        for x in range(s + 6, s + 10):
            for y in range(self.top, self.top + 2):
                self.put(x, y, "B")
        self.put(s + 8, self.top + 2, "N")
        for x in range(s + 6, s + 10):
            if x != s + 8:
                self.put(x, self.top + 2, "o")
        self.put(s + 3, self.top + 3, "?" if self.d < 0.5 else "c")
        return s

    def shell_run(self, n=16):
        """A turtle between markers that a kicked shell passes: kick it at the walkers beyond."""
        s = self.ground(n)
        self.put(s + 4, self.top, "t")
        self.put(s + 1, self.top, "|")
        self.put(s + 7, self.top, "/")
        self.put(s + 11, self.top, "m")
        self.put(s + 14, self.top, "m")
        return s

    def ambush(self, n=16):
        """Walkers on a shelf that wake together when the first comes into view."""
        s = self.ground(n)
        shelf = min(self.top + 5, 9)  # in the camera's sight, and high enough to walk under
        for x in range(s + 2, s + 15):
            self.put(x, shelf, "=")
        kinds = ["EnemyNam", "EnemyRuaGai", "EnemyNhim"] if self.number > 11 else ["EnemyNam"] * 3
        followers = [self.add(kinds[k], s + 4 + k * 4, shelf + 1, label=self.label("wave")) for k in (1, 2)]
        self.add(kinds[0], s + 4, shelf + 1, followEnemyList=",".join("@" + f for f in followers))
        return s

    def boss_arena(self, kinds, blood):
        """A walled floor with ledges to stomp from; the camera holds on it while a boss lives."""
        s = self.ground(26, BASE)
        self.put(s + 12, 6, "V")
        self.add("MusicArea", s, 0, (26, HEIGHT), music=BOSS_MUSIC)
        for x in list(range(s + 3, s + 7)) + list(range(s + 18, s + 22)):
            self.put(x, BASE + 3, "=")
        # under the castle ceiling, over the stomping ledges; a second boss starts at the other
        # side on the mirrored loop, lower, so that the two cross instead of flying as one
        routes = [((20, 7), [(0, 0), (-8, 1), (-16, 0), (-8, -2)]),
                  ((4, 6), [(0, 0), (8, -2), (16, 0), (8, 1)])]
        for k, cls in enumerate(kinds):
            (dx, y), route = routes[k]
            self.add(cls, s + dx, y, bossId=k + 1, blood=blood, ignoreStar=True, path=self.path(route))
        self.put(s + 1, BASE + 1, "?")
        return s

    def finish(self):
        # the flag is ten tiles high: it stands low enough to fit under the sky or the ceiling
        self.ground(4, BASE if self.ceiling else min(self.top, 4))
        self.stairs(4, down=False)
        s = self.ground(16)
        self.put(s + 2, self.top, "F")
        self.put(s + 8, self.top, "K")

    def milestones(self, count):
        """Checkpoints at even spacing, each on footing under open sky."""
        end = self.x
        for k in range(1, count + 1):
            want = end * k // (count + 1)
            for x in sorted(range(max(0, want - 30), min(end, want + 30)), key=lambda c: abs(c - want)):
                t = self.tops[x]
                if t is not None and all(self.free(x, y) for y in range(t, HEIGHT)):
                    self.put(x, t, "M")
                    break

    # --- output ---

    def decorate(self):
        """Plants on the open ground and pillars in the castle halls, only in empty cells."""
        for x, top in enumerate(self.tops):
            if top is None:
                continue
            if self.theme == "castle":
                if x % 12 in (5, 6):
                    for y in range(top, CEILING):
                        if self.free(x, y):
                            self.put(x, y, "v")
            elif self.theme != "sky" and self.rng.random() < 0.12 and self.free(x, top) and \
                    self.cells.get((x, top - 1)) == "#":
                self.put(x, top, "d")

    def text(self):
        width = self.x
        self.decorate()
        if self.ceiling:
            for x in range(width):
                for y in range(CEILING, HEIGHT):
                    if self.free(x, y):
                        self.put(x, y, "#")
        rows = []
        for y in range(HEIGHT - 1, -1, -1):
            rows.append("".join(self.cells.get((x, y), ".") for x in range(width)))
        pace = 2 + round(max(0.0, self.d - 0.4) * 1.5, 1)  # walkers quicken in the last half
        out = ["# Level %d" % self.number, "name: %s" % self.name, "theme: %s" % self.theme,
               "music: %s" % MUSIC[self.theme]]
        out += (["pace: %g" % pace] if pace > 2 else []) + (["sea: 10"] if self.sea else [])
        out += ["grid:"] + rows + ["end", "objects:"] + self.objects
        return "\n".join(out) + "\n"


# --- the first twenty levels, one recipe each ---

def level1(L):
    L.start(12)
    L.flat(10, bricks="c")
    L.flat(6)
    L.gap(2)
    L.flat(12, bricks="b?bCb")
    L.pipe()
    L.flat(6, coins=4)
    L.gap(2)
    L.flat(14, bricks="bbhbb")
    L.gap(3)
    L.flat(16, enemies="m")
    L.flat(10, bricks=" f ")
    L.gap(2)
    L.flat(12, enemies="mm", coins=5)


def level2(L):
    L.start()
    L.guided_brick()
    L.flat(8, bricks="c")
    L.gap(2)
    L.flat(10, enemies="m")
    L.stairs(3)
    L.flat(12, enemies="m", bricks="bbHbb")
    L.gap(3)
    L.ledges(14)
    L.flat(14, enemies="t")
    L.pipe()
    L.gap(3)
    L.flat(12, enemies="mm", bricks="bCb")
    L.stairs(4, gap=2)
    L.flat(10, enemies="t")


def level3(L):
    L.start()
    L.flat(10, bricks="b?b")
    L.flat(8, enemies="m")
    L.bonus_room()
    L.gap(3)
    L.flat(12, enemies="tm", bricks="bfb")
    L.step(2, 8)
    L.gap(3)
    L.step(-2, 10, enemies="m")
    L.ledges(14, enemies="m")
    L.stairs(4, gap=2)
    L.flat(12, enemies="mtm", bricks="bhbCb")
    L.gap(3)
    L.flat(10, enemies="m")


def level4(L):
    L.start()
    L.flat(12, bricks="?bcb")
    L.flat(12, enemies="g")
    L.gap(3)
    L.flat(10, enemies="m", bricks="bbbb")
    L.platform_gap(8)
    L.flat(12, enemies="mg", bricks="bHb")
    L.shell_run()
    L.pipe()
    L.ledges(14, enemies="m")
    L.platform_gap(9)
    L.stairs(3, gap=2)
    L.flat(12, enemies="tg", bricks="bCbfb")
    L.gap(3)
    L.flat(10, enemies="mm")


def level5(L):
    L.start()
    L.guided_brick(kind=1)
    L.pipe(flower=True)
    L.flat(10, enemies="m")
    L.trampoline()
    L.water_gap(3, 0)
    L.flat(12, enemies="tm", bricks="bcbcb")
    L.pipe(raise_by=1, flower=True)
    L.bonus_room(coins=10, extra="f")
    L.water_gap(3, 0)
    L.flat(10, enemies="g")
    L.platform_gap(8)
    L.flat(12, enemies="mtm", bricks="bhb")
    L.pipe(flower=True)
    L.flat(8)


def level6(L):
    L.start()
    L.flat(12, coins=4, bricks="?")
    L.fish(14, enemies=1)
    L.flat(10, enemies="x", coins=3)
    L.fish(14, enemies=2)
    L.stairs(3)
    L.fish(16, enemies=2)
    L.flat(8, coins=4)
    L.fish(14, enemies=2)
    L.flat(12, enemies="x", bricks="bCb")
    L.gap(2, coins=False)
    L.fish(16, enemies=2)
    L.flat(10, enemies="x")


def level7(L):
    L.start()
    L.flat(10, bricks="?b")
    L.platform_gap(8)
    L.flat(8, coins=3)
    L.fly_patrol(12)
    L.platform_gap(9, "FALL")
    L.flat(10, enemies="m")
    L.trampoline(wall=5)
    L.platform_gap(8, "LIFT")
    L.ledges(12, enemies="m")
    L.fly_over_gap(4)
    L.flat(10, enemies="t", bricks="bHb")
    L.platform_gap(13, "FALL")
    L.fly_patrol(12)
    L.flat(6)


def level8(L):
    L.start()
    L.flat(12, bricks="?bc")
    L.frogs(12, 1)
    L.snowmen()
    L.gap(3)
    L.flat(12, enemies="mt", bricks="bbHbb")
    L.water_gap(3, 0)
    L.frogs(14, 2)
    L.pipe()
    L.snowmen()
    L.flat(10, enemies="m")
    L.stairs(3, gap=2)
    L.frogs(12, 2)
    L.flat(8, enemies="t")


def level9(L):
    L.start()
    L.flat(12, bricks="?b")
    L.spikes(2)
    L.flat(8, enemies="g")
    L.firefly_gap(3)
    L.flat(10, bricks="bcb")
    L.cannon()
    L.flat(10, enemies="m")
    L.spikes(3)
    L.flat(10, enemies="gm", bricks="bHb")
    L.spikes(3)
    L.firefly_gap(3)
    L.flat(10, enemies="gg", bricks="bfb")
    L.cannon()
    L.platform_gap(8)
    L.flat(10, enemies="t")


def level10(L):
    L.start()
    L.flat(10, bricks="?bf")
    L.spikes(2)
    L.flat(10, enemies="gm")
    L.flat(12, enemies="t", bricks="b?b")
    L.spikes(2)
    L.firefly_gap(3)
    L.flat(6)
    L.firefly_gap(3)
    L.cannon()
    L.flat(8, enemies="m")
    L.platform_gap(9)
    L.flat(10, enemies="g", bricks="bHb")
    L.boss_arena(["Boss"], blood=5)


def level11(L):
    L.start()
    L.flat(10, bricks="?bcb")
    L.flat(12, enemies="n")
    L.gap(3)
    L.shell_run()
    L.pipe(flower=True)
    L.flat(12, enemies="nm", bricks="bhb")
    L.bonus_room()
    L.gap(4)
    L.ledges(14, enemies="n")
    L.ambush()
    L.stairs(4, gap=3)
    L.flat(12, enemies="tnm")


def level12(L):
    L.start()
    L.flat(10, bricks="?bb")
    L.ghosts(12, 1)
    L.gap(3)
    L.flat(10, enemies="gm", bricks="bCb")
    L.ghosts(14, 2)
    L.flat(12, enemies="am", bricks="bcb")
    L.platform_gap(9)
    L.pipe(flower=True)
    L.ledges(14, enemies="a")
    L.shell_run()
    L.gap(4)
    L.ghosts(14, 2)
    L.flat(10, enemies="n")


def level13(L):
    L.start()
    L.flat(10, bricks="?")
    L.fish(14, enemies=1, dart=True)
    L.flat(10, enemies="x", coins=3)
    L.fish(16, enemies=2)
    L.fish(16, enemies=1)
    L.flat(8, coins=5)
    L.gap(3, coins=False)
    L.fish(16, enemies=3, dart=True)
    L.stairs(4)
    L.fish(16, enemies=3, dart=True)
    L.flat(10, enemies="x", bricks="bHb")


def level14(L):
    L.start()
    L.flat(10, bricks="?bc")
    L.water_gap(3, 1)
    L.flat(10, enemies="m")
    L.water_gap(3, 1)
    L.flat(12, enemies="tm", bricks="b?b")
    L.water_gap(4, 1)
    L.flat(12, enemies="t", bricks="bfb")
    L.pipe(flower=True)
    L.water_gap(4, 2)
    L.ledges(14, enemies="m")
    L.bonus_room()
    L.water_gap(4, 2)
    L.flat(12, enemies="nm", coins=4)


def level15(L):
    L.start()
    L.flat(10, bricks="?b")
    L.platform_gap(9, "SEESAW")
    L.fly_patrol(12)
    L.platform_gap(9, "FALL")
    L.flat(10, enemies="m")
    L.platform_gap(9, "FALL")
    L.trampoline()
    L.flat(10, enemies="m", bricks="bhb")
    L.platform_gap(13, "SEESAW")
    L.fly_over_gap(4)
    L.ledges(12, enemies="t")
    L.platform_gap(10, "MOVE_STEP")
    L.fly_patrol(12)


def level16(L):
    L.start()
    L.flat(10, bricks="?bc")
    L.snowmen()
    L.frogs(14, 2)
    L.water_gap(4, 1)
    L.flat(12, enemies="nt", bricks="bHb")
    L.snowmen()
    L.ghosts(12, 1)
    L.platform_gap(9, "FALL")
    L.frogs(14, 3)
    L.stairs(4, gap=3)
    L.snowmen()
    L.flat(8, enemies="m")


def level17(L):
    L.start()
    L.flat(10, bricks="?bb")
    L.bombs(12, 1)
    L.gap(3)
    L.flat(12, enemies="g", bricks="bcbcb")
    L.bombs(14, 2)
    L.ghosts(12, 2)
    L.ghosts(12, 2)
    L.platform_gap(9, "LIFT")
    L.shell_run()
    L.bombs(14, 2)
    L.pipe(flower=True)
    L.flat(12, enemies="nn")


def level18(L):
    L.start()
    L.flat(10, bricks="?b")
    L.platform_gap(10, "MOVE_STEP_LOOP")
    L.fly_patrol(12)
    L.bombs(10, 2)
    L.platform_gap(9, "LIFT")
    L.bombs(10, 2)
    L.platform_gap(10, "SEESAW")
    L.trampoline()
    L.platform_gap(11, "MOVE_STEP_LOOP")
    L.fly_over_gap(4)
    L.flat(10, enemies="tm", bricks="bHb")
    L.platform_gap(13, "FALL")
    L.fly_patrol(12)


def level19(L):
    L.start()
    L.flat(10, bricks="?bf")
    L.spikes(4)
    L.firefly_gap(4)
    L.cannon()
    L.ghosts(12, 2)
    L.ghosts(12, 2)
    L.cannon()
    L.flat(10, enemies="gg", bricks="bhb")
    L.firefly_gap(3)
    L.bombs(12, 2)
    L.cannon(16)
    L.spikes(4)
    L.platform_gap(10)
    L.flat(10, enemies="gn")


def level20(L):
    L.start()
    L.flat(10, bricks="?bf")
    L.cannon()
    L.spikes(3)
    L.firefly_gap(4)
    L.flat(10, enemies="ga")
    L.spikes(4)
    L.flat(10, enemies="gq")
    L.bombs(10, 2)
    L.platform_gap(9)
    L.flat(8, enemies="n", bricks="bHb")
    L.boss_arena(["Boss2"], blood=6)


RECIPES = [level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
           level11, level12, level13, level14, level15, level16, level17, level18, level19, level20]

PLAN = [  # theme and name of every level
    ("overworld", "First Steps"), ("overworld", "Mushroom Meadow"), ("overworld", "The Hollow Hill"),
    ("underground", "Under the Roots"), ("overworld", "Pipe Garden"), ("seafloor", "Into the Blue"),
    ("sky", "Cloud Steps"), ("snow", "First Frost"), ("castle", "Cinder Halls"),
    ("castle", "The Gatekeeper"),
    ("overworld", "Thorny Thicket"), ("underground", "Whispering Tunnels"), ("seafloor", "Darting Reef"),
    ("overworld", "Leaping Lakes"), ("sky", "Teeter Heights"), ("snow", "Snowball Ridge"),
    ("underground", "Fuse Cellar"), ("sky", "Carousel Clouds"), ("castle", "Furnace Gate"),
    ("castle", "The Cannoneer"),
]
NOUNS = {"overworld": ["Hills", "Fields"], "underground": ["Caverns", "Mines"], "seafloor": ["Shoals", "Reef"],
         "snow": ["Drifts", "Glacier"], "sky": ["Spires", "Heights"], "castle": ["Keep", "Throne"]}
DECADE = ["overworld", "underground", "seafloor", "snow", "sky", "overworld", "snow", "sky", "castle", "castle"]
ADJECTIVES = ["Windy", "Hidden", "Lost", "Crooked", "Silent", "Burning", "Twin", "Broken"]


def plan(n):
    if n <= len(PLAN):
        return PLAN[n - 1]
    decade, k = (n - 1) // 10, (n - 1) % 10
    theme = DECADE[k]
    if k == 6 and decade % 2:
        theme = "underground"
    second = DECADE.index(theme) != k if theme in DECADE else False
    return theme, "%s %s" % (ADJECTIVES[decade % len(ADJECTIVES)], NOUNS[theme][1 if second or k == 9 else 0])


def drawn(L):
    """A recipe drawn from the pieces the theme offers, harder as d rises."""
    d, rng = L.d, L.rng
    gap = lambda: rng.choice([3, 3, 4] + ([4, 5] if d > 0.5 else []))
    walkers = {"overworld": "mmtngn", "underground": "mgtanq", "seafloor": "xxx", "snow": "metnN",
               "sky": "mtqn", "castle": "gaqnt"}[L.theme]

    def crowd(k):
        return "".join(rng.choice(walkers.replace("N", "")) for _ in range(k))

    many = lambda: 1 + int(0.4 + d * 3 + rng.random())
    bricks = lambda: rng.choice(["b?b", "bcbcb", "bHb", "bhbCb", "?bfb", "b*b", "bCbb"] if d < 0.6
                                else ["bcb", "bhb", "bHbb", "cbc", "b!b", "bCb"])

    def rise():
        """A climb or a drop onto a new ground height, one or two tiles at a time."""
        dy = rng.choice([-2, -1, 1, 2]) if 2 < L.top < 5 else (1 if L.top <= 2 else -1) * rng.choice([1, 2])
        L.step(dy, rng.randint(4, 7), crowd(int(d * 1.5 + rng.random())))

    pieces = {
        "overworld": [lambda: L.flat(rng.randint(8, 12), crowd(many()), bricks=bricks()),
                      lambda: L.gap(gap()), lambda: L.pipe(rng.randint(0, 2), flower=True),
                      lambda: L.ledges(14, crowd(1)), lambda: L.stairs(rng.randint(3, 5), gap=gap()),
                      lambda: L.water_gap(gap(), rng.randint(1, 2)), lambda: L.shell_run(),
                      lambda: L.ambush(), lambda: L.trampoline(), lambda: L.platform_gap(9 + int(d * 4)),
                      lambda: L.fly_over_gap(4), lambda: L.cannon(), rise, rise],
        "underground": [lambda: L.flat(rng.randint(8, 12), crowd(many()), bricks=bricks()),
                        lambda: L.gap(gap()), lambda: L.ghosts(12, many()), lambda: L.bombs(12, many()),
                        lambda: L.pipe(0, flower=True), lambda: L.platform_gap(9, rng.choice(["LIFT", "MOVE_STEP"])),
                        lambda: L.shell_run(), lambda: L.ledges(14, crowd(1)), lambda: L.stairs(3, gap=gap()),
                        lambda: L.spikes(rng.randint(2, 4))],
        "seafloor": [lambda: L.fish(rng.randint(14, 18), many() + 1, dart=rng.random() < 0.6),
                     lambda: L.flat(10, crowd(many()), bricks=bricks()), lambda: L.gap(gap(), coins=False),
                     lambda: L.stairs(rng.randint(3, 5)), lambda: L.bombs(12, many())],
        "snow": [lambda: L.flat(rng.randint(8, 12), crowd(many()), bricks=bricks()), lambda: L.snowmen(), rise,
                 lambda: L.frogs(14, many()), lambda: L.water_gap(gap(), rng.randint(0, 2)),
                 lambda: L.platform_gap(9, rng.choice(["FALL", "SEESAW", "MOVE_STEP"])),
                 lambda: L.ledges(14, crowd(1)), lambda: L.gap(gap()), lambda: L.ghosts(12, many())],
        "sky": [lambda: L.platform_gap(9 + int(d * 4), rng.choice(["FALL", "SEESAW", "MOVE_STEP", "MOVE_STEP_LOOP",
                                                                   "LIFT"])),
                lambda: L.fly_patrol(12), lambda: L.fly_over_gap(4), lambda: L.trampoline(rng.randint(5, 7)),
                lambda: L.bombs(10, many()), lambda: L.flat(8, crowd(many()), bricks=bricks()),
                lambda: L.gap(gap()), rise, rise],
        # Five spikes under the castle's ceiling are more than a fair jump; the draw of three
        # numbers stays, so that the levels around it keep their random stream.
        "castle": [lambda: L.spikes(min(4, rng.randint(3, 5))), lambda: L.firefly_gap(rng.choice([3, 4])),
                   lambda: L.cannon(rng.randint(12, 18)), lambda: L.ghosts(12, many()),
                   lambda: L.bombs(12, many()), lambda: L.flat(10, crowd(many()), bricks=bricks()),
                   lambda: L.platform_gap(9 + int(d * 3)), lambda: L.water_gap(gap(), 0)],
    }[L.theme]
    boss = L.number % 10 == 0
    target = 140 + int(d * 100) + rng.randint(0, 20) - (30 if boss else 0)
    L.start()
    L.flat(10, bricks=rng.choice(["?bcb", "b?b", "?bf"]))
    if rng.random() < 0.5 + 0.3 * (L.theme == "overworld") and L.theme not in ("seafloor", "sky"):
        L.bonus_room(coins=10 + rng.randint(0, 6), extra=rng.choice(["C", "f", "*"]))
    deck = []
    while L.x < target:
        if not deck:  # every piece of the theme once before any comes back
            deck = pieces[:]
            rng.shuffle(deck)
        deck.pop()()
        L.flat(rng.randint(4, 7), crowd(int(0.3 + d * 2.2 + rng.random())))
    if boss:
        kinds = ["Boss", "Boss2"] if L.number in (40, 60, 80) else [["Boss", "Boss2"][(L.number // 10) % 2]]
        L.boss_arena(kinds, blood=6 + L.number // 10)


def compose(n):
    theme, name = plan(n)
    L = Layout(n, theme, name, max(0.0, (n - 11) / 69.0))
    if n <= len(RECIPES):
        RECIPES[n - 1](L)
    else:
        drawn(L)
    L.milestones(1 if n == 1 else 2 if n < 30 else 3)
    L.finish()
    return L.text()


HAND_MADE = "# hand-made"  # the first line of a source drawn by hand: no recipe writes over it


def source_path(n, src=SRC_DIR):
    return os.path.join(src, "Level%02d.txt" % n)


def hand_made(n, src=SRC_DIR):
    """Whether level n's source is drawn by hand, and so the truth itself."""
    try:
        with open(source_path(n, src)) as f:
            return f.readline().startswith(HAND_MADE)
    except OSError:
        return False


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("numbers", nargs="*", type=int, metavar="N", help="only these levels (default: all 80)")
    numbers = parser.parse_args(argv[1:]).numbers or list(range(1, 81))
    os.makedirs(SRC_DIR, exist_ok=True)
    for n in numbers:
        if hand_made(n):
            print("compose.py: Level%02d.txt is drawn by hand; left as it is" % n)
            continue
        with open(source_path(n), "w") as f:
            f.write(compose(n))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
