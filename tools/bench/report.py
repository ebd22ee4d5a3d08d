#!/usr/bin/env python3
"""Turns Google Benchmark JSON results into the game's performance table.

    report.py [--doc docs/PERFORMANCE.md] [--rss-mb N] [--first-start-syncs N] [--update] [--cores N]
              [--date D] RESULT.json...

Every benchmark is mapped to a table row by its name (ROWS below); a benchmark that no row names
still gets a row of its own, so nothing measured is dropped. The figures kept in the document are
read back as the previous ones and compared; --update writes the new table into the document
between its two marker lines.

With repetitions, a figure is the median of its runs and the table also shows the minimum, the run
least disturbed by other work on a shared machine, which is what a target is judged on (a ratio
between two rows, the stress level against the largest level, on their minima).
"""

import argparse
import datetime
import json
import os
import re
import sys

BEGIN = "<!-- bench-table:begin -->"
END = "<!-- bench-table:end -->"

TIME_UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
UNIT_SECONDS = {"ns": 1e-9, "µs": 1e-6, "ms": 1e-3, "s": 1.0}


class Row:
    """One figure of the table: which benchmark gives it, in which unit, against which target.

    pattern: a regular expression on the benchmark name; its named groups fill the label.
    unit: a time unit (ns, µs, ms, s) for timed figures, else the unit of a given figure (MB).
    target: (operator, limit) in the row's unit, or None; "relative" rows compare with another row.
    """

    def __init__(self, key, pattern, label, unit, target=None, target_text="", order=0, relative_to=None,
                 higher_is_better=False):
        self.key = key
        self.pattern = re.compile(pattern) if pattern else None
        self.label = label
        self.unit = unit
        self.target = target
        self.target_text = target_text
        self.order = order
        self.relative_to = relative_to
        self.higher_is_better = higher_is_better


def scaling_rows(key, benchmark, label, fewest, most, limit, target_text, order):
    """The rows of a benchmark that should cost about the same at every size: the largest size is
    judged against the smallest (what sleeps, stands still or stays should cost next to nothing),
    the sizes between are shown."""
    return [
        Row(key + "_few", rf"^{benchmark}/(?P<n>{fewest})$", label, "µs", order=order),
        Row(key + "_most", rf"^{benchmark}/(?P<n>{most})$", label, "µs", ("<=", limit), target_text, order=order,
            relative_to=key + "_few"),
        Row(key, rf"^{benchmark}/(?P<n>\d+)$", label, "µs", order=order),
    ]


