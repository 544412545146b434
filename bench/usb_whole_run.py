#!/usr/bin/env python3
"""Whole-process timing of `pagerctl write --link usb` against the pseudo-terminal board.

Starts pager-usb-board (paced at 9600 baud), writes a table file through pagerctl with the
board's terminal as --serial-port, and times each run from the process's start to its end
(process start-up included). For each run: the wall time, its ratio to the floor, and the
processor time (user + system, from the child's resource usage) as a share of the wall time.

Floor of a write + verify, start-up included: the 93-byte write frame and the 16-byte
acknowledgement on the wire at 9600 8N1 (10 bits a byte), plus the fixed 300 ms pause after
the verify's read request, during which the request and its reply travel:
    (93 + 16) x 10 / 9600 s + 300 ms = 413.5 ms.

PAGERCTL=PATH times another pagerctl (an older build, say) against the same board.

Usage: usb_whole_run.py BUILD_DIR [runs]   (default 20 runs, after 2 warm-up runs)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

FLOOR_MS = (93 + 16) * 10 / 9.6 + 300.0


def timed_run(argv):
    start = time.monotonic()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall_ms = (time.monotonic() - start) * 1e3
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    cpu_ms = (usage.ru_utime + usage.ru_stime) * 1e3
    return os.waitstatus_to_exitcode(status), wall_ms, cpu_ms, err


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    pagerctl = os.environ.get("PAGERCTL") or os.path.join(build, "src", "cli", "pagerctl")
    board_exe = os.path.join(build, "tools", "pager-usb-board")

    board = subprocess.Popen([board_exe], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    try:
        pts = board.stdout.readline().decode().strip()
        if not pts:
            print("usb_whole_run: the board did not start", file=sys.stderr)
            return 1
        with tempfile.TemporaryDirectory(prefix="usb-whole-run-") as folder:
            table = os.path.join(folder, "pager.tbl")
            link = ["--link", "usb", "--serial-port", pts]
            code, _, _, err = timed_run([pagerctl, "read", table] + link)
            if code != 0:
                print("usb_whole_run: the first read failed: " + err, file=sys.stderr)
                return 1
            write = [pagerctl, "write", table] + link
            walls, cpus = [], []
            for run in range(runs + 2):
                code, wall, cpu, err = timed_run(write)
                if code != 0:
                    print("usb_whole_run: run %d failed: %s" % (run + 1, err), file=sys.stderr)
                    return 1
                if run >= 2:
                    walls.append(wall)
                    cpus.append(cpu)
    finally:
        board.terminate()
        board.wait()

    load = os.getloadavg()
    print("pagerctl write --link usb over %s, %d runs, load %.2f %.2f %.2f"
          % (pts, runs, load[0], load[1], load[2]))
    print("floor (write frame + acknowledgement on the wire + 300 ms pause): %.1f ms" % FLOOR_MS)
    median = statistics.median(walls)
    print("wall: min %.1f  median %.1f  max %.1f ms" % (min(walls), median, max(walls)))
    print("ratio to the floor: min %.3f  median %.3f  max %.3f"
          % (min(walls) / FLOOR_MS, median / FLOOR_MS, max(walls) / FLOOR_MS))
    print("processor time: median %.1f ms, %.2f %% of the wall time over all runs"
          % (statistics.median(cpus), sum(cpus) / sum(walls) * 100.0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
