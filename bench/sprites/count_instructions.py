#!/usr/bin/env python3
"""Instructions a sprite a frame of the sprite bench's scene, counted by callgrind.

SpriteBench (GL renderer) runs twice under callgrind, for a few frames and for that many more;
the difference of the two counts leaves the frames alone (start-up, the first frame and the
driver's shader compile cancel). Only the main thread's engine update (VorGame::update), engine
draw (VorGame::draw) and frame submission (Window::renderFrame: the stage's walk, the GL
renderer, the swap) are counted. The GL driver's own share of the submission (every call from
the program into the GL, its window system and SDL's swap, with all they run on the calling
thread) is told apart from the engine's, once in all and once without the first call of each GL
function (made through libepoxy: the driver's shader compiles in the first draw differ between
runs, so the difference of the two runs is steadier without them). Instruction counts do not depend
on the machine's load.

With --cache-sim, callgrind also simulates the caches (a 32 KiB, 8-way first-level data cache of
64-byte lines and the same for instructions, whatever the machine has; the last level is the
machine's), and the first-level data-cache misses a sprite a frame of the update and the draw
(reads and writes) are printed beside the instructions, per phase. The simulation slows the run
down several times more.

    bench/sprites/count_instructions.py build/bench [--sprites 10000] [--frames 3,13] [--cache-sim]

Needs valgrind and a display (an Xvfb server; LIBGL_ALWAYS_SOFTWARE=1 is set for Mesa's
software GL).
"""
import argparse
import collections
import os
import re
import subprocess
import sys
import tempfile

PHASES = {
    "update": "voruda::VorGame::update()",
    "draw": "voruda::VorGame::draw()",
    "submission": "platform::window::Window::renderFrame()",
}
# Objects of the GL driver and its window system: what the program calls into them is the
# driver's share. The GL dispatch stubs the driver generates at run time have no object ("???").
DRIVER = re.compile(r"(libGL|libGLX|libEGL|libglapi|libgallium|_dri\.so|libLLVM|libepoxy|libX11|libxcb|libXext|"
                    r"libdrm|libxshmfence|libSDL2|^\?\?\?$)")


def parse(path, event="Ir"):
    """Self costs per function and the inclusive costs of calls between functions, each function
    named by its object and its name (a function without symbols is an address in its object),
    of one event of the file (instructions by default; a sum of events joined by "+")."""
    names = {"ob": {}, "fn": {}}
    self_cost = collections.Counter()
    calls = collections.Counter()  # ((caller object, name), (callee object, name)) -> cost
    columns = [0]  # the cost columns (after the position) that make the event
    ob = fn = cob = cfn = None
    pending_call = False

    def name(kind, text):
        m = re.match(r"\((\d+)\)(?: (.*))?", text)
        if not m:
            return text
        if m.group(2) is not None:
            names[kind][m.group(1)] = m.group(2)
        return names[kind].get(m.group(1), text)

    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            if line.startswith("events:"):
                events = line.split()[1:]
                columns = [events.index(e) for e in event.split("+")]
            elif line.startswith("ob="):
                ob = name("ob", line[3:])
            elif line.startswith("fn="):
                fn = (ob, name("fn", line[3:]))
                cob = None
            elif line.startswith("cob="):
                cob = name("ob", line[4:])
            elif line.startswith("cfn="):
                cfn = (cob if cob else ob, name("fn", line[4:]))
            elif line.startswith("calls="):
                pending_call = True
            elif line[0].isdigit() or line[0] in "+-*":
                parts = line.split()
                # Trailing zero costs are left out of a line.
                cost = sum(int(parts[1 + c]) for c in columns if 1 + c < len(parts))
                if pending_call:
                    calls[(fn, cfn)] += cost
                    pending_call = False
                    cob = None
                else:
                    self_cost[fn] += cost
    return self_cost, calls