ROWS = [
    Row("simulation", r"^SimulateLargestLevel(/.*)?$", "Simulation, largest shipped level", "µs",
        ("<", 50.0), "< 50 µs a frame", order=10),
    Row("simulation_fps", None, "Simulation frames per second, largest level", "frames/s",
        (">=", 20000.0), "≥ 20,000", order=11, higher_is_better=True),
    Row("stress", r"^SimulateStressLevel(/.*)?$", "Simulation, stress level (ten times as full)", "µs",
        ("<=", 8.0), "≤ 8× the largest level (minima)", order=12, relative_to="simulation"),
    Row("level_load", r"^LoadLevel(/(?P<level>\d+))?$", "Level load{level_suffix}", "ms",
        ("<", 10.0), "< 10 ms", order=20),
    Row("level_parse", r"^ParseLevel(/(?P<level>\d+))?$", "Level file read into a map{level_suffix}", "ms",
        order=21),
    Row("startup", r"^StartupToFirstHomeFrame$", "Start-up to the first HOME frame, headless", "ms",
        ("<", 5.0), "< 5 ms", order=30),
    Row("first_start_syncs", None, "Disk syncs of a first start to HOME (a second of HOME and the close included)",
        "syncs", ("<=", 3.0), "≤ 3", order=31),
    Row("render", r"^RenderFrame(Software)?(/(?P<n>\d+))?$", "Rendered frame at 1280×720, software renderer{sprites}",
        "ms", ("<", 4.0), "< 4 ms", order=40),
    Row("peak_rss", None, "Peak memory (RSS) of a headless run", "MB", ("<", 150.0), "< 150 MB", order=50),
    Row("per_enemy", r"^FrameWithEnemies/(?P<n>\d+)$", "Frame step with {n} walking enemies", "µs", order=60),
    *scaling_rows("sleeping", "FrameWithSleepingEnemies", "Frame step with 30 awake and {n} sleeping enemies", 0, 10000,
                  1.5, "≤ 1.5× none asleep (minima)", order=61),
    *scaling_rows("colliders", "FrameWithColliders", "Frame step with {n} static colliders and 20 walkers", 100, 10000,
                  1.2, "≤ 1.2× 100 colliders (minima)", order=70),
    Row("trigger_pass", r"^TriggerPass/static:(?P<s>\d+)/moving:(?P<n>\d+)$",
        "Trigger contacts, {n} moving among {s} static colliders", "µs", order=71),
    Row("trigger_rest", r"^TriggerPassAtRest/moving:(?P<n>\d+)$", "Trigger contacts at rest, {n} bodies", "µs",
        order=72),
    Row("mover", r"^MoverMoves$", "1,000 character mover moves over tiles", "µs", order=73),
    Row("level_frame", r"^LevelFrame$", "Frame of a built large level (800 colliders, 40 movers)", "µs", order=74),
    Row("core_objects", r"^CreateAndDestroyObjects/(?P<n>\d+)$", "Create and destroy {n} objects", "ms", order=80),
    Row("core_events", r"^PushEventToListeners/(?P<n>\d+)$", "Push one event to {n} listeners", "µs", order=81),
    Row("core_frame", r"^FrameStepWithIdleBehaviours/(?P<n>\d+)$", "Frame step with {n} idle behaviours", "µs",
        order=82),
    # A frame's removal costs what goes, not what stays.
    *scaling_rows("removals", "FrameWithRemovals", "Frame step with {n} idle objects, one made and one removed",
                  100, 10000, 1.2, "≤ 1.2× 100 objects (minima)", order=83),
]
ROW_BY_KEY = {r.key: r for r in ROWS}
OTHER_ORDER = 90


class Figure:
    def __init__(self, label, value, unit, row=None, size=0, error=None, minimum=None):
        self.label = label
        self.value = value
        self.minimum = minimum  # the least of the repetitions, when there were several
        self.ratio = None  # of a relative row, to its base: what its target judges
        self.unit = unit
        self.row = row
        self.size = size
        self.error = error
        self.target_text = row.target_text if row else ""
        self.status = ""

    def sort_key(self):
        return (self.row.order if self.row else OTHER_ORDER, self.size, self.label)


def group_label(row, match):
    groups = {k: v for k, v in match.groupdict().items() if v is not None}
    values = {k: f"{int(v):,}" for k, v in groups.items()}
    values["level_suffix"] = f", level {groups['level']}" if "level" in groups else ""
    values["sprites"] = f", {values['n']} sprites" if "n" in groups else ""
    return row.label.format(**values)


def convert_time(value, from_unit, to_unit):
    return value * TIME_UNITS[from_unit] / UNIT_SECONDS[to_unit]


# Settings that Google Benchmark appends to a name ("/iterations:20", "/real_time", ...).
SETTING_RE = re.compile(r"/(iterations|repeats|min_time|min_warmup_time|threads|real_time|manual_time|process_time)(:[^/]*)?")


def base_name(name):
    """The name without its settings and without the "BM_" that some benchmark files put first."""
    name = SETTING_RE.sub("", name)
    return name[3:] if name.startswith("BM_") else name


