#!/usr/bin/env bash
# The Release program's start-up: from entering main to the first presented frame, under the
# X server named by DISPLAY (an Xvfb), with OpenAL's null output. Builds the Release program
# when it is missing, then prints each run's time and the median.
#   bench/startup/startup.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=${1:-11}
build=${VORUDA_PLAY_BUILD:-build/release}
if [ ! -x "$build/app/quillfen" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORUDA_TESTS=OFF >/dev/null
  cmake --build "$build" -j 3 --target quillfen
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -O2 -shared -fPIC -o "$work/first_frame.so" bench/startup/first_frame.c -ldl
export ALSOFT_DRIVERS=null VORUDA_STORAGE_DIR="$work/saves"
mkdir -p "$VORUDA_STORAGE_DIR"
times=()
for _ in $(seq "$runs"); do
  out=$(cd "$work" && LD_PRELOAD="$work/first_frame.so" timeout 60 "$root/$build/app/quillfen" 2>&1 >/dev/null || true)
  line=$(echo "$out" | grep '^first frame:' || true)
  [ -n "$line" ] || { echo "startup: no frame was presented" >&2; exit 1; }
  echo "$(echo "$out" | grep '^window open:' || true), $line"
  times+=("$(echo "$line" | awk '{print $3}')")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print "median: " a[int((NR+1)/2)] " ms over " NR " runs"}'
