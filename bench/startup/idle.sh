#!/usr/bin/env bash
# The Release program idling on its title: its processor time (every thread, the GL driver's
# included) over a stretch of wall time, as a share of one core, under the X server named by
# DISPLAY (an Xvfb) with Mesa's software GL and OpenAL's null output. Nothing is clicked: after
# the start-up and the title's entry the screen stands still.
#   bench/startup/idle.sh [build folder, default build/release] [seconds, default 20] [settle, default 10]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${1:-build/release}
seconds=${2:-20}
settle=${3:-10}
[ -x "$build/app/quillfen" ] || { echo "idle: no $build/app/quillfen (a Release build of quillfen)" >&2; exit 1; }
work=$(mktemp -d)
export ALSOFT_DRIVERS=null LIBGL_ALWAYS_SOFTWARE=1 VORUDA_STORAGE_DIR="$work/saves"
mkdir -p "$VORUDA_STORAGE_DIR"
(cd "$work" && exec "$root/$build/app/quillfen" >/dev/null 2>&1) &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep "$settle"
t0=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
end=$(date +%s.%N)
hz=$(getconf CLK_TCK)
awk -v t0="$t0" -v t1="$t1" -v s="$start" -v e="$end" -v hz="$hz" \
  'BEGIN { printf "processor time %.2f s over %.2f s of wall time: %.1f %% of a core\n", (t1 - t0) / hz, e - s, 100 * (t1 - t0) / hz / (e - s) }'
