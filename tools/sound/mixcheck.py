#!/usr/bin/env python3
"""Checks the game's sound mix as the game's mixer makes it.

    python3 tools/sound/mixcheck.py [ASSETS_DIR]

Reads the sound player's stored object (prefabs/GameMusic.json: each sound's clip and volume)
and the WAV files, and mixes as the game's mixer (SDL_mixer) does: every channel's samples times
its volume in 128 steps, summed, clipped to 16 bits. Two rules, and a line for each figure:

- Nothing clips: a busy moment of play (BUSY: the hero jumps, breaks a brick, takes a coin and
  stomps an enemy), each started BUSY_GAP after the one before (a few frames
  of play), over every music track at its loudest moments, peaks at MAX_PEAK_DBFS or lower.
- Effects are heard over the music: each effect's loudest 200 ms (the ear sums about that much),
  the button click included, is at most MAX_BELOW_MUSIC_DB below the music's loud passages (the
  level that nine in ten of its 200 ms stretches stay under).

Exits 1 when a rule fails. Standard library only.
"""
import array
import json
import math
import os
import sys
import wave

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MAX_PEAK_DBFS = -1.0
MAX_BELOW_MUSIC_DB = 1.0
BUSY = ("JUMP", "BRICK_BREAK", "COIN", "ENEMY_DIE")
BUSY_GAP = 0.05  # seconds
WINDOW_SECONDS = 0.2
MUSIC_MOMENTS = 40  # loudest moments of each track the effects are laid over
FULL = 32768.0


def db(x):
    return 20 * math.log10(max(x, 1e-9))


def read_wav(path):
    with wave.open(path) as w:
        if (w.getnchannels(), w.getsampwidth()) != (1, 2):
            raise SystemExit("%s: not 16-bit mono" % path)
        data = array.array("h", w.readframes(w.getnframes()))
        rate = w.getframerate()
    if sys.byteorder != "little":
        data.byteswap()
    return data, rate


def sound_player(assets):
    """(name, clip path, volume 0..128, is music) for every sound of the stored sound player."""
    with open(os.path.join(assets, "prefabs", "GameMusic.json"), encoding="utf-8") as f:
        tree = json.load(f)
    out = []
    for child in tree["children"]:
        fields = {}
        for c in child["components"]:
            fields.update(c.get("fields", {}))
        volume = max(0.0, min(1.0, float(fields.get("volume", 1.0))))
        out.append((child["name"], os.path.join(assets, fields["clip"]), int(volume * 128), bool(fields["isMusic"])))
    return out


def scaled(samples, volume):
    # SDL_mixer: each sample times the channel volume over 128, in integers
    return [int(s * volume / 128) for s in samples]


def window_rms(samples, rate):
    """RMS of each 200 ms stretch, a quarter window apart (a short sound is one padded window)."""
    n = int(rate * WINDOW_SECONDS)
    step = n // 4
    if len(samples) <= n:
        return [math.sqrt(sum(s * s for s in samples) / n) / FULL]
    out = []
    for i in range(0, len(samples) - n + 1, step):
        part = samples[i:i + n]
        out.append(math.sqrt(sum(s * s for s in part) / n) / FULL)
    return out


def loudest_moments(samples, rate, count):
    """Indices of the highest peaks, at least 50 ms apart."""
    gap = int(rate * 0.05)
    best = sorted(range(len(samples)), key=lambda i: -abs(samples[i]))
    picked = []
    for i in best:
        if all(abs(i - j) >= gap for j in picked):
            picked.append(i)
            if len(picked) == count:
                break
    return picked


def main(argv):
    assets = argv[1] if len(argv) > 1 else os.path.join(ROOT, "assets")
    music, effects = [], []
    for name, path, volume, is_music in sound_player(assets):
        samples, rate = read_wav(path)
        (music if is_music else effects).append((name, scaled(samples, volume), rate))
    failed = False

    # 1. peaks: a busy moment's effects, started together, over each track's loudest moments
    loud = sorted((e for e in effects if e[0] in BUSY), key=lambda e: BUSY.index(e[0]))
    if len(loud) != len(BUSY):
        raise SystemExit("mixcheck: the sound player lacks one of " + ", ".join(BUSY))
    gap = int(loud[0][2] * BUSY_GAP)
    length = max(k * gap + len(e[1]) for k, e in enumerate(loud))
    together = [0] * length
    for k, (_, s, _) in enumerate(loud):
        for i, v in enumerate(s):
            together[k * gap + i] += v
    top = max(range(length), key=lambda i: abs(together[i]))
    worst, where = 0, ""
    for name, m, rate in music:
        for moment in loudest_moments(m, rate, MUSIC_MOMENTS):
            start = moment - top
            peak = 0
            for i, v in enumerate(together):
                peak = max(peak, abs(min(32767, max(-32768, v + m[(start + i) % len(m)]))))
            if peak > worst:
                worst, where = peak, "%s at %.2f s" % (name, (start % len(m)) / rate)
    peak_dbfs = db(worst / FULL)
    ok = peak_dbfs <= MAX_PEAK_DBFS
    failed |= not ok
    print("%s peak %.2f dBFS (at most %.1f): %s with %s" % ("ok  " if ok else "FAIL", peak_dbfs, MAX_PEAK_DBFS,
                                                           ", ".join(n for n, _, _ in loud), where))

    # 2. loudness: every effect against the music's typical level
    typical = []
    for name, m, rate in music:
        w = sorted(window_rms(m, rate))
        typical.append(w[len(w) * 9 // 10])
    music_db = db(max(typical))
    print("     music: loud passages at %.1f dBFS (200 ms RMS, the loudest track)" % music_db)
    for name, s, rate in sorted(effects):
        level = db(max(window_rms(s, rate)))
        ok = level >= music_db - MAX_BELOW_MUSIC_DB
        failed |= not ok
        print("%s %-18s loudest 200 ms %.1f dBFS, %+.1f dB against the music" % ("ok  " if ok else "FAIL", name,
                                                                             level, level - music_db))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
