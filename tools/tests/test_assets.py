"""Checks the committed pictures, tilesets, font and sounds against what the game needs."""
import array
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
from pngio import read_png  # noqa: E402

ASSETS = os.environ.get("ASSETS_DIR", os.path.join(ROOT, "assets"))
# Frames that are meant to be empty (the last frame of an explosion clears the picture).
EMPTY_FRAMES = {"EnemyBomExplosion_4"}
FONT_TEXTS = ["Comming Soon In Few Days!", "Are you sure want to quit game?",
              "You get 50 coins from watch video reward", "Get reward fail. Please try again!",
              "LOADING...", "0123456789 +-/:,.%x?'()"]


def load_json(*parts):
    with open(os.path.join(ASSETS, *parts), encoding="utf-8") as f:
        return json.load(f)


def required_names():
    out = []
    with open(os.path.join(ROOT, "tools", "art", "required_names.txt")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                kind, name = line.split(None, 1)
                out.append((kind, name))
    return out


class AtlasTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.atlas = load_json("sprites", "atlas.json")
        cls.sheets = {}
        for fr in cls.atlas["frames"].values():
            path = os.path.join(ASSETS, "sprites", fr["sheet"])
            if fr["sheet"] not in cls.sheets and os.path.exists(path):
                cls.sheets[fr["sheet"]] = read_png(path)

    def test_frames_lie_inside_existing_sheets_and_show_something(self):
        self.assertEqual(self.atlas["pixelsPerUnit"], 16)
        for name, fr in self.atlas["frames"].items():
            with self.subTest(frame=name):
                self.assertIn(fr["sheet"], self.sheets, "sheet file missing")
                w, h, px = self.sheets[fr["sheet"]]
                self.assertGreater(fr["w"], 0)
                self.assertGreater(fr["h"], 0)
                self.assertTrue(0 <= fr["x"] and fr["x"] + fr["w"] <= w, "x range outside sheet")
                self.assertTrue(0 <= fr["y"] and fr["y"] + fr["h"] <= h, "y range outside sheet")
                self.assertTrue(0 <= fr["pivotX"] <= 1 and 0 <= fr["pivotY"] <= 1)
                opaque = any(px[((fr["y"] + y) * w + fr["x"] + x) * 4 + 3]
                             for y in range(fr["h"]) for x in range(fr["w"]))
                self.assertEqual(opaque, name not in EMPTY_FRAMES, "frame is empty" if not opaque else "frame should be empty")

    def test_animations_use_existing_frames(self):
        for name, anim in self.atlas["animations"].items():
            with self.subTest(animation=name):
                self.assertTrue(anim["frames"])
                self.assertGreater(anim["fps"], 0)
                self.assertIsInstance(anim["loop"], bool)
                for f in anim["frames"]:
                    self.assertIn(f, self.atlas["frames"])

    def test_every_name_the_game_uses_exists(self):
        names = required_names()
        self.assertGreater(len(names), 40)
        for kind, name in names:
            with self.subTest(kind=kind, name=name):
                self.assertIn(kind, ("animation", "picture"))
                table = self.atlas["animations"] if kind == "animation" else self.atlas["frames"]
                self.assertTrue(name in table, "%s %r is not in the atlas" % (kind, name))

    def pixels(self, frame_name):
        fr = self.atlas["frames"][frame_name]
        w, _, px = self.sheets[fr["sheet"]]
        return [px[((fr["y"] + y) * w + fr["x"]) * 4:((fr["y"] + y) * w + fr["x"] + fr["w"]) * 4]
                for y in range(fr["h"])]

    def distinct_pictures(self, state):
        """How many different pictures a state shows (the same art under two names counts once;
        colours are left out, so the star form's colour cycle is not a run cycle)."""
        shapes = set()
        for f in self.atlas["animations"][state]["frames"]:
            rows = self.pixels(f)
            shapes.add(tuple(bytes(1 if r[i + 3] else 0 for i in range(0, len(r), 4)) for r in rows))
        return len(shapes)

    def test_run_cycles_have_several_frames_and_forms_look_different(self):
        anims, frames = self.atlas["animations"], self.atlas["frames"]
        for name in ("MiniRun", "PinballRun", "StarRun", "MiniRunBig", "PinballRunBig", "StarRunBig"):
            self.assertGreaterEqual(self.distinct_pictures(name), 4, name)
        pixels = self.pixels
        mini = pixels(anims["MiniIdle"]["frames"][0])
        self.assertNotEqual(mini, pixels(anims["PinballIdle"]["frames"][0]))
        star = {bytes(b"".join(pixels(f))) for f in anims["StarIdle"]["frames"]}
        self.assertGreaterEqual(len(star), 3, "the star form must cycle its colours")

    def test_the_big_form_is_drawn_for_its_height_on_the_small_forms_clock(self):
        anims, frames = self.atlas["animations"], self.atlas["frames"]
        small_states = [n for n in anims if n.startswith(("Mini", "Pinball", "Star")) and not n.endswith("Big")]
        self.assertGreaterEqual(len(small_states), 11)
        for state in small_states:
            with self.subTest(state=state):
                small, big = anims[state], anims.get(state + "Big")
                self.assertIsNotNone(big, "no big picture of " + state)
                # the same timing: only the pictures differ between the forms
                self.assertEqual((len(big["frames"]), big["fps"], big["loop"]),
                                 (len(small["frames"]), small["fps"], small["loop"]))
                for f in big["frames"]:
                    fr = frames[f]
                    self.assertEqual(fr.get("formScale"), [1, 1.5], f)
                    # 16 wide and 24 high: square pixels on a hero stretched 1.5 times upward
                    self.assertEqual((fr["w"], fr["h"]), (16, 24), f)
                    self.assertNotEqual(self.pixels(f)[:8], [], f)

    def test_walkers_take_three_or_more_pictures_a_cycle(self):
        walks = ("NamRun", "RuaGaiRun", "EnemyRuaRun", "EnemyNhimRun", "EnemyCuaRun", "MaRun")
        for state in walks:
            with self.subTest(state=state):
                self.assertGreaterEqual(self.distinct_pictures(state), 3)

    def test_nine_slice_borders_fit_their_frames(self):
        for name, (l, t, r, b) in self.atlas["nineSlice"].items():
            with self.subTest(frame=name):
                fr = self.atlas["frames"][name]
                self.assertLess(l + r, fr["w"])
                self.assertLess(t + b, fr["h"])

    def test_star_rows_level_buttons_and_select_backgrounds_exist(self):
        frames = self.atlas["frames"]
        for k in range(4):
            self.assertIn("Images/star-%d" % k, frames)
            self.assertIn("Images/level-star-%d" % k, frames)
        for p in range(1, 7):
            self.assertIn("Images/bg-select-%d" % p, frames)
        for n in ("Images/level-unlocked", "Images/level-locked", "Images/wheel-slot",
                  "Images/wheel-slot-on", "Images/logo", "Images/panel"):
            self.assertIn(n, frames)


class TilesetTest(unittest.TestCase):
    def test_tilesets_match_their_images_and_mark_solid_tiles(self):
        themes = ["overworld", "underground", "castle", "seafloor", "snow", "sky"]
        for theme in themes:
            with self.subTest(theme=theme):
                ts = load_json("tilesets", theme + ".tsj")
                self.assertEqual(ts["image"], "../sprites/tiles-%s.png" % theme)
                w, h, _ = read_png(os.path.normpath(os.path.join(ASSETS, "tilesets", ts["image"])))
                frames = load_json("sprites", "atlas.json")["frames"]
                for t in ts["tiles"]:
                    fr = frames["%s/%s" % (theme, t["type"])]
                    self.assertEqual((fr["sheet"], fr["x"], fr["y"], fr["w"], fr["h"]), (
                        "tiles-%s.png" % theme, (t["id"] % ts["columns"]) * 16, (t["id"] // ts["columns"]) * 16, 16, 16))
                self.assertEqual((ts["imagewidth"], ts["imageheight"]), (w, h))
                self.assertEqual((ts["tilewidth"], ts["tileheight"]), (16, 16))
                self.assertEqual(ts["columns"], w // 16)
                self.assertLessEqual(ts["tilecount"], ts["columns"] * (h // 16))
                self.assertEqual(len(ts["tiles"]), ts["tilecount"])
                solid = [p["value"] for t in ts["tiles"] for p in t["properties"] if p["name"] == "solid"]
                self.assertEqual(len(solid), ts["tilecount"])
                self.assertTrue(all(isinstance(v, bool) for v in solid))
                self.assertTrue(any(solid) and not all(solid))


@unittest.skipUnless(shutil.which("tmxrasterizer"), "Tiled's tmxrasterizer is not installed")
class TiledReadsTilesetsTest(unittest.TestCase):
    def test_tiled_draws_every_tile_as_the_tileset_holds_it(self):
        for theme in ["overworld", "underground", "castle", "seafloor", "snow", "sky"]:
            with self.subTest(theme=theme), tempfile.TemporaryDirectory() as d:
                path = os.path.join(ASSETS, "tilesets", theme + ".tsj")
                ts = load_json("tilesets", theme + ".tsj")
                n = ts["tilecount"]
                layer = {"id": 1, "name": "ground", "type": "tilelayer", "width": n, "height": 1,
                         "x": 0, "y": 0, "opacity": 1, "visible": True, "data": list(range(1, n + 1))}
                level = {"type": "map", "version": "1.10", "orientation": "orthogonal",
                         "renderorder": "right-down", "width": n, "height": 1, "tilewidth": 16,
                         "tileheight": 16, "infinite": False, "nextlayerid": 2, "nextobjectid": 1,
                         "layers": [layer], "tilesets": [{"firstgid": 1, "source": os.path.abspath(path)}]}
                with open(os.path.join(d, "t.tmj"), "w") as f:
                    json.dump(level, f)
                env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=d)
                subprocess.run(["tmxrasterizer", os.path.join(d, "t.tmj"), os.path.join(d, "t.png")],
                               check=True, env=env, capture_output=True, timeout=60)
                w, h, got = read_png(os.path.join(d, "t.png"))
                sw, _, sheet = read_png(os.path.normpath(os.path.join(ASSETS, "tilesets", ts["image"])))
                self.assertEqual((w, h), (16 * n, 16))
                for i in range(n):
                    sx, sy = (i % ts["columns"]) * 16, (i // ts["columns"]) * 16
                    for y in range(16):
                        for x in range(16):
                            src = sheet[((sy + y) * sw + sx + x) * 4:((sy + y) * sw + sx + x) * 4 + 4]
                            if src[3] == 255:
                                dst = got[(y * w + i * 16 + x) * 4:(y * w + i * 16 + x) * 4 + 4]
                                self.assertEqual(dst, src, "tile %d pixel %d,%d" % (i, x, y))


class FontTest(unittest.TestCase):
    def test_font_covers_the_game_texts(self):
        font = load_json("fonts", "pixel.json")
        w, h, _ = read_png(os.path.join(ASSETS, "fonts", font["image"]))
        for text in FONT_TEXTS:
            for ch in text:
                with self.subTest(char=ch):
                    g = font["glyphs"].get(str(ord(ch)))
                    self.assertIsNotNone(g, "missing glyph %r" % ch)
                    self.assertTrue(g["x"] + g["w"] <= w and g["y"] + g["h"] <= h)
                    self.assertLessEqual(g["h"], font["lineHeight"])
                    self.assertGreater(g["advance"], 0)


def sound_ids():
    out = []
    with open(os.path.join(ROOT, "tools", "sound", "sound_ids.txt")) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, _, kind = line.split()
                out.append((name, kind))
    return out


class SoundTest(unittest.TestCase):
    def test_every_sound_id_has_a_balanced_unclipped_file_of_the_listed_length(self):
        index = load_json("sounds", "sounds.json")["sounds"]
        ids = [(n, k) for n, k in sound_ids() if k != "none"]
        self.assertEqual(len(ids), 32)
        self.assertEqual(set(index), {n for n, _ in ids})
        loudness = {}
        for name, kind in ids:
            with self.subTest(sound=name):
                entry = index[name]
                self.assertEqual(entry["music"], kind == "music")
                self.assertEqual(entry["file"], "%s/%s.wav" % ("music" if kind == "music" else "sounds", name))
                with wave.open(os.path.join(ASSETS, entry["file"])) as w:
                    self.assertEqual((w.getnchannels(), w.getsampwidth(), w.getframerate()), (1, 2, 22050))
                    data = array.array("h", w.readframes(w.getnframes()))
                    seconds = w.getnframes() / w.getframerate()
                if sys.byteorder != "little":
                    data.byteswap()
                self.assertAlmostEqual(seconds, entry["length"], delta=0.001)
                if kind == "music":
                    self.assertGreaterEqual(seconds, 30.0, "a music loop must last 30 s or more")
                else:
                    self.assertTrue(0.02 <= seconds <= 4.0, "effect length %.2f s" % seconds)
                peak = max(abs(min(data)), abs(max(data))) / 32768.0
                rms = math.sqrt(sum(x * x for x in data) / len(data)) / 32768.0
                self.assertLess(peak, 0.95, "peak too close to full scale")
                self.assertGreater(rms, 0.03, "too quiet")
                loudness.setdefault(kind, []).append(rms)
                if kind == "music":
                    # no silent stretch of a second or more inside a loop
                    step = 22050
                    for i in range(0, len(data) - step + 1, step):
                        sec = data[i:i + step]
                        self.assertGreater(max(abs(min(sec)), abs(max(sec))), 300, "silent second at %d s" % (i // step))
        for kind, values in loudness.items():
            self.assertLess(max(values) / min(values), 2.0, "%s volumes are unbalanced" % kind)

    def test_music_tracks_are_different_tunes(self):
        seen = set()
        for name, kind in sound_ids():
            if kind != "music":
                continue
            with wave.open(os.path.join(ASSETS, "music", name + ".wav")) as w:
                w.setpos(w.getframerate() * 4)
                seen.add(w.readframes(22050))
        self.assertEqual(len(seen), 6)


if __name__ == "__main__":
    unittest.main()


class SoundMixTest(unittest.TestCase):
    def test_the_mix_leaves_headroom_and_every_effect_is_heard_over_the_music(self):
        sys.path.insert(0, os.path.join(ROOT, "tools", "sound"))
        import mixcheck  # noqa: E402
        import contextlib
        import io
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            result = mixcheck.main(["mixcheck", ASSETS])
        self.assertEqual(result, 0, out.getvalue())
        self.assertIn("BTN_CLICK", out.getvalue())