def measure(path, event="Ir"):
    self_cost, calls = parse(path, event)
    inclusive = {}
    program = None
    for phase, function in PHASES.items():
        key = next((k for k in self_cost if k[1] == function), None) or \
            next((a for (a, b) in calls if a[1] == function), None)
        if key is None:
            inclusive[phase] = 0
            continue
        program = program or key[0]
        inclusive[phase] = self_cost[key] + sum(c for (a, b), c in calls.items() if a == key and b != a)
    # Calls from the program itself into the driver's objects (what those run inside is theirs).
    driver = sum(c for (a, b), c in calls.items() if a[0] == program and DRIVER.search(b[0] or ""))
    # A GL function's first call goes through libepoxy, which looks it up; the first draw compiles
    # the driver's shader variants there, a cost that differs from run to run (by tens of millions
    # of instructions) and does not cancel between the two runs. Later calls go to the driver's
    # entry points directly.
    first = sum(c for (a, b), c in calls.items() if a[0] == program and "libepoxy" in (b[0] or ""))
    return inclusive, driver, sum(self_cost.values()), first


def run(binary, sprites, frames, out, cache_sim=False):
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
    if cache_sim:
        command += ["--cache-sim=yes", "--D1=32768,8,64", "--I1=32768,8,64"]
    command += ["--toggle-collect=" + f for f in PHASES.values()]
    command += [binary, "--renderer", "gl", "--counts", str(sprites), "--frames", str(frames), "--warmup", "0"]
    subprocess.run(command, env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    misses = {e: measure(out, e)[0] for e in ("D1mr", "D1mw")} if cache_sim else None
    return measure(out), misses


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", help="a Release build with -DVORUDA_BENCH=ON")
    parser.add_argument("--sprites", type=int, default=10000)
    parser.add_argument("--frames", default="3,13", help="frames of the short and the long run")
    parser.add_argument("--keep", help="folder for the callgrind files (default: a temporary one)")
    parser.add_argument("--cache-sim", action="store_true",
                        help="simulate the caches and print the first-level data-cache misses too")
    args = parser.parse_args()
    short, long = (int(n) for n in args.frames.split(","))
    binary = os.path.join(args.build, "bench", "SpriteBench")
    folder = args.keep or tempfile.mkdtemp(prefix="sprite-instructions-")
    os.makedirs(folder, exist_ok=True)
    a, a_misses = run(binary, args.sprites, short, os.path.join(folder, "callgrind.%d" % short), args.cache_sim)
    b, b_misses = run(binary, args.sprites, long, os.path.join(folder, "callgrind.%d" % long), args.cache_sim)
    per = float((long - short) * args.sprites)
    print("%d sprites, %d frames (%d minus %d), instructions a sprite a frame:" % (args.sprites, long - short, long,
                                                                                  short))
    phases = {p: (b[0][p] - a[0][p]) / per for p in PHASES}
    driver = (b[1] - a[1]) / per
    for p in PHASES:
        print("  %-28s %8.1f" % (p, phases[p]))
    print("  %-28s %8.1f" % ("  of which the GL driver's", driver))
    print("  %-28s %8.1f" % ("  the driver's, first calls out", driver - (b[3] - a[3]) / per))
    engine = sum(phases.values()) - driver
    print("  %-28s %8.1f" % ("engine (driver left out)", engine))
    print("  %-28s %8.1f" % ("all counted", (b[2] - a[2]) / per))
    if args.cache_sim:
        print("first-level data-cache misses a sprite a frame:      reads   writes      all")
        misses = {p: [(b_misses[e][p] - a_misses[e][p]) / per for e in ("D1mr", "D1mw")] for p in PHASES}
        for p in PHASES:
            print("  %-28s %8.2f %8.2f %8.2f" % (p, misses[p][0], misses[p][1], sum(misses[p])))
        both = [misses["update"][i] + misses["draw"][i] for i in (0, 1)]
        print("  %-28s %8.2f %8.2f %8.2f" % ("update and draw", both[0], both[1], sum(both)))
    print("callgrind files in " + folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
