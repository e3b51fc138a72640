#!/usr/bin/env bash
# What a start costs when it meets oversized files of its own: the peak resident memory of the
# view model without a window (vexokesra-headless) and of the application (vexokesra, under Xvfb),
# each run once with a fresh home and once with a settings file ("config.json") of the given size
# that is valid JSON (one long string). (The time a 200 MB blackbox file costs to load is the
# Google Benchmark BlackboxLoad200MBFile.) Every run is inside a private network namespace with a
# session bus of its own.
#
# Usage: Benchmarks/big-files.sh [--build DIR] [--megabytes N] [--seconds N]
#   --build DIR    the build tree holding bin/vexokesra and Tests/vexokesra-headless (default
#                  build/release, else build/test)
#   --megabytes N  the size of the settings file (default 150)
#   --seconds N    how long each program runs before SIGTERM (default 12)
set -euo pipefail
cd "$(dirname "$0")/.."
build=""
megabytes=150
seconds=12
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build=$2; shift 2 ;;
    --megabytes) megabytes=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    *) echo "usage: $0 [--build DIR] [--megabytes N] [--seconds N]" >&2; exit 2 ;;
  esac
done
if [ -z "$build" ]; then
  if [ -x build/release/bin/vexokesra ]; then build=build/release; else build=build/test; fi
fi
headless=$build/Tests/vexokesra-headless
app=$build/bin/vexokesra
for tool in /usr/bin/time xvfb-run unshare dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fresh home: empty, or holding the oversized settings file.
make_home() {
  local home=$1 big=$2
  mkdir -p "$home/data/VexoKesra" "$home/config" "$home/runtime"
  chmod 700 "$home/runtime"
  if [ "$big" = 1 ]; then
    python3 - "$home/data/VexoKesra/config.json" "$megabytes" <<'PY'
import sys
path, megabytes = sys.argv[1], int(sys.argv[2])
with open(path, "w") as out:
    out.write('{"padding": "')
    chunk = "x" * (1 << 20)
    for _ in range(megabytes):
        out.write(chunk)
    out.write('"}')
PY
  fi
}

# The maximum resident set of the program, run for the given time, in KiB. Usage: peak HOME
# [WRAPPER…] -- PROGRAM (a wrapper such as xvfb-run stands before the measured program).
peak() {
  local home=$1; shift
  local wrapper=()
  while [ "$1" != "--" ]; do wrapper+=("$1"); shift; done
  shift
  local report=$home/time.txt
  unshare --net sh -c 'ip link set lo up; exec "$@"' sh \
    env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_RUNTIME_DIR="$home/runtime" LANG=C.UTF-8 \
    dbus-run-session -- "${wrapper[@]}" /usr/bin/time -v -o "$report" timeout -s TERM "$seconds" "$@" \
    >/dev/null 2>&1 || true
  awk -F': ' '/Maximum resident set size/ { print $2 }' "$report"
}

printf '%-40s %12s\n' "run" "peak (KiB)"
for big in 0 1; do
  label=$([ "$big" = 1 ] && echo "a ${megabytes} MB settings file" || echo "a fresh home")
  home=$work/headless-$big
  make_home "$home" "$big"
  printf '%-40s %12s\n' "vexokesra-headless, $label" "$(peak "$home" -- "$headless")"
  home=$work/app-$big
  make_home "$home" "$big"
  printf '%-40s %12s\n' "vexokesra (Xvfb), $label" "$(peak "$home" xvfb-run -a -- "$app")"
done