def pick_entries(results):
    """One entry per benchmark name: the median when repetitions were run (a busy machine makes
    single runs stray), else the mean, else the single run; with the real times of the single runs
    (the repetitions), from which the minimum comes."""
    chosen = {}
    rank = {}
    runs = {}
    for entry in results.get("benchmarks", []):
        name = base_name(entry.get("run_name") or entry.get("name", ""))
        if entry.get("run_type") == "aggregate":
            level = {"median": 3, "mean": 2}.get(entry.get("aggregate_name"), 0)
        else:
            level = 1
            if not entry.get("error_occurred"):
                runs.setdefault(name, []).append(entry)
        if level > rank.get(name, 0):
            chosen[name] = entry
            rank[name] = level
    return {name: (entry, runs.get(name, [])) for name, entry in chosen.items()}


def figures_from_results(result_docs, rss_mb=None, first_start_syncs=None):
    figures = {}
    for results in result_docs:
        for name, (entry, runs) in pick_entries(results).items():
            row, match = next(((r, r.pattern.match(name)) for r in ROWS if r.pattern and r.pattern.match(name)),
                              (None, None))
            error = entry.get("error_message") if entry.get("error_occurred") else None
            unit = row.unit if row else "µs"
            value = None
            minimum = None
            if not error:
                value = convert_time(float(entry["real_time"]), entry.get("time_unit", "ns"), unit)
                if len(runs) > 1:
                    minimum = min(convert_time(float(r["real_time"]), r.get("time_unit", "ns"), unit) for r in runs)
            label = group_label(row, match) if row else name
            size = int(match.group("n")) if match and "n" in match.groupdict() and match.group("n") else 0
            figures[label] = Figure(label, value, unit, row, size, error, minimum)
    by_key = {f.row.key: f for f in figures.values() if f.row}
    simulation = by_key.get("simulation")
    if simulation and simulation.value:
        fps = ROW_BY_KEY["simulation_fps"]
        figures[fps.label] = Figure(fps.label, 1e6 / simulation.value, fps.unit, fps)
    if rss_mb is not None:
        rss = ROW_BY_KEY["peak_rss"]
        figures[rss.label] = Figure(rss.label, float(rss_mb), rss.unit, rss)
    if first_start_syncs is not None:
        syncs = ROW_BY_KEY["first_start_syncs"]
        figures[syncs.label] = Figure(syncs.label, float(first_start_syncs), syncs.unit, syncs)
    for figure in figures.values():
        judge(figure, by_key)
    return sorted(figures.values(), key=Figure.sort_key)


def judge(figure, by_key):
    row = figure.row
    if figure.error:
        figure.status = "error"
        return
    if not row or not row.target or figure.value is None:
        return
    # The least disturbed run, when there were repetitions.
    value = figure.minimum if figure.minimum is not None else figure.value
    if row.relative_to:
        base = by_key.get(row.relative_to)
        if not base or not base.value:
            figure.status = "no base figure"
            return
        if figure.minimum and base.minimum:
            value = figure.minimum / base.minimum
        else:
            value = figure.value / base.value
    op, limit = row.target
    met = {"<": value < limit, "<=": value <= limit, ">=": value >= limit}[op]
    figure.status = "met" if met else "missed"
    if row.relative_to:
        figure.ratio = value


def format_number(value):
    if value is None:
        return "-"
    if value >= 1000:
        return f"{value:,.0f}"
    if value >= 100:
        return f"{value:.0f}"
    if value >= 10:
        return f"{value:.1f}"
    return f"{value:.2f}" if value >= 1 else f"{value:.3f}"


def format_value(figure):
    if figure.error:
        return "error: " + figure.error
    return f"{format_number(figure.value)} {figure.unit}"


VALUE_RE = re.compile(r"^\s*([0-9][0-9,]*(?:\.[0-9]+)?)\s*(\S+)\s*$")


def parse_value(text):
    """A cell such as "12.3 ms" as (12.3, "ms"), or None."""
    m = VALUE_RE.match(text)
    if not m:
        return None
    return float(m.group(1).replace(",", "")), m.group(2)


