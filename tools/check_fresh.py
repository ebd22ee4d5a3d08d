#!/usr/bin/env python3
"""Rebuilds every generated asset into a temporary folder and compares it with the committed
files: pictures by decoded pixels, JSON by content, sounds by format and samples.

usage: check_fresh.py [ASSETS_DIR]   exits 1 and names each stale file.
"""
import argparse
import array
import json
import os
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, "art"))
sys.path.insert(0, os.path.join(HERE, "sound"))
import build as art_build  # noqa: E402
import synth  # noqa: E402
from pngio import read_png  # noqa: E402

GENERATED = ("sprites", "tilesets", "fonts", "icons", "sounds", "music")
SAMPLE_TOLERANCE = 2  # floating-point maths may round differently on another machine


def listing(base):
    out = set()
    for sub in GENERATED:
        d = os.path.join(base, sub)
        if os.path.isdir(d):
            out |= {os.path.join(sub, n) for n in os.listdir(d)}
    return out


def read_wav(path):
    with wave.open(path, "rb") as w:
        params = (w.getnchannels(), w.getsampwidth(), w.getframerate())
        data = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    return params, data


def same(rel, a, b):
    if rel.endswith(".png"):
        return read_png(a) == read_png(b)
    if rel.endswith(".json") or rel.endswith(".tsj"):
        with open(a) as fa, open(b) as fb:
            return json.load(fa) == json.load(fb)
    if rel.endswith(".wav"):
        pa, da = read_wav(a)
        pb, db = read_wav(b)
        if pa != pb or len(da) != len(db):
            return False
        if da == db:
            return True
        return max(abs(x - y) for x, y in zip(da, db)) <= SAMPLE_TOLERANCE
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("assets", nargs="?", metavar="ASSETS_DIR", default=os.path.join(ROOT, "assets"),
                        help="the committed assets to compare (default: the repository's assets/)")
    committed = parser.parse_args(argv).assets
    with tempfile.TemporaryDirectory() as tmp:
        art_build.build(tmp)
        synth.build(tmp, jobs=max(1, min(4, os.cpu_count() or 1)))
        fresh, old = listing(tmp), listing(committed)
        problems = []
        for rel in sorted(fresh - old):
            problems.append("missing: assets/%s is produced by the tools but not committed" % rel)
        for rel in sorted(old - fresh):
            problems.append("stray: assets/%s is committed but no source produces it" % rel)
        for rel in sorted(fresh & old):
            if not same(rel, os.path.join(tmp, rel), os.path.join(committed, rel)):
                problems.append("stale: assets/%s differs from what its sources produce" % rel)
        with open(os.path.join(tmp, "sprites", "atlas.json")) as f:
            names = art_build.names_markdown(json.load(f))
        text, a, b = art_build.readme_section()
        if a < 0 or text[a:b + len(art_build.END)] != names:
            problems.append("stale: the name list in tools/art/README.md (run tools/art/build.py)")
    if problems:
        print("\n".join(problems), file=sys.stderr)
        print("Run tools/art/build.py and tools/sound/synth.py, then commit assets/.", file=sys.stderr)
        return 1
    print("assets are up to date (%d files)" % len(fresh))
    return 0


if __name__ == "__main__":
    sys.exit(main())
