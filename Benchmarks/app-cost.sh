#!/usr/bin/env bash
# What the running application costs: its CPU share of one core and its resident memory over a
# steady stretch, on a private desktop (Xvfb, openbox and, when installed, the trayer system tray
# holding the application's tray item, on a session bus of its own, a fresh home and XDG folders),
# at a refresh interval of 1 s.
#
# Usage: Benchmarks/app-cost.sh [MODE…] [--seconds N] [--app PATH]
#   MODE   hidden  the Studio window kept hidden at launch (startMinimized), the HUD off
#          shown   the Studio window shown on its first page, the live overview
#          memory  the Studio window shown on the Memory & Storage page, opened by a suite command
#                  as a sibling application would
#          thermals  the Studio window shown on the Thermals, Fans & Power page, opened the same
#                  way (a page showing only its title until that page is built)
#          hud     the Studio hidden and the compact HUD shown; conky draws a comparable panel
#                  (CPU, memory, temperatures, network rates, a graph, three processes) at 1 s
#                  on the same desktop and is measured over the same stretch (when installed)
#          all     every mode above, one after the other (the default)
#   --seconds N    how long each mode is measured after a 10 s settling time (default 60)
#   --app PATH     the program (default build/release/bin/vexokesra, else build/test/bin/vexokesra)
# With VEXO_APP_COST_SHOT=PREFIX set, the screen is saved as PREFIX-<mode>.png before measuring.
#
# Each mode prints one line: mode, seconds measured, CPU time as a share of one core, resident
# memory at the end and its peak (MB = 10^6 bytes). Nothing leaves the machine: the script runs
# itself in a network namespace with only loopback (unshare), as the tests do.
#
# A new mode is one more `case` arm in `configure_mode` (its settings document and what waits for
# the application when it starts) and its name in `all_modes`.
set -euo pipefail
cd "$(dirname "$0")/.."

all_modes=(hidden shown memory thermals hud)

if [ -z "${VEXO_APP_COST_ISOLATED:-}" ]; then
  unshare_cmd=(unshare --net)
  if [ "$(id -u)" -ne 0 ]; then unshare_cmd=(unshare --net --map-root-user); fi
  exec "${unshare_cmd[@]}" env VEXO_APP_COST_ISOLATED=1 sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

seconds=60
settle=10
app=""
modes=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=${2:?}; shift 2 ;;
    --app) app=${2:?}; shift 2 ;;
    all) modes+=("${all_modes[@]}"); shift ;;
    -h|--help) sed -n '2,24p' "$0"; exit 0 ;;
    *) modes+=("$1"); shift ;;
  esac
done
[ ${#modes[@]} -gt 0 ] || modes=("${all_modes[@]}")
if [ -z "$app" ]; then
  for candidate in build/release/bin/vexokesra build/test/bin/vexokesra; do
    if [ -x "$candidate" ]; then app=$candidate; break; fi
  done
fi
[ -n "$app" ] && [ -x "$app" ] || { echo "app-cost: no vexokesra program; build it first" >&2; exit 1; }
for tool in Xvfb openbox dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "app-cost: $tool is not installed (scripts/setup)" >&2; exit 1; }
done

ticks=$(getconf CLK_TCK)
root=$(mktemp -d "${TMPDIR:-/tmp}/vexo-app-cost-XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; wait "${pids[$i]}" 2>/dev/null || true; done
  rm -rf "$root"
}
trap cleanup EXIT

# The CPU ticks (user + system) the process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# A field of /proc/<pid>/status in kB.
status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

# A suite command for the application, waiting in its pending file as a sibling leaves it.
pending_command() {
  local data=$1 kind=$2 folder="$1/Morvane/SuiteTelemetry/Commands"
  mkdir -p "$folder" && chmod 700 "$data/Morvane/SuiteTelemetry" "$folder"
  printf '{"id":"%s","kind":"%s","sourceApp":"VexoMemra","targetApp":"VexoKesra","timestamp":"%s"}\n' \
    "$(tr 'a-f' 'A-F' </proc/sys/kernel/random/uuid)" "$kind" "$(date -u +%Y-%m-%dT%H:%M:%SZ)" >"$folder/vexokesra-cmd.json"
}

# Prepares the mode in the data folder $1: its settings document and whatever waits for the
# application when it starts.
configure_mode() {
  local mode=$1 data=$2 file="$2/VexoKesra/config.json"
  mkdir -p "$(dirname "$file")"
  case "$mode" in
    hidden) printf '{"refreshIntervalSeconds": 1, "startMinimized": true, "hud": {"isEnabled": false}}\n' >"$file" ;;
    shown) printf '{"refreshIntervalSeconds": 1, "startMinimized": false}\n' >"$file" ;;
    memory)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": false}\n' >"$file"
      pending_command "$data" kesraOpenMemoryDisk
      ;;
    thermals)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": false}\n' >"$file"
      pending_command "$data" kesraOpenThermalsPower
      ;;
    hud)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": true, "hud": {"isEnabled": true, "layout": "compactCard"}}\n' >"$file"
      ;;
    *) echo "app-cost: unknown mode $mode (known: ${all_modes[*]})" >&2; exit 2 ;;
  esac
}