def read_previous(doc_text):
    """The figures of the table kept in the document: label -> (value, unit), and its core count."""
    previous = {}
    cores = None
    if BEGIN not in doc_text or END not in doc_text:
        return previous, cores
    block = doc_text.split(BEGIN, 1)[1].split(END, 1)[0]
    m = re.search(r"on (\d+) cores?", block)
    if m:
        cores = int(m.group(1))
    for line in block.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or cells[0] in ("Figure", "") or set(cells[0]) <= set("-: "):
            continue
        parsed = parse_value(cells[1])
        if parsed:
            previous[cells[0]] = parsed
    return previous, cores


def compare(figure, previous):
    old = previous.get(figure.label)
    if not old or figure.value is None:
        return "-", ""
    old_value, old_unit = old
    if old_unit != figure.unit:
        if old_unit in UNIT_SECONDS and figure.unit in UNIT_SECONDS:
            old_value = old_value * UNIT_SECONDS[old_unit] / UNIT_SECONDS[figure.unit]
        else:
            return f"{format_number(old[0])} {old_unit}", ""
    shown = f"{format_number(old[0])} {old_unit}"
    if old_value == 0:
        return shown, ""
    change = (figure.value - old_value) / old_value * 100
    worse = change < 0 if (figure.row and figure.row.higher_is_better) else change > 0
    note = f"{change:+.1f} %"
    if abs(change) >= 10:
        note += " (slower)" if worse else " (faster)"
    return shown, note


def render_table(figures, previous, cores, date):
    lines = [f"Measured on {cores} cores, {date}; Value is the median of the repetitions, Minimum the least.", "",
             "| Figure | Value | Minimum | Target | Status | Previous | Change |",
             "| --- | --- | --- | --- | --- | --- | --- |"]
    for f in figures:
        shown, note = compare(f, previous)
        least = f"{format_number(f.minimum)} {f.unit}" if f.minimum is not None else "-"
        status = f"{f.status} ({f.ratio:.1f}×)" if f.ratio is not None else f.status
        lines.append(f"| {f.label} | {format_value(f)} | {least} | {f.target_text} | {status} | {shown} | {note} |")
    return "\n".join(lines)


def update_doc(doc_text, table):
    block = f"{BEGIN}\n{table}\n{END}"
    if BEGIN in doc_text and END in doc_text:
        head = doc_text.split(BEGIN, 1)[0]
        tail = doc_text.split(END, 1)[1]
        return head + block + tail
    return doc_text.rstrip("\n") + "\n\n" + block + "\n"


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="*", help="Google Benchmark JSON files")
    parser.add_argument("--doc", default="docs/PERFORMANCE.md")
    parser.add_argument("--rss-mb", type=float)
    parser.add_argument("--first-start-syncs", type=int, help="disk syncs counted on a first start")
    parser.add_argument("--update", action="store_true", help="write the table into the document")
    parser.add_argument("--cores", type=int, default=os.cpu_count())
    parser.add_argument("--date", default=datetime.date.today().isoformat())
    args = parser.parse_args(argv)

    docs = []
    for path in args.results:
        try:
            with open(path, encoding="utf-8") as f:
                docs.append(json.load(f))
        except (OSError, ValueError) as e:
            print(f"report: cannot read {path}: {e}", file=sys.stderr)
    doc_text = ""
    if os.path.exists(args.doc):
        with open(args.doc, encoding="utf-8") as f:
            doc_text = f.read()
    previous, old_cores = read_previous(doc_text)
    figures = figures_from_results(docs, args.rss_mb, args.first_start_syncs)
    table = render_table(figures, previous, args.cores, args.date)
    print(table)
    if old_cores and old_cores != args.cores:
        print(f"\nNote: the previous figures were measured on {old_cores} cores, these on {args.cores}.")
    missed = [f.label for f in figures if f.status in ("missed", "error")]
    if missed:
        print("\nMissed or failed: " + "; ".join(missed))
    if args.update:
        with open(args.doc, "w", encoding="utf-8") as f:
            f.write(update_doc(doc_text, table))
        print(f"\nWrote the table into {args.doc}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
