#!/usr/bin/env python3
"""The game's sound synthesizer: renders sound effects and music from text sources.

usage: synth.py [OUT_ASSETS_DIR] [--only NAME]   (default: the repository's assets/)

Reads assets-src/sound/effects.txt and assets-src/sound/music.txt (formats in
tools/sound/README.md); writes sounds/<ID>.wav, music/<ID>.wav and sounds/sounds.json.
Output is 22050 Hz, mono, 16-bit PCM. Rendering is deterministic.
"""
import argparse
import array
import json
import math
import operator
import os
import re
import sys
import wave
from multiprocessing import Pool

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SRC = os.path.join(ROOT, "assets-src", "sound")

# Loudness targets: effects sit above the music; no file reaches full scale.
EFFECT_RMS, EFFECT_PEAK = 0.20, 0.89
MUSIC_RMS, MUSIC_PEAK = 0.13, 0.80


class SoundError(Exception):
    pass


# --- oscillators and envelopes ---------------------------------------------------------
class Noise:
    """Deterministic white noise from a linear congruential generator."""

    def __init__(self, seed=1):
        self.s = seed & 0x7FFFFFFF or 1

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return ((self.s >> 7) & 0xFFFF) / 32768.0 - 1.0


def osc(wave_name, phase, duty):
    p = phase - math.floor(phase)
    if wave_name == "sine":
        return math.sin(2 * math.pi * p)
    if wave_name == "square":
        return 1.0 if p < duty else -1.0
    if wave_name == "triangle":
        return 4 * p - 1 if p < 0.5 else 3 - 4 * p
    if wave_name == "saw":
        return 2 * p - 1
    raise SoundError("unknown wave %r" % wave_name)


def parse_kv(tokens, where):
    kv = {}
    for t in tokens:
        if "=" not in t:
            raise SoundError("%s: expected key=value, got %r" % (where, t))
        k, v = t.split("=", 1)
        kv[k] = v
    return kv


def fnum(kv, key, default):
    return float(kv[key]) if key in kv else default


def render_voice(kv, where, dur_override=None, freq_override=None):
    """One tone or noise burst; returns a list of floats.

    Keys: wave (sine|square|triangle|saw|noise), dur, f (Hz, or F0>F1 for a slide),
    slide (exp|lin), vol, a (attack s), r (release s), decay (power of the fade over the
    whole tone, 0 = none), duty (square), vib (RATE:DEPTH, depth in semitones),
    lp (one-pole low-pass 0..1, 1 = open), seed (noise), arp (semitone steps, e.g. 0:4:7),
    arprate (steps per second), crush (hold each sample N times, for grit).
    """
    w = kv.get("wave", "square")
    dur = dur_override if dur_override is not None else fnum(kv, "dur", 0.2)
    n = max(1, int(round(dur * RATE)))
    fspec = kv.get("f", "440")
    if freq_override is not None:
        f0 = f1 = freq_override
    elif ">" in fspec:
        f0, f1 = (float(x) for x in fspec.split(">"))
    else:
        f0 = f1 = float(fspec)
    exp_slide = kv.get("slide", "exp") == "exp"
    vol = fnum(kv, "vol", 0.5)
    a = max(1e-4, fnum(kv, "a", 0.004))
    r = max(1e-4, fnum(kv, "r", 0.03))
    decay = fnum(kv, "decay", 0.0)
    duty = fnum(kv, "duty", 0.5)
    vib_rate, vib_depth = 0.0, 0.0
    if "vib" in kv:
        vib_rate, vib_depth = (float(x) for x in kv["vib"].split(":"))
    lp = fnum(kv, "lp", 1.0)
    arp = [int(x) for x in kv["arp"].split(":")] if "arp" in kv else [0]
    arprate = fnum(kv, "arprate", 30.0)
    crush = max(1, int(fnum(kv, "crush", 1)))
    noise = Noise(int(fnum(kv, "seed", 7)))
    out = [0.0] * n
    phase = 0.0
    y = 0.0
    held = 0.0
    for i in range(n):
        t = i / RATE
        k = i / n
        if f0 == f1:
            f = f0
        elif exp_slide:
            f = f0 * (f1 / f0) ** k
        else:
            f = f0 + (f1 - f0) * k
        semis = arp[int(t * arprate) % len(arp)]
        if vib_depth:
            semis += vib_depth * math.sin(2 * math.pi * vib_rate * t)
        if semis:
            f *= 2 ** (semis / 12.0)
        if w == "noise":
            # f sets how often a new random value is drawn (lower = rougher, darker)
            phase += f / RATE
            if phase >= 1.0 or i == 0:
                phase -= math.floor(phase)
                held = noise.next()
            v = held
        else:
            phase += f / RATE
            if i % crush == 0:
                held = osc(w, phase, duty)
            v = held
        y += lp * (v - y)
        env = min(1.0, t / a) * min(1.0, (dur - t) / r)
        if decay:
            env *= (1.0 - k) ** decay
        out[i] = y * env * vol
    return out


