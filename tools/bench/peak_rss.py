#!/usr/bin/env python3
"""Runs a command and prints its peak resident memory in MB: peak_rss.py CMD [ARGS...]

Reads the kernel's high-water mark of the child (getrusage), so it needs no other program.
"""

import resource
import subprocess
import sys


def main(argv):
    if not argv:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        print(f"peak_rss: {argv[0]} ended with {done.returncode}: {done.stderr.strip()[-500:]}", file=sys.stderr)
        return 1
    # ru_maxrss is in kilobytes on Linux.
    print(f"{resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024:.1f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
