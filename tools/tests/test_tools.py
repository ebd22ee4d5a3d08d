"""Checks the picture and sound tools themselves: file formats and source errors."""
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "art"))
sys.path.insert(0, os.path.join(ROOT, "tools", "sound"))
import synth  # noqa: E402
from artlib import ArtError, Project  # noqa: E402
from pngio import read_png, write_png  # noqa: E402


class PngTest(unittest.TestCase):
    def test_round_trip_keeps_every_pixel(self):
        px = bytes((x * 37 + y * 11) % 256 for y in range(5) for x in range(3 * 4))
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "t.png")
            write_png(path, 3, 5, px)
            self.assertEqual(read_png(path), (3, 5, px))


class ArtSourceTest(unittest.TestCase):
    def load(self, text):
        p = Project()
        p.palette.update({"K": (0, 0, 0, 255), "w": (255, 255, 255, 255)})
        p.load_text("sheet t\n" + text, "t.art")
        return p

    def test_grid_mapping_flip_and_animation(self):
        p = self.load("frame a\nKw.\n\nderive b a flipx map K>w\nanim run 8 loop a b*2\n")
        self.assertEqual(p.frames["a"].image.px[:3], [(0, 0, 0, 255), (255, 255, 255, 255), (0, 0, 0, 0)])
        self.assertEqual(p.frames["b"].image.px[:3], [(0, 0, 0, 0), (255, 255, 255, 255), (255, 255, 255, 255)])
        self.assertEqual(p.anims["run"], {"frames": ["a", "b", "b"], "fps": 8.0, "loop": True})

    def test_source_errors_name_the_place(self):
        cases = [
            ("frame a\nKq\n", "unknown palette character 'q'"),
            ("frame a\nKw\nK\n", "grid rows differ in length"),
            ("frame a\nK\n\nframe a\nw\n", "defined twice"),
            ("derive b nope\n", "missing frame 'nope'"),
            ("draw a 4 4\n  wobble 1\n", "unknown drawing command"),
        ]
        for text, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(ArtError) as cm:
                    self.load(text)
                self.assertIn(message, str(cm.exception))
                self.assertIn("t.art:", str(cm.exception))


    def test_icons_scale_their_frame_by_whole_numbers(self):
        p = Project()
        p.palette.update({"K": (0, 0, 0, 255), "w": (255, 255, 255, 255)})
        p.load_text("icons app\nframe a\nKw\nwK\n\nicon 2 a\nicon 6 a\n", "t.art")
        self.assertEqual([(f, s) for f, s, _ in p.icons], [("app-2.png", 2), ("app-6.png", 6)])
        im = p.icon_image(6, "a")
        self.assertEqual((im.get(2, 2), im.get(3, 2), im.get(3, 3)), ((0, 0, 0, 255), (255, 255, 255, 255), (0, 0, 0, 255)))
        for text, message in [("icons app\nframe a\nKw\nwK\n\nicon 3 a\n", "not a whole multiple"),
                              ("icons app\nicon 16 nope\n", "missing frame 'nope'"),
                              ("sheet s\nframe a\nK\n\nicon 16 a\n", "icon outside an icon set")]:
            with self.subTest(message=message), self.assertRaises(ArtError) as cm:
                Project().load_text(text.replace("K", ".").replace("w", "."), "t.art")
            self.assertIn(message, str(cm.exception))


class CommandLineTest(unittest.TestCase):
    TOOLS = ["tools/art/build.py", "tools/art/contact_sheet.py", "tools/art/mockup.py", "tools/check_fresh.py",
             "tools/sound/synth.py", "tools/levels/levels.py", "tools/levels/compose.py",
             "tools/bench/peak_rss.py", "tools/bench/report.py"]

    def test_help_answers_and_writes_nothing(self):
        for tool in self.TOOLS:
            with self.subTest(tool=tool), tempfile.TemporaryDirectory() as d:
                done = subprocess.run([sys.executable, os.path.join(ROOT, tool), "--help"], cwd=d,
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertIn("usage:", done.stdout)
                self.assertEqual(os.listdir(d), [], "--help made files")

    def test_unknown_options_are_refused(self):
        for tool in ["tools/art/build.py", "tools/sound/synth.py", "tools/levels/compose.py"]:
            with self.subTest(tool=tool), tempfile.TemporaryDirectory() as d:
                done = subprocess.run([sys.executable, os.path.join(ROOT, tool), "--bogus"], cwd=d,
                                      capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(os.listdir(d), [])


class SynthTest(unittest.TestCase):
    def test_note_names_and_patterns(self):
        self.assertAlmostEqual(synth.note_freq("a4", "x"), 440.0)
        self.assertAlmostEqual(synth.note_freq("c#5", "x") / synth.note_freq("c5", "x"), 2 ** (1 / 12))
        events, steps = synth.parse_pattern(["c4:4", "r", "e4+g4:2", "a4"], "x", drum=False)
        self.assertEqual(steps, 4 + 4 + 2 + 2)
        self.assertEqual([(s, l, len(f)) for s, l, f in events], [(0, 4, 1), (8, 2, 2), (10, 2, 1)])
        events, steps = synth.parse_pattern(["x..x"], "x", drum=True)
        self.assertEqual(([s for s, _, _ in events], steps), ([0, 3], 4))
        with self.assertRaises(synth.SoundError):
            synth.note_freq("h4", "x")

    def test_voice_has_requested_length_pitch_and_no_clicks_at_the_ends(self):
        buf = synth.render_voice({"wave": "sine", "f": "441", "dur": "0.5", "vol": "0.5"}, "x")
        self.assertEqual(len(buf), synth.RATE // 2)
        crossings = sum(1 for a, b in zip(buf, buf[1:]) if a <= 0 < b)
        self.assertAlmostEqual(crossings, 220, delta=2)
        self.assertLess(abs(buf[0]), 0.01)
        self.assertLess(abs(buf[-1]), 0.01)
        self.assertLessEqual(max(abs(v) for v in buf), 0.5)

    def test_songs_with_uneven_tracks_are_refused(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "music.txt")
            with open(path, "w") as f:
                f.write("song S tempo=120\ninst a wave=sine\npattern p\n  c4:4\npattern q\n  c4:8\n"
                        "track a p\ntrack a q\n")
            with self.assertRaises(synth.SoundError) as cm:
                synth.load_music(path)
            self.assertIn("tracks differ in length (4, 8 steps)", str(cm.exception))

    def test_loop_tail_wraps_to_the_start(self):
        out = [0.0] * 4
        synth.mix_into(out, [1.0, 1.0, 1.0], 2, wrap=True)
        self.assertEqual(out, [1.0, 0.0, 1.0, 1.0])


if __name__ == "__main__":
    unittest.main()