# A conky panel comparable to the compact HUD, redrawn every second.
write_conky_config() {
  cat >"$1" <<'CONKY'
conky.config = {
    update_interval = 1, out_to_x = true, out_to_console = false,
    own_window = true, own_window_type = 'normal', own_window_colour = '16181d',
    own_window_hints = 'undecorated,above,sticky,skip_taskbar,skip_pager',
    double_buffer = true, use_xft = true, font = 'DejaVu Sans:size=8',
    alignment = 'top_left', gap_x = 16, gap_y = 14, minimum_width = 266,
    default_color = 'f5f5f5', color1 = '3ee6a8', draw_shades = false,
    cpu_avg_samples = 1, net_avg_samples = 1,
}
conky.text = [[
${color1}CPU$color ${cpu cpu0}%  ${cpubar cpu0 6,150}
${cpugraph cpu0 22,250 3ee6a8 ff647c}
${color1}RAM$color $mem / $memmax  ${membar 6,100}
${color1}TMP$color ${acpitemp}°C  ${hwmon 0 temp 1}°C
${color1}NET$color ↓${downspeed lo} ↑${upspeed lo}
${top name 1} ${alignr}${top cpu 1}%  ${top mem_res 1}
${top name 2} ${alignr}${top cpu 2}%  ${top mem_res 2}
${top name 3} ${alignr}${top cpu 3}%  ${top mem_res 3}
]]
CONKY
}

# The private desktop every mode runs on.
mkdir -p "$root/runtime" && chmod 700 "$root/runtime"
dbus-daemon --session --nofork --nosyslog --print-address=4 --address="unix:path=$root/runtime/bus" 4>"$root/bus-address" &
pids+=($!)
Xvfb -displayfd 5 -noreset -nolisten tcp -screen 0 1600x1000x24 5>"$root/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$root/display" ] && [ -s "$root/bus-address" ] && break; sleep 0.1; done
display=":$(head -n1 "$root/display")"
bus=$(head -n1 "$root/bus-address")
env -i PATH="$PATH" HOME="$root" DISPLAY="$display" openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1
# A tray, so the tray item is drawn and updated as on a user's desktop.
if command -v trayer >/dev/null; then
  env -i PATH="$PATH" HOME="$root" DISPLAY="$display" trayer --edge top --align right --widthtype request \
    --height 24 --SetDockType true --transparent false >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
fi

printf '%-8s %8s %18s %10s %14s\n' mode seconds cpu-%-of-one-core rss-MB peak-rss-MB
for mode in "${modes[@]}"; do
  home="$root/$mode"
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  configure_mode "$mode" "$home/data"
  env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" \
    DBUS_SESSION_BUS_ADDRESS="$bus" QT_QPA_PLATFORM=xcb "$app" >"$home/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  conky_pid=""
  if [ "$mode" = hud ] && command -v conky >/dev/null; then
    write_conky_config "$home/conky.conf"
    env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" DISPLAY="$display" conky -c "$home/conky.conf" >"$home/conky.log" 2>&1 &
    conky_pid=$!
    pids+=("$conky_pid")
  fi
  sleep "$settle"
  kill -0 "$app_pid" 2>/dev/null || { echo "app-cost: the application ended early:" >&2; cat "$home/app.log" >&2; exit 1; }
  if [ -n "${VEXO_APP_COST_SHOT:-}" ]; then DISPLAY="$display" import -window root "$VEXO_APP_COST_SHOT-$mode.png"; fi
  start=$(cpu_ticks "$app_pid")
  [ -z "$conky_pid" ] || conky_start=$(cpu_ticks "$conky_pid")
  sleep "$seconds"
  end=$(cpu_ticks "$app_pid")
  [ -z "$conky_pid" ] || conky_end=$(cpu_ticks "$conky_pid")
  rss=$(status_kb "$app_pid" VmRSS)
  peak=$(status_kb "$app_pid" VmHWM)
  kill -TERM "$app_pid"
  wait "$app_pid" || { echo "app-cost: the application did not end cleanly" >&2; exit 1; }
  awk -v mode="$mode" -v s="$seconds" -v d="$((end - start))" -v hz="$ticks" -v rss="$rss" -v peak="$peak" \
    'BEGIN { printf "%-8s %8d %18.2f %10.1f %14.1f\n", mode, s, d / hz / s * 100, rss * 1024 / 1e6, peak * 1024 / 1e6 }'
  if [ -n "$conky_pid" ]; then
    awk -v s="$seconds" -v d="$((conky_end - conky_start))" -v hz="$ticks" -v rss="$(status_kb "$conky_pid" VmRSS)" \
      -v peak="$(status_kb "$conky_pid" VmHWM)" \
      'BEGIN { printf "%-8s %8d %18.2f %10.1f %14.1f\n", "conky", s, d / hz / s * 100, rss * 1024 / 1e6, peak * 1024 / 1e6 }'
    kill -TERM "$conky_pid"
    wait "$conky_pid" || true
  fi
done
