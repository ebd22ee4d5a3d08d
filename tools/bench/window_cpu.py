#!/usr/bin/env python3
"""CPU cost of programs in a window on a virtual display (Xvfb), with the software GL driver.

Each run is NAME=COMMAND (a shell command). The runs take turns, each started afresh REPEAT times
on its own: warm up, then the process's CPU time (user + system, all threads) is read from /proc
over the measured seconds. Prints a Markdown table: CPU seconds per second (the minimum of the
repetitions, then the median), the frames presented per second where the program tells, and the
peak memory. Frames: a program that catches SIGUSR1 (as dd does) is sent it at the start and at
the end of the measured seconds and answers each with a line "N frames (D drawn"; the drawn frames
between the two over the measured seconds count. Else the last such line over the program's whole
life, or Mesa's LIBGL_SHOW_FPS lines over the measured seconds.

  tools/bench/window_cpu.py --display 88 --cores 0,1 \\
      'HOME=build/bricklands --scene HOME --data-dir /tmp/d' 'level 79=build/bricklands --level 79'
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


def catches(pid, signum):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("SigCgt:"):
                return (int(line.split()[1], 16) >> (signum - 1)) & 1 == 1
    return False


def one_run(command, env, args):
    log = tempfile.TemporaryFile()
    cmd = ["taskset", "-c", args.cores, "sh", "-c", "exec " + command] if args.cores else ["sh", "-c", "exec " + command]
    proc = subprocess.Popen(cmd, env=env, stdout=log, stderr=subprocess.STDOUT)
    start = time.monotonic()
    time.sleep(args.warmup)
    if proc.poll() is not None:
        log.seek(0)
        sys.exit(f"window_cpu: '{command}' ended early:\n{log.read().decode(errors='replace')[-2000:]}")
    counts = catches(proc.pid, signal.SIGUSR1)
    c0, t0 = cpu_seconds(proc.pid), time.monotonic()
    if counts:
        proc.send_signal(signal.SIGUSR1)
    time.sleep(args.seconds)
    c1, t1 = cpu_seconds(proc.pid), time.monotonic()
    if counts:
        proc.send_signal(signal.SIGUSR1)
        time.sleep(0.5)  # its answer comes with its next frame
    rss = peak_rss_mb(proc.pid)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    lifetime = time.monotonic() - start
    log.seek(0)
    out = log.read().decode(errors="replace")
    fps = [float(x) for x in re.findall(r"FPS = ([0-9.]+)", out)]
    fps = fps[int(args.warmup):int(args.warmup + args.seconds)] or fps
    presented = statistics.median(fps) if fps else None
    drawn = [int(d) for d in re.findall(r"\d+ frames \((\d+) drawn", out)]
    if counts and len(drawn) >= 2:
        presented = (drawn[1] - drawn[0]) / (t1 - t0)
    elif drawn:
        presented = drawn[-1] / lifetime
    return (c1 - c0) / (t1 - t0), presented, rss


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--display", type=int, default=99)
    p.add_argument("--cores", default="0,1", help="taskset CPU list; empty for no pinning")
    p.add_argument("--warmup", type=float, default=3)
    p.add_argument("--seconds", type=float, default=10)
    p.add_argument("--repeat", type=int, default=3)
    p.add_argument("runs", nargs="+", metavar="NAME=COMMAND")
    args = p.parse_args()
    runs = [r.split("=", 1) for r in args.runs]
    if any(len(r) != 2 for r in runs):
        sys.exit("window_cpu: each run is NAME=COMMAND")
    if not shutil.which("Xvfb"):
        sys.exit("window_cpu: Xvfb is missing (apt-get install xvfb)")

    xvfb = subprocess.Popen(["Xvfb", f":{args.display}", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    home = tempfile.mkdtemp(prefix="window-cpu-")
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=f":{args.display}", LIBGL_ALWAYS_SOFTWARE="1", LIBGL_SHOW_FPS="1",
                   SDL_AUDIODRIVER="dummy", HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CONFIG_HOME=os.path.join(home, "config"))
        results = {name: [] for name, _ in runs}
        for _ in range(args.repeat):
            for name, command in runs:
                results[name].append(one_run(command, env, args))
        print(f"| Run | CPU s/s, min | CPU s/s, median | Frames presented/s | Peak RSS |")
        print("| --- | --- | --- | --- | --- |")
        for name, _ in runs:
            cpu = [r[0] for r in results[name]]
            fps = [r[1] for r in results[name] if r[1] is not None]
            rss = max(r[2] for r in results[name])
            fps_text = f"{statistics.median(fps):.1f}" if fps else "n/a"
            print(f"| {name} | {min(cpu):.3f} | {statistics.median(cpu):.3f} | {fps_text} | {rss:.0f} MB |")
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
