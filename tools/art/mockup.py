#!/usr/bin/env python3
"""Composes screen mock-ups (a level and the home screen) from the built atlas, at the game's
1280x720 size, so the look can be judged before the renderer draws it.

usage: mockup.py OUT_DIR [ASSETS_DIR]   writes OUT_DIR/level.png, home.png, dialog.png and level-<theme>.png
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


class Atlas:
    def __init__(self, assets):
        with open(os.path.join(assets, "sprites", "atlas.json")) as f:
            self.data = json.load(f)
        self.assets = assets
        self.sheets = {}
        self.cache = {}

    def frame(self, name):
        if name in self.cache:
            return self.cache[name]
        fr = self.data["frames"][name]
        if fr["sheet"] not in self.sheets:
            w, h, px = read_png(os.path.join(self.assets, "sprites", fr["sheet"]))
            im = Image(w, h)
            im.px = [tuple(px[i:i + 4]) for i in range(0, len(px), 4)]
            self.sheets[fr["sheet"]] = im
        src = self.sheets[fr["sheet"]]
        im = Image(fr["w"], fr["h"])
        for y in range(fr["h"]):
            for x in range(fr["w"]):
                im.px[y * fr["w"] + x] = src.get(fr["x"] + x, fr["y"] + y)
        self.cache[name] = im
        return im


THEMES = ["overworld", "underground", "castle", "seafloor", "snow", "sky"]


def level(atlas, font, theme="overworld"):
    scr = Image(320, 180)
    scr.blit(atlas.frame("Images/bg-%s-far" % theme), 0, 0)
    scr.blit(atlas.frame("Images/bg-%s-near" % theme), 0, 80)
    t = lambda n: atlas.frame(theme + "/" + n)
    ground = 148
    for x in range(0, 320, 16):
        if 176 <= x < 208:
            continue
        scr.blit(t("top_left" if x == 208 else "top_right" if x == 160 else "top"), x, ground)
        scr.blit(t("left" if x == 208 else "right" if x == 160 else "center"), x, ground + 16)
    scr.blit(t("deco"), 32, ground - 16)
    scr.blit(t("deco"), 272, ground - 16)
    for i, n in enumerate(["BrickBreak", "BrickCoin_0", "BrickBreak", "BrickSkill_0", "BrickBreak"]):
        scr.blit(atlas.frame(n), 64 + i * 16, 84)
    scr.blit(atlas.frame("BrickCoinEmpty"), 240, 84)
    for i in range(4):
        scr.blit(atlas.frame("Coin_%d" % (i % 3)), 226 + i * 16, 64)
    scr.blit(atlas.frame("PipeBody"), 128, ground - 16)
    scr.blit(atlas.frame("PipeTop"), 128, ground - 32)
    scr.blit(atlas.frame("SkillStar_0"), 112, 68)
    scr.blit(atlas.frame("MiniRun_0"), 40, ground - 16)
    scr.blit(atlas.frame("NamRun_0"), 100, ground - 16, flipx=True)
    scr.blit(atlas.frame("EnemyRuaRun_0"), 232, ground - 16, flipx=True)
    scr.blit(atlas.frame("EnemyFlyFlap_0"), 180, 60, flipx=True)
    scr.blit(atlas.frame("Platform"), 176, 120)
    scr.blit(atlas.frame("MileStone"), 288, ground - 32)
    # head-up display
    scr.blit(atlas.frame("Images/icon-coin"), 6, 4)
    font.draw(scr, 24, 8, "x 23", (255, 255, 255, 255))
    font.draw(scr, 120, 8, "SCORE 004250", (255, 255, 255, 255))
    scr.blit(atlas.frame("Images/icon-clock"), 256, 4)
    font.draw(scr, 274, 8, "287", (255, 255, 255, 255))
    scr.blit(atlas.frame("Images/bt-pause"), 292, 24)
    scr.blit(atlas.frame("Images/bt-left"), 6, 142)
    scr.blit(atlas.frame("Images/bt-right"), 42, 142)
    scr.blit(atlas.frame("Images/bt-fire"), 246, 142)
    scr.blit(atlas.frame("Images/bt-jump"), 282, 136)
    return scr


def home(atlas, font):
    scr = Image(320, 180)
    scr.blit(atlas.frame("Images/bg-home"), 0, 0)
    scr.blit(atlas.frame("Images/logo"), 32, 36)
    scr.blit(atlas.frame("Images/bt-play"), 128, 100)
    scr.blit(atlas.frame("Images/bt-sound-on"), 8, 8)
    scr.blit(atlas.frame("Images/bt-music-off"), 38, 8)
    scr.blit(atlas.frame("Images/icon-coin"), 230, 10)
    font.draw(scr, 248, 14, "1,250", (255, 255, 255, 255))
    scr.blit(atlas.frame("Images/bt-add-coin"), 290, 8)
    for i, n in enumerate(["Images/bt-shop", "Images/bt-video", "Images/bt-achievement",
                           "Images/bt-leaderboard", "Images/bt-rate"]):
        scr.blit(atlas.frame(n), 100 + i * 26, 136)
    scr.blit(atlas.frame("MiniIdle_0"), 40, 148)
    scr.blit(atlas.frame("NamRun_0"), 270, 148, flipx=True)
    return scr


def nine(atlas, name, w, h):
    """Stretches a nine-slice frame to w x h (corners kept, edges and centre repeated)."""
    src = atlas.frame(name)
    l, t, r, b = atlas.data["nineSlice"][name]
    out = Image(w, h)

    def pick(v, size, lo, hi, full):
        if v < lo:
            return v
        if v >= size - hi:
            return full - (size - v)
        return lo + (v - lo) % (full - lo - hi)
    for y in range(h):
        for x in range(w):
            out.put(x, y, src.get(pick(x, w, l, r, src.w), pick(y, h, t, b, src.h)))
    return out


def dialog(atlas, font):
    scr = level(atlas, font)
    scr.rect(0, 0, 320, 180, (24, 20, 37, 150))
    scr.blit(nine(atlas, "Images/panel", 180, 130), 70, 30)
    title = nine(atlas, "Images/panel-title", 120, 24)
    scr.blit(title, 100, 20)
    txt = "LEVEL COMPLETE"
    font.draw(scr, 160 - font.text_width(txt) // 2, 28, txt, (255, 255, 255, 255))
    scr.blit(atlas.frame("Images/star-2"), 122, 50)
    scr.blit(nine(atlas, "Images/frame-inner", 140, 30), 90, 82)
    font.draw(scr, 98, 87, "Score", (110, 53, 38, 255))
    font.draw(scr, 98, 99, "High score", (110, 53, 38, 255))
    font.draw(scr, 190, 87, "4,250", (24, 20, 37, 255))
    font.draw(scr, 190, 99, "6,100", (24, 20, 37, 255))
    for i, n in enumerate(["Images/bt-restart", "Images/bt-home", "Images/bt-shop", "Images/bt-next-level"]):
        scr.blit(atlas.frame(n), 106 + i * 28, 118)
    btn = nine(atlas, "Images/button-red", 80, 18)
    scr.blit(btn, 120, 146)
    scr.blit(atlas.frame("Images/icon-video"), 126, 147)
    font.draw(scr, 146, 151, "+60 coins", (255, 255, 255, 255))
    return scr


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", metavar="OUT_DIR")
    parser.add_argument("assets", nargs="?", metavar="ASSETS_DIR", default=os.path.join(ROOT, "assets"))
    args = parser.parse_args(argv[1:])
    out = args.out
    atlas = Atlas(args.assets)
    proj = Project()
    with open(os.path.join(ROOT, "assets-src", "art", "01-font.art")) as f:
        proj.load_text(f.read(), "01-font.art")
    os.makedirs(out, exist_ok=True)
    screens = [("level", level(atlas, proj.font())), ("home", home(atlas, proj.font())),
               ("dialog", dialog(atlas, proj.font()))]
    screens += [("level-" + th, level(atlas, proj.font(), th)) for th in THEMES[1:]]
    for name, scr in screens:
        big = Image(scr.w * 4, scr.h * 4)
        big.blit(scr, 0, 0, scale=4)
        write_png(os.path.join(out, name + ".png"), big.w, big.h, big.to_bytes())
        print("wrote %s" % os.path.join(out, name + ".png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
