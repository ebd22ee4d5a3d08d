"""Tests of the level tool: sources to maps, the level rules, and that the shipped files are
what their sources and recipes make."""
import io
import json
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import compose  # noqa: E402
import levels  # noqa: E402

# A small level that obeys every rule: 40 wide, a pipe to a room and back, a moving platform,
# two checkpoints, the flag and the castle.
GOOD = """name: Test Run
theme: overworld
music: MUSIC_GAME_1
grid:
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
........................................
.......?c...............................
........................................
........................................
...P..........M......m......M.F.K.......
##############...#######################
##############...#######################
end
objects:
in Pipe 9 2 2x2 inType=1 pipeOut=@out
out Pipe 20 2 2x2 outType=1
lift Ladder 14 1 ladderType=MOVE_STEP path=0,0;2,0
- MusicArea 24 2 4x3 music=MUSIC_GAME_2
"""


def write(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path


def build(text, number=1):
    level = levels.parse_source("Level%d.txt" % number, text)
    return levels.build_map(level)


def view_of(data, folder, number=1):
    path = os.path.join(folder, "Level%d.tmj" % number)
    with open(path, "w") as f:
        json.dump(data, f)
    return levels.MapView(path)


class BuildTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.data = build(GOOD)
        self.view = view_of(self.data, self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_map_is_a_fixed_size_orthogonal_map_with_the_theme_tileset(self):
        d = self.data
        self.assertEqual((d["width"], d["height"], d["tilewidth"], d["infinite"], d["orientation"]),
                         (40, 15, 16, False, "orthogonal"))
        self.assertEqual(d["tilesets"], [{"firstgid": 1, "source": "../tilesets/overworld.tsj"}])
        ids = [o["id"] for layer in d["layers"] if layer["type"] == "objectgroup" for o in layer["objects"]]
        self.assertEqual(sorted(ids), list(range(1, d["nextobjectid"])))

    def test_objects_stand_where_they_are_drawn_in_tile_units_y_up(self):
        hero = self.view.named("Player")[0]
        self.assertEqual(hero["at"], (3.5, 2.5))
        brick = self.view.of("BrickSkill")[0]
        self.assertEqual(brick["box"], (7, 5, 8, 6))
        self.assertEqual(brick["props"], {"skillType": 0})
        self.assertEqual(self.view.of("BrickCoin")[0]["props"], {"numCoin": 1})
        castle = self.view.named("Castle")[0]
        self.assertEqual(castle["box"], (32, 2, 37, 7))
        self.assertTrue(self.view.is_solid(0, 1) and self.view.is_solid(13, 0))
        self.assertFalse(self.view.is_solid(14, 0) or self.view.is_solid(3, 2))

    def test_links_go_to_the_ids_of_their_labels(self):
        pipes = {p["props"].get("inType", 0): p for p in self.view.of("Pipe")}
        self.assertEqual(pipes[1]["types"]["pipeOut"], "object")
        self.assertEqual(pipes[1]["props"]["pipeOut"], pipes[0]["id"])
        lift = self.view.of("Ladder")[0]
        self.assertEqual(lift["path"], [(14.5, 1.5), (16.5, 1.5)])
        self.assertEqual(lift["props"]["ladderType"], 2)

    def test_milestones_are_numbered_along_x(self):
        stones = sorted(self.view.of("MileStone"), key=lambda o: o["at"][0])
        self.assertEqual([s["props"]["id"] for s in stones], [1, 2])

    def test_music_zones_cover_every_cell_once(self):
        seen = {}
        for zone in self.view.of("MusicArea"):
            x0, y0, x1, y1 = (int(v) for v in zone["box"])
            for x in range(x0, x1):
                for y in range(y0, y1):
                    seen[(x, y)] = seen.get((x, y), 0) + 1
        self.assertEqual(len(seen), 40 * 15)
        self.assertEqual(set(seen.values()), {1})
        room = [z for z in self.view.of("MusicArea") if z["box"] == (24, 2, 28, 5)]
        self.assertEqual(room[0]["props"]["music"], 29)

    def test_the_sea_line_fills_every_free_cell_below_it_with_a_swimming_zone(self):
        data = build(GOOD.replace("music: MUSIC_GAME_1", "music: MUSIC_GAME_1\nsea: 4"))
        sea = [l for l in data["layers"] if l["name"] == "Sea"][0]
        self.assertIn({"name": "tag", "type": "string", "value": "SeaCollider"}, sea["properties"])
        wet = [(i % 40, 14 - i // 40) for i, gid in enumerate(sea["data"]) if gid]
        self.assertIn((14, 0), wet)         # the pit under the lift
        self.assertIn((3, 4), wet)
        self.assertNotIn((3, 5), wet)
        self.assertEqual(len(wet), 40 * 5)  # one box of water, under the rock too

    def test_the_pace_speeds_up_the_walkers_only(self):
        data = build(GOOD.replace("music: MUSIC_GAME_1", "music: MUSIC_GAME_1\npace: 2.5"))
        view = view_of(data, self.tmp.name)
        self.assertEqual(view.of("EnemyNam")[0]["props"], {"walkVelocity": "2.5,0"})
        self.assertNotIn("walkVelocity", view.of("BrickSkill")[0]["props"])

    def test_the_output_does_not_change_between_runs(self):
        self.assertEqual(json.dumps(build(GOOD)), json.dumps(self.data))
        self.assertEqual(compose.compose(37), compose.compose(37))


class SourceErrorTest(unittest.TestCase):
    CASES = [  # (replace, with, line, words of the message)
        ("...P..........M", "...P....%.....M", 17, "unknown grid character"),
        ("...P..........M......m......M.F.K.......", "...P..........M......m......M..", 17, "wide"),
        ("inType=1 pipeOut=@out", "inType=1 colour=3", 22, "unknown property 'colour'"),
        ("pipeOut=@out", "pipeOut=@nowhere", 22, "unknown label @nowhere"),
        ("theme: overworld", "theme: volcano", 2, "unknown theme"),
        ("outType=1", "outType=up", 23, "takes a int"),
        ("Pipe 20 2", "Pipe 39 2", 23, "outside"),
        ("lift Ladder", "in Ladder", 24, "used twice"),
        (GOOD[GOOD.index("end\n"):], "", 4, "without 'end'"),
    ]

    def test_each_broken_source_names_its_file_and_line(self):
        for old, new, line, words in self.CASES:
            with self.subTest(words=words):
                self.assertIn(old, GOOD)
                with self.assertRaises(levels.SourceError) as caught:
                    levels.parse_source("Level9.txt", GOOD.replace(old, new, 1))
                self.assertIn("Level9.txt:%d:" % line, str(caught.exception))
                self.assertIn(words, str(caught.exception))

    def test_a_broken_source_does_not_stop_the_others(self):
        with tempfile.TemporaryDirectory() as src, tempfile.TemporaryDirectory() as out:
            write(src, "Level1.txt", GOOD.replace("theme: overworld", "theme: volcano"))
            write(src, "Level2.txt", GOOD)
            said = []
            self.assertFalse(levels.build_all(src, out, said.append))
            self.assertEqual(os.listdir(out), ["Level2.tmj"])
            self.assertEqual(len(said), 1)
            self.assertIn("Level1.txt:2:", said[0])


class Grid:
    """An empty 15-row level grid to draw in, y up from the bottom row."""

    def __init__(self, width):
        self.rows = ["." * width for _ in range(15)]

    def put(self, x, y, ch):
        row = self.rows[14 - y]
        self.rows[14 - y] = row[:x] + ch + row[x + 1:]

    def errors(self):
        """What the check says of the level drawn."""
        text = "name: n\ntheme: snow\nmusic: MUSIC_GAME\ngrid:\n" + "\n".join(self.rows) + "\nend\n"
        with tempfile.TemporaryDirectory() as tmp:
            return levels.check_map(view_of(build(text), tmp), 1)[0]


class RuleTest(unittest.TestCase):
    CASES = [  # (replace, with, level number, words of the broken rule)
        ("...P..", "......", 1, "named 'Player'"),
        ("M.F.K", "M.F..", 1, "named 'Castle'"),
        (".......?c.......", ".......?c.....F.", 1, "2 Flags"),
        ("out Pipe 20 2 2x2 outType=1", "out Pipe 20 2 2x2", 1, "outType 0"),
        ("in Pipe 9 2 2x2 inType=1 pipeOut=@out", "in Pipe 9 1 2x2 inType=1 pipeOut=@out", 1, "inside solid"),
        ("lift Ladder 14 1 ladderType=MOVE_STEP path=0,0;2,0", "lift Ladder 14 1 ladderType=MOVE_STEP", 1,
         "without a route"),
        ("", "", 10, "ViewBoss"),
        ("grid:\n........", "grid:\n.o......", 1, "above what the camera shows"),
    ]

    def test_the_good_level_keeps_every_rule(self):
        with tempfile.TemporaryDirectory() as tmp:
            errors, _ = levels.check_map(view_of(build(GOOD), tmp), 1)
        self.assertEqual(errors, [])

    def test_each_broken_rule_is_reported(self):
        for old, new, number, words in self.CASES:
            with self.subTest(words=words):
                text = GOOD.replace(old, new, 1) if old else GOOD
                try:
                    data = build(text)
                except levels.SourceError:
                    self.fail("the case must be a valid source")
                with tempfile.TemporaryDirectory() as tmp:
                    errors, _ = levels.check_map(view_of(data, tmp, number), number)
                self.assertTrue(any(words in e for e in errors), errors)

    def test_a_floating_hero_and_a_late_flag_are_reported(self):
        for width, flag, hero_y, words in [(60, 50, 2, None), (60, 50, 5, "does not stand on ground"),
                                           (400, 390, 2, "careful pace")]:
            with self.subTest(words=words):
                grid = Grid(width)
                grid.rows[13] = grid.rows[14] = "#" * width
                grid.put(3, hero_y, "P")
                grid.put(10, 2, "M")
                grid.put(flag, 2, "F")
                grid.put(flag + 4, 2, "K")
                errors = grid.errors()
                if words:
                    self.assertTrue(any(words in e for e in errors), errors)
                else:
                    self.assertEqual(errors, [])

    def test_gaps_and_walls_beyond_a_jump_are_reported_unless_something_helps(self):
        # (pit, spikes, ceiling, wall, helper, words): spikes are a jump as wide as their row, and
        # a ceiling over them shortens the fair one.
        for pit, spikes, ceiling, wall, helper, words in [
                (5, 0, False, 4, "", None), (6, 0, False, 0, "", "a gap of 6"),
                (0, 0, False, 5, "", "a climb of 5"), (0, 0, False, 5, "T", None),
                (0, 5, False, 0, "", None), (0, 6, False, 0, "", "a gap of 6"), (5, 0, True, 0, "", None),
                (0, 4, True, 0, "", None), (0, 5, True, 0, "", "over spikes under a ceiling")]:
            with self.subTest(pit=pit, spikes=spikes, ceiling=ceiling, wall=wall, helper=helper):
                grid = Grid(60)
                for x in range(60):
                    if not 20 <= x < 20 + pit:
                        grid.put(x, 0, "#")
                        grid.put(x, 1, "#")
                    if 20 <= x < 20 + spikes:
                        grid.put(x, 2, "^")
                    if ceiling:
                        for y in range(levels.CEILING_FROM, 15):
                            grid.put(x, y, "#")
                for x in range(30, 33):
                    for y in range(2, 2 + wall):
                        grid.put(x, y, "#")
                if helper:
                    grid.put(27, 2, helper)
                for x, ch in ((3, "P"), (10, "M"), (50, "F"), (54, "K")):
                    grid.put(x, 2, ch)
                errors = grid.errors()
                if words:
                    self.assertTrue(any(words in e for e in errors), errors)
                else:
                    self.assertEqual(errors, [])

    def test_milestones_out_of_order_are_reported(self):
        data = build(GOOD)
        objects = data["layers"][-1]["objects"]
        stones = [o for o in objects if o["type"] == "MileStone"]
        stones[0]["properties"][0]["value"], stones[1]["properties"][0]["value"] = 2, 1
        with tempfile.TemporaryDirectory() as tmp:
            errors, _ = levels.check_map(view_of(data, tmp), 1)
        self.assertTrue(any("do not rise along x" in e for e in errors), errors)


class ReplayResultTest(unittest.TestCase):
    def test_only_won_replays_give_a_time_and_a_score(self):
        lines = ["level 1: WIN score 1650 coins 17 stars 2 frames 1841",
                 "level 2: GAME_OVER score 600 coins 4 stars 0 frames 2052",
                 "level 3: FAILED no replay replays/Level3.replay",
                 "level 4: FAILED replays/Level4.replay: missing end",
                 "79 passed, 1 failed",
                 "level 5: WIN score 90 coins 0 stars 1 frames 600",
                 "level 6: WIN score 900 coins 3 stars 3 frames 1200 kills 4 bullets 9",
                 "level 7: WIN score 900 coins 3 stars 3 frames 1200 kills"]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "results.txt")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            self.assertEqual(levels.replay_results(path), {1: (1841 / 60.0, 1650), 5: (10.0, 90), 6: (20.0, 900)})
            self.assertEqual(levels.replay_results(os.path.join(d, "none.txt")), {})


class ShippedTest(unittest.TestCase):
    def test_sources_are_what_the_recipes_make(self):
        for n in range(1, 81):
            if compose.hand_made(n):
                continue  # its source is the truth
            path = compose.source_path(n)
            with open(path) as f:
                self.assertEqual(f.read(), compose.compose(n), "%s is stale: run compose.py" % path)

    def test_compose_leaves_a_hand_made_source_alone(self):
        with tempfile.TemporaryDirectory() as src:
            write(src, "Level07.txt", compose.HAND_MADE + "\n" + GOOD)
            write(src, "Level08.txt", GOOD)
            self.assertTrue(compose.hand_made(7, src))
            self.assertFalse(compose.hand_made(8, src))
            self.assertFalse(compose.hand_made(9, src), "no source at all")

    def test_maps_are_what_the_sources_make(self):
        for path in levels.sources():
            with open(path) as f:
                made = levels.build_map(levels.parse_source(path, f.read()))
            target = os.path.join(levels.LEVELS_DIR, "Level%d.tmj" % levels.level_number(os.path.basename(path)))
            with open(target) as f:
                self.assertEqual(json.load(f), made, "%s is stale: run levels.py build" % target)

    def test_every_shipped_level_keeps_the_rules(self):
        out = io.StringIO()
        ok = levels.check_all(say=lambda line: out.write(line + "\n"))
        self.assertTrue(ok, out.getvalue())

    def test_every_enemy_kind_and_fixture_appears_and_the_game_gets_harder(self):
        views = [levels.MapView(p) for p in levels.shipped()]
        used = {o["cls"] for v in views for o in v.objects}
        for cls in levels.ENEMIES + levels.BRICKS + levels.FIXTURES + ["Coin", "Player"]:
            self.assertIn(cls, used)
        ladders = {o["props"].get("ladderType") for v in views for o in v.of("Ladder")}
        self.assertEqual(ladders, {1, 2, 3, 4})
        for n in range(10, 81, 10):
            self.assertTrue(views[n - 1].named("ViewBoss"))
        bosses = {o["cls"] for v in views for b in levels.BOSSES for o in v.of(b)}
        self.assertEqual(bosses, levels.BOSSES)
        stats = [levels.summary(v) for v in views]
        early = sum(s["per_screen"] for s in stats[:10]) / 10
        late = sum(s["per_screen"] for s in stats[-10:]) / 10
        self.assertGreater(late, early * 1.8)
        self.assertLessEqual(max(s["gap"] for s in stats[:10]), 4)
        self.assertLess(max(s["gap"] for s in stats[:10]), max(s["gap"] for s in stats[-10:]))
        lengths = [s["length"] for s in stats]
        self.assertLess(lengths[0], 150)
        self.assertTrue(all(150 <= n <= 300 for n in lengths[3:]), lengths)


class RepetitionTest(unittest.TestCase):
    def views(self, *texts):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        return {n: view_of(build(t, n), self.tmp.name, n) for n, t in enumerate(texts, 1)}

    def test_stretches_found_in_another_level_count_zones_do_not(self):
        # Level 2 is level 1 with one coin more, in column 26: only the stretches that start at
        # columns 0 to 10 (of 0 to 24) leave it out.
        other = GOOD.replace("...P..........M......m......M.F.K.......",
                             "...P..........M......m....o.M.F.K.......")
        zoned = GOOD.replace("- MusicArea 24 2 4x3 music=MUSIC_GAME_2", "- MusicArea 2 2 4x3 music=MUSIC_GAME_2")
        shares, overall = levels.repetition(self.views(GOOD, other, zoned))
        self.assertEqual(shares[3], 1.0, "a level that differs only in its zones repeats another whole")
        self.assertEqual(shares[1], 1.0)
        self.assertAlmostEqual(shares[2], 11 / 25, msg="a changed cell makes the stretches over it its own")
        self.assertAlmostEqual(overall, (shares[1] + shares[2] + shares[3]) / 3)

    def test_a_level_alone_repeats_nothing(self):
        shares, overall = levels.repetition(self.views(GOOD))
        self.assertEqual((shares[1], overall), (0.0, 0.0))


if __name__ == "__main__":
    unittest.main()