def mix_into(out, buf, start, wrap=False):
    """Adds buf into out from sample start; with wrap, a tail past the end goes to the start."""
    end = start + len(buf)
    if end <= len(out):
        out[start:end] = list(map(operator.add, out[start:end], buf))
        return
    cut = len(out) - start
    if cut > 0:
        out[start:] = list(map(operator.add, out[start:], buf[:cut]))
    rest = buf[cut:] if cut > 0 else buf
    if wrap:
        m = min(len(rest), len(out))
        out[:m] = list(map(operator.add, out[:m], rest[:m]))


def balance(samples, rms_target, peak_limit):
    peak = max(abs(min(samples)), abs(max(samples)), 1e-9)
    rms = math.sqrt(sum(s * s for s in samples) / len(samples)) or 1e-9
    gain = min(rms_target / rms, peak_limit / peak)
    return [s * gain for s in samples]


def write_wav(path, samples):
    data = array.array("h", (int(round(max(-1.0, min(1.0, s)) * 32767)) for s in samples))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


# --- effects -------------------------------------------------------------------------------
def read_blocks(path):
    """Yields (header tokens, [body token lists], where) for each block of a source file."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    head, body, where = None, [], ""
    for n, raw in enumerate(lines, 1):
        line = raw.rstrip()
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if not raw[0].isspace():
            if head:
                yield head, body, where
            head, body, where = line.split(), [], "%s:%d" % (os.path.basename(path), n)
        else:
            if head is None:
                raise SoundError("%s:%d: indented line outside a block" % (path, n))
            body.append((line.split(), "%s:%d" % (os.path.basename(path), n)))
    if head:
        yield head, body, where


def render_effect(body):
    layers = []
    for tokens, where in body:
        if tokens[0] != "tone":
            raise SoundError("%s: expected 'tone'" % where)
        kv = parse_kv(tokens[1:], where)
        layers.append((fnum(kv, "at", 0.0), render_voice(kv, where)))
    total = max(int(round(at * RATE)) + len(buf) for at, buf in layers)
    out = [0.0] * total
    for at, buf in layers:
        mix_into(out, buf, int(round(at * RATE)))
    return balance(out, EFFECT_RMS, EFFECT_PEAK)


# --- music ---------------------------------------------------------------------------------
NOTE_RE = re.compile(r"^([a-g])([#b]?)(\d)$")
SEMI = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}


def note_freq(name, where):
    m = NOTE_RE.match(name)
    if not m:
        raise SoundError("%s: bad note %r" % (where, name))
    semi = SEMI[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semi
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def parse_pattern(tokens, where, drum):
    """Returns a list of (step, length, [frequencies] or None for a drum hit)."""
    events, step, length = [], 0, 2
    for t in tokens:
        if drum:
            for ch in t:
                if ch == "x":
                    events.append((step, 1, None))
                elif ch != ".":
                    raise SoundError("%s: drum steps are 'x' or '.', got %r" % (where, ch))
                step += 1
            continue
        name, _, ln = t.partition(":")
        if ln:
            length = int(ln)
        if name == "r":
            step += length
            continue
        freqs = [note_freq(p, where) for p in name.split("+")]
        events.append((step, length, freqs))
        step += length
    return events, step


def render_song(args):
    name, song = args
    step_sec = 60.0 / song["tempo"] / 4
    total_steps = 0
    for track in song["tracks"]:
        total_steps = max(total_steps, sum(song["patterns"][p][1] for p in track[1]))
    if total_steps == 0:
        raise SoundError("song %s has no notes" % name)
    n = int(round(total_steps * step_sec * RATE))
    out = [0.0] * n
    cache = {}
    for inst_name, seq, shift in song["tracks"]:
        inst, where = song["instruments"][inst_name]
        step = 0
        for pname in seq:
            events, plen = song["patterns"][pname]
            for st, ln, freqs in events:
                start = int(round(((step + st + shift) % total_steps) * step_sec * RATE))
                for f in (freqs or [None]):
                    key = (inst_name, ln, f)
                    if key not in cache:
                        dur = ln * step_sec * fnum(inst, "gate", 0.9) if freqs else None
                        cache[key] = render_voice(inst, where, dur_override=dur, freq_override=f)
                    mix_into(out, cache[key], start, wrap=True)
            step += plen
    return name, balance(out, MUSIC_RMS, MUSIC_PEAK)


def load_music(path):
    songs = {}
    cur = None
    for head, body, where in read_blocks(path):
        kind = head[0]
        if kind == "song":
            kv = parse_kv(head[2:], where)
            cur = {"tempo": float(kv.get("tempo", 120)), "instruments": {}, "patterns": {}, "tracks": []}
            songs[head[1]] = cur
        elif cur is None:
            raise SoundError("%s: %r before any song" % (where, kind))
        elif kind == "inst":
            cur["instruments"][head[1]] = (parse_kv(head[2:], where), where)
        elif kind == "pattern":
            drum = len(head) > 2 and head[2] == "drum"
            toks = [t for tokens, _ in body for t in tokens]
            cur["patterns"][head[1]] = parse_pattern(toks, where, drum)
        elif kind == "track":
            inst = head[1]
            if inst not in cur["instruments"]:
                raise SoundError("%s: unknown instrument %r" % (where, inst))
            seq, shift = [], 0
            for t in head[2:] + [t for tokens, _ in body for t in tokens]:
                if t.startswith("shift="):
                    shift = int(t[6:])
                    continue
                pname, _, times = t.partition("*")
                if pname not in cur["patterns"]:
                    raise SoundError("%s: unknown pattern %r" % (where, pname))
                seq += [pname] * (int(times) if times else 1)
            cur["tracks"].append((inst, seq, shift))
        else:
            raise SoundError("%s: unknown statement %r" % (where, kind))
    for name, song in songs.items():
        lengths = {sum(song["patterns"][p][1] for p in seq) for _, seq, _ in song["tracks"]}
        if len(lengths) > 1:
            raise SoundError("song %s: tracks differ in length (%s steps)" % (
                name, ", ".join(str(n) for n in sorted(lengths))))
    return songs


def build(out_dir, only=None, jobs=2):
    os.makedirs(os.path.join(out_dir, "sounds"), exist_ok=True)
    os.makedirs(os.path.join(out_dir, "music"), exist_ok=True)
    index = {}
    for head, body, where in read_blocks(os.path.join(SRC, "effects.txt")):
        if head[0] != "sound":
            raise SoundError("%s: expected 'sound'" % where)
        name = head[1]
        if only and name != only:
            continue
        samples = render_effect(body)
        write_wav(os.path.join(out_dir, "sounds", name + ".wav"), samples)
        index[name] = {"file": "sounds/%s.wav" % name, "length": round(len(samples) / RATE, 4), "music": False}
    songs = load_music(os.path.join(SRC, "music.txt"))
    todo = [(n, s) for n, s in sorted(songs.items()) if not only or n == only]
    if jobs > 1 and len(todo) > 1:
        with Pool(jobs) as pool:
            results = pool.map(render_song, todo)
    else:
        results = [render_song(t) for t in todo]
    for name, samples in results:
        write_wav(os.path.join(out_dir, "music", name + ".wav"), samples)
        index[name] = {"file": "music/%s.wav" % name, "length": round(len(samples) / RATE, 4), "music": True}
    if not only:
        with open(os.path.join(out_dir, "sounds", "sounds.json"), "w") as f:
            json.dump({"sampleRate": RATE, "sounds": index}, f, indent=1, sort_keys=True)
            f.write("\n")
    return index


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", metavar="OUT_ASSETS_DIR", default=os.path.join(ROOT, "assets"))
    parser.add_argument("--only", metavar="NAME", help="render only this sound or track")
    args = parser.parse_args(argv[1:])
    out, only = args.out, args.only
    try:
        index = build(out, only, jobs=max(1, min(4, os.cpu_count() or 1)))
    except SoundError as e:
        print("sound build failed: %s" % e, file=sys.stderr)
        return 1
    print("built %d sounds" % len(index))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
