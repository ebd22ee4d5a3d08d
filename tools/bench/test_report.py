"""Tests of the performance table: name mapping, units, targets, previous figures, the document."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report  # noqa: E402


def run(name, real_time, unit="ns", **extra):
    entry = {"name": name, "run_name": name, "run_type": "iteration", "real_time": real_time,
             "cpu_time": real_time, "time_unit": unit}
    entry.update(extra)
    return entry


def by_label(figures):
    return {f.label: f for f in figures}


class MappingTest(unittest.TestCase):
    def test_core_benchmarks_get_their_rows_in_their_units(self):
        figures = by_label(report.figures_from_results([{"benchmarks": [
            run("CreateAndDestroyObjects/10000", 4.5, "ms"),
            run("PushEventToListeners/1000", 12000, "ns"),
            run("FrameStepWithIdleBehaviours/2000", 35.0, "us"),
        ]}]))
        self.assertAlmostEqual(figures["Create and destroy 10,000 objects"].value, 4.5)
        self.assertAlmostEqual(figures["Push one event to 1,000 listeners"].value, 12.0)
        self.assertEqual(figures["Push one event to 1,000 listeners"].unit, "µs")
        self.assertAlmostEqual(figures["Frame step with 2,000 idle behaviours"].value, 35.0)

    def test_later_benchmarks_are_picked_up_by_name_and_judged(self):
        figures = by_label(report.figures_from_results([{"benchmarks": [
            run("SimulateLargestLevel", 40000, "ns"),
            run("SimulateStressLevel", 900, "us"),
            run("LoadLevel/80", 12.5, "ms"),
            run("StartupToFirstHomeFrame", 0.0042, "s"),
            run("RenderFrame", 3.9, "ms"),
        ]}], rss_mb=151))
        self.assertEqual(figures["Simulation, largest shipped level"].status, "met")
        fps = figures["Simulation frames per second, largest level"]
        self.assertAlmostEqual(fps.value, 25000)
        self.assertEqual(fps.status, "met")
        # 900 µs against 40 µs is 22.5 times: over the allowed eight times.
        self.assertEqual(figures["Simulation, stress level (ten times as full)"].status, "missed")
        self.assertEqual(figures["Level load, level 80"].status, "missed")
        self.assertAlmostEqual(figures["Start-up to the first HOME frame, headless"].value, 4.2)
        self.assertEqual(figures["Start-up to the first HOME frame, headless"].status, "met")
        self.assertEqual(figures["Rendered frame at 1280×720, software renderer"].status, "met")
        self.assertEqual(figures["Peak memory (RSS) of a headless run"].status, "missed")

    def test_render_sizes_and_physics_benchmarks_get_their_rows(self):
        figures = by_label(report.figures_from_results([{"benchmarks": [
            run("BM_RenderFrameSoftware/2000", 4.5, "ms"),
            run("BM_RenderFrameSoftware/0", 1.5, "ms"),
            run("BM_TriggerPass/static:5000/moving:200", 80, "us"),
            run("BM_LevelFrame", 30, "us"),
        ]}]))
        self.assertEqual(figures["Rendered frame at 1280×720, software renderer, 2,000 sprites"].status, "missed")
        self.assertEqual(figures["Rendered frame at 1280×720, software renderer, 0 sprites"].status, "met")
        self.assertIn("Trigger contacts, 200 moving among 5,000 static colliders", figures)
        self.assertIn("Frame of a built large level (800 colliders, 40 movers)", figures)

    def test_every_benchmark_of_bench_lands_in_a_row_of_its_own(self):
        # The names as `bricklands_bench --benchmark_list_tests` prints them.
        names = ["CreateAndDestroyObjects/10000", "PushEventToListeners/1000", "FrameStepWithIdleBehaviours/2000",
                 "BM_FrameWithEnemies/30", "BM_LoadLevel/79", "BM_ParseLevel/79",
                 "BM_TriggerPass/static:5000/moving:200", "BM_TriggerPassAtRest/moving:200", "BM_MoverMoves",
                 "BM_LevelFrame", "BM_FrameWithColliders/100", "BM_FrameWithColliders/10000",
                 "BM_RenderFrameSoftware/200", "SimulateLargestLevel/min_time:2.000",
                 "SimulateStressLevel/min_time:2.000", "StartupToFirstHomeFrame/iterations:20"]
        figures = report.figures_from_results([{"benchmarks": [run(n, 1, "ms") for n in names]}])
        self.assertEqual([f.label for f in figures if not f.row], [])
        labels = by_label(figures)
        self.assertEqual(len(figures), len(names) + 1, "one row each, and the frames per second")
        self.assertEqual(labels["Level load, level 79"].status, "met")
        self.assertIn("Level file read into a map, level 79", labels)
        self.assertIn("Frame step with 10,000 static colliders and 20 walkers", labels)
        self.assertIn("Frame step with 30 walking enemies", labels)
        self.assertEqual(labels["Simulation, stress level (ten times as full)"].status, "met")

    def test_the_stress_level_is_not_judged_without_the_largest_level(self):
        figures = by_label(report.figures_from_results([{"benchmarks": [run("SimulateStressLevel", 10, "us")]}]))
        self.assertEqual(figures["Simulation, stress level (ten times as full)"].status, "no base figure")

    def test_sizes_are_rows_of_their_own_in_growing_order(self):
        figures = report.figures_from_results([{"benchmarks": [
            run("FrameWithEnemies/1000", 300, "us"),
            run("FrameWithEnemies/10", 3, "us"),
            run("FrameWithEnemies/100", 30, "us"),
        ]}])
        self.assertEqual([f.label for f in figures], ["Frame step with 10 walking enemies",
                                                      "Frame step with 100 walking enemies",
                                                      "Frame step with 1,000 walking enemies"])

    def test_an_unknown_benchmark_keeps_its_name_and_a_failed_one_says_so(self):
        figures = by_label(report.figures_from_results([{"benchmarks": [
            run("SomethingNew/3", 2000, "ns"),
            run("StartupToFirstHomeFrame", 0, "ms", error_occurred=True, error_message="HOME was not loaded"),
        ]}]))
        self.assertAlmostEqual(figures["SomethingNew/3"].value, 2.0)
        startup = figures["Start-up to the first HOME frame, headless"]
        self.assertEqual(startup.status, "error")
        self.assertIn("HOME was not loaded", report.format_value(startup))

    def test_settings_appended_to_a_name_do_not_hide_its_row(self):
        figures = by_label(report.figures_from_results([{"benchmarks": [
            run("StartupToFirstHomeFrame/iterations:20", 5, "ms"),
            run("FrameWithColliders/500/real_time/threads:1", 7, "us"),
        ]}]))
        self.assertIn("Start-up to the first HOME frame, headless", figures)
        self.assertIn("Frame step with 500 static colliders and 20 walkers", figures)

    def test_the_median_of_repetitions_is_taken_else_the_mean(self):
        runs = [
            run("StartupToFirstHomeFrame", 100, "ms", repetition_index=0),
            run("StartupToFirstHomeFrame", 300, "ms", repetition_index=1),
            run("StartupToFirstHomeFrame_median", 150, "ms", run_name="StartupToFirstHomeFrame",
                run_type="aggregate", aggregate_name="median"),
            run("StartupToFirstHomeFrame_mean", 200, "ms", run_name="StartupToFirstHomeFrame",
                run_type="aggregate", aggregate_name="mean"),
            run("StartupToFirstHomeFrame_stddev", 100, "ms", run_name="StartupToFirstHomeFrame",
                run_type="aggregate", aggregate_name="stddev"),
        ]
        label = "Start-up to the first HOME frame, headless"
        self.assertAlmostEqual(by_label(report.figures_from_results([{"benchmarks": runs}]))[label].value, 150)
        without_median = [r for r in runs if r.get("aggregate_name") != "median"]
        self.assertAlmostEqual(by_label(report.figures_from_results([{"benchmarks": without_median}]))[label].value,
                               200)


    def test_the_minimum_of_repetitions_is_shown_and_judges_the_stress_ratio(self):
        def reps(name, times):
            return [run(name, t, "us", repetition_index=i) for i, t in enumerate(times)] + [
                run(name + "_median", sorted(times)[len(times) // 2], "us", run_name=name, run_type="aggregate",
                    aggregate_name="median")]
        # Medians 20 and 170 (8.5x, one busy run pulling the stress level up); minima 19 and 150 (7.9x).
        figures = by_label(report.figures_from_results([{"benchmarks": reps("SimulateLargestLevel", [21, 19, 20, 20, 22])
                                                         + reps("SimulateStressLevel", [150, 170, 180, 165, 175])}]))
        stress = figures["Simulation, stress level (ten times as full)"]
        self.assertAlmostEqual(stress.value, 170)
        self.assertAlmostEqual(stress.minimum, 150)
        self.assertEqual(stress.status, "met")
        self.assertAlmostEqual(stress.ratio, 150 / 19)
        table = report.render_table(list(figures.values()), {}, 2, "2026-01-02")
        self.assertIn("| 170 µs | 150 µs | ≤ 8× the largest level (minima) | met (7.9×) |", table)
        # Over eight times on the minima too: missed.
        slow = by_label(report.figures_from_results([{"benchmarks": reps("SimulateLargestLevel", [21, 19, 20])
                                                      + reps("SimulateStressLevel", [160, 170, 180])}]))
        self.assertEqual(slow["Simulation, stress level (ten times as full)"].status, "missed")
        # The largest sleeping and collider sizes against the smallest, on the minima.
        sizes = by_label(report.figures_from_results([{"benchmarks": reps("FrameWithColliders/100", [10, 12, 11])
                                                       + reps("FrameWithColliders/10000", [11.5, 14, 13])
                                                       + reps("FrameWithSleepingEnemies/0", [10, 11, 12])
                                                       + reps("FrameWithSleepingEnemies/1000", [30, 31, 32])
                                                       + reps("FrameWithSleepingEnemies/10000", [200, 210, 220])}]))
        colliders = sizes["Frame step with 10,000 static colliders and 20 walkers"]
        self.assertEqual((colliders.status, colliders.ratio), ("met", 1.15))
        self.assertEqual(sizes["Frame step with 30 awake and 10,000 sleeping enemies"].status, "missed")
        self.assertEqual(sizes["Frame step with 30 awake and 1,000 sleeping enemies"].status, "")  # no target
        # A figure with a target of its own is judged on its minimum too: one busy run does not miss it.
        level = by_label(report.figures_from_results([{"benchmarks": reps("SimulateLargestLevel", [48, 55, 60])}]))
        self.assertEqual(level["Simulation, largest shipped level"].status, "met")
        level = by_label(report.figures_from_results([{"benchmarks": reps("SimulateLargestLevel", [51, 55, 60])}]))
        self.assertEqual(level["Simulation, largest shipped level"].status, "missed")


class DocumentTest(unittest.TestCase):
    def table(self, benchmarks, previous=None, cores=2):
        figures = report.figures_from_results([{"benchmarks": benchmarks}])
        return report.render_table(figures, previous or {}, cores, "2026-01-02")

    def test_a_written_table_reads_back_as_the_previous_figures(self):
        table = self.table([run("StartupToFirstHomeFrame", 1500, "us"), run("PushEventToListeners/1000", 8, "us")],
                           cores=4)
        doc = report.update_doc("# Performance\n\nText before.\n", table)
        previous, cores = report.read_previous(doc)
        self.assertEqual(cores, 4)
        self.assertEqual(previous["Start-up to the first HOME frame, headless"], (1.5, "ms"))
        self.assertEqual(previous["Push one event to 1,000 listeners"], (8.0, "µs"))
        self.assertTrue(doc.startswith("# Performance\n\nText before.\n"))

    def test_updating_replaces_only_the_table(self):
        first = report.update_doc("Head\n", self.table([run("StartupToFirstHomeFrame", 100, "ms")]))
        doc = first + "\nText after the table.\n"
        second = report.update_doc(doc, self.table([run("StartupToFirstHomeFrame", 200, "ms")]))
        self.assertEqual(second.count(report.BEGIN), 1)
        self.assertIn("| 200 ms |", second)
        self.assertNotIn("| 100 ms |", second.split(report.BEGIN)[1].split("| Previous")[0])
        self.assertTrue(second.endswith("Text after the table.\n"))

    def test_a_slower_figure_shows_its_change(self):
        previous = {"Start-up to the first HOME frame, headless": (100.0, "ms")}
        table = self.table([run("StartupToFirstHomeFrame", 0.15, "s")], previous)
        self.assertIn("| 100 ms | +50.0 % (slower) |", table)
        faster = self.table([run("StartupToFirstHomeFrame", 95000, "us")], previous)
        self.assertIn("-5.0 %", faster)
        self.assertNotIn("slower", faster)

    def test_previous_figures_in_another_time_unit_are_converted(self):
        previous = {"Push one event to 1,000 listeners": (0.01, "ms")}
        table = self.table([run("PushEventToListeners/1000", 5, "us")], previous)
        self.assertIn("-50.0 % (faster)", table)

    def test_fewer_frames_per_second_is_slower(self):
        previous = {"Simulation frames per second, largest level": (25000.0, "frames/s")}
        table = self.table([run("SimulateLargestLevel", 50, "us")], previous)
        self.assertIn("-20.0 % (slower)", table)


class CommandTest(unittest.TestCase):
    def test_update_writes_cores_date_and_figures_into_the_document(self):
        with tempfile.TemporaryDirectory() as tmp:
            results = os.path.join(tmp, "r.json")
            doc = os.path.join(tmp, "PERFORMANCE.md")
            with open(results, "w", encoding="utf-8") as f:
                json.dump({"benchmarks": [run("StartupToFirstHomeFrame", 4.2, "ms")]}, f)
            with open(doc, "w", encoding="utf-8") as f:
                f.write("# Performance\n")
            script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "report.py")
            out = subprocess.run([sys.executable, script, "--doc", doc, "--update", "--cores", "3", "--date",
                                  "2026-12-23", "--rss-mb", "80.5", "--first-start-syncs", "4", results],
                                 capture_output=True, text=True, check=True).stdout
            self.assertIn("| Start-up to the first HOME frame, headless | 4.20 ms | - | < 5 ms | met |", out)
            self.assertIn("| Disk syncs of a first start to HOME (a second of HOME and the close included) | 4.00 syncs "
                          "| - | ≤ 3 | missed |", out)
            self.assertIn("Missed or failed: Disk syncs of a first start", out)
            with open(doc, encoding="utf-8") as f:
                text = f.read()
            self.assertIn("Measured on 3 cores, 2026-12-23;", text)
            self.assertIn("| Peak memory (RSS) of a headless run | 80.5 MB | - | < 150 MB | met |", text)


if __name__ == "__main__":
    unittest.main()
