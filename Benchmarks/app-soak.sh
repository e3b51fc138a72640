#!/usr/bin/env bash
# Ten minutes of the application as a user leaves it running: refresh every 0.5 s, the Studio
# window on the live overview and the HUD in the pro layout, on the private desktop of
# Benchmarks/app-cost.sh. The first minute is the settling time; the line printed says how much
# the resident memory grew over the nine minutes after it (the aim: less than 2 MB), and the
# memory every 10 s is printed after it.
#
# Usage: Benchmarks/app-soak.sh [--seconds N] [--app PATH]   (N: after the first minute; default 540)
set -euo pipefail
cd "$(dirname "$0")/.."
trace=$(mktemp -d "${TMPDIR:-/tmp}/vexo-app-soak-XXXXXX")
trap 'rm -rf "$trace"' EXIT
VEXO_APP_COST_TRACE="$trace/rss" Benchmarks/app-cost.sh soak --runs 1 --settle 60 --seconds 540 "$@"
echo "resident memory (seconds since the start, MB):"
awk '{ printf "  %4d s %7.1f\n", $1, $2 * 1024 / 1e6 }' "$trace"/rss-soak-1.txt
