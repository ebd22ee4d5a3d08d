#!/usr/bin/env python3
"""Runs a command and prints its peak resident memory in MB: peak_rss.py CMD [ARGS...]

Reads the kernel's high-water mark of the child (getrusage), so it needs no other program.
"""

import argparse
import resource
import subprocess
import sys


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", nargs=argparse.REMAINDER, metavar="CMD [ARGS...]")
    argv = parser.parse_args(argv).command
    if not argv:
        parser.error("the command to run is missing")
    done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        print(f"peak_rss: {argv[0]} ended with {done.returncode}: {done.stderr.strip()[-500:]}", file=sys.stderr)
        return 1
    # ru_maxrss is in kilobytes on Linux.
    print(f"{resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
