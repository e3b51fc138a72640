#!/usr/bin/env bash
# What the running application costs, side by side with the programs a Linux user would run
# instead: its CPU share of one core and its resident memory over a steady stretch, on a private
# desktop (Xvfb, openbox and the trayer system tray holding the application's tray item, on a
# session bus of its own, a fresh home and XDG folders), at a refresh interval of 1 s.
#
# Usage: Benchmarks/app-cost.sh [MODE…] [--seconds N] [--settle N] [--runs N] [--scale F[,F…]] [--app PATH]
#   MODE     tray      the tray items only, one per metric as a fresh start shows them: the
#                      Studio window kept hidden at launch (startMinimized), the HUD off (alias:
#                      hidden)
#            combined  the same with the one combined tray item instead
#            hud       the tray items and the compact HUD, the Studio hidden; conky draws a
#                      panel like the compact card (CPU with its graph and per-core bars, memory,
#                      swap, temperatures, network rates; no processes, as the card lists none)
#                      at 1 s on the same desktop
#            overview  the Studio window shown on its first page, the live overview (alias:
#                      shown); gnome-system-monitor shows its Resources tab, its graphs at 1 s
#            memory    the Studio window shown on the Memory & Storage page, opened by a suite
#                      command as a sibling application would
#            soak      the Studio on the live overview and the HUD in the pro layout at 0.5 s
#                      (Benchmarks/app-soak.sh runs it for ten minutes)
#            sni       the tray items only (as tray: one update in 3 s) with a StatusNotifierItem
#                      host: each host of --hosts runs on a headless sway with a session bus of
#                      its own; each run measures the application under trayer, then per host
#                      the host alone and the host with the application's items (both measured
#                      over the same stretch); after the runs, one "extra" line per host: the
#                      median with the items less the median alone
#            sni-studio  the same with the Studio window shown on the live overview (one update
#                      a second)
#            all       tray, hud and overview: the side-by-side protocol (the default)
# A mode with a peer measures it alone, right after the application's run and as long (the
# application ended first): the runs interleave, application and peer, so both meet the same
# machine.
#   --seconds N  how long each run is measured, after the settling time (default 60)
#   --settle N   the settling time after the start (default 10)
#   --runs N     runs per mode, each with a fresh start and home; the median is reported (default 3)
#   --scale F,…  the screen scale factors to run each mode at (default 1): the application gets
#                QT_SCALE_FACTOR=F, and conky's panel is drawn at F as well (its font and every
#                size multiplied by F), so that both draw about as many device pixels;
#                gnome-system-monitor gets GDK_SCALE=F where F is whole (GTK scales by whole
#                factors only), else GDK_DPI_SCALE=F (its text). Each run
#                takes the scales in turn, so they meet the same machine; with a scale given, the
#                mode column reads MODE@F.
#   --app PATH   the program (default build/release/bin/vexokesra, else build/test/bin/vexokesra)
#   --hosts H,…  the StatusNotifierItem hosts of the sni modes: swaybar (sway's own bar), waybar
#                (default swaybar,waybar)
# With VEXO_APP_COST_DBUS=1, the sni modes also count the messages on the host's bus while the
# items are there (dbus-monitor; its copies cost the bus, not the host) and print them as
# "# dbus" lines: signals and method calls a minute, each by name.
# With VEXO_APP_COST_SHOT=PREFIX set, the screen is saved as PREFIX-<mode>.png before measuring
# (<mode> with its scale, as the lines name it).
#
# Each run prints one line per program measured: mode, run, program, CPU time as a share of one
# core, resident memory at the end, its growth over the stretch (from the end of the settling
# time) and its peak (MB = 10^6 bytes), the 1-minute load average of the machine at the end of the
# stretch and, for the application in a mode that shows the Studio, the time from its start to the
# Studio window mapped. With VEXO_APP_COST_TRACE=PREFIX set, the application's resident memory
# every 10 s of each run goes to PREFIX-<mode>-<run>.txt ("seconds-since-start kB" lines). After the runs of a mode, one "median"
# line per program. Figures on a busy machine are inflated: compare the load average. Nothing
# leaves the machine: the script runs itself in a network namespace with only loopback
# (unshare), as the tests do.
#
# A new mode is one more `case` arm in `configure_mode` (its settings document and what waits
# for the application when it starts), its peer (if any) in `start_peer`, and its name below.
set -euo pipefail
cd "$(dirname "$0")/.."

all_modes=(tray hud overview)

if [ -z "${VEXO_APP_COST_ISOLATED:-}" ]; then
  unshare_cmd=(unshare --net)
  if [ "$(id -u)" -ne 0 ]; then unshare_cmd=(unshare --net --map-root-user); fi
  exec "${unshare_cmd[@]}" env VEXO_APP_COST_ISOLATED=1 sh -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

seconds=60
settle=10
runs=3
app=""
modes=()
scales=()
hosts=(swaybar waybar)
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=${2:?}; shift 2 ;;
    --settle) settle=${2:?}; shift 2 ;;
    --runs) runs=${2:?}; shift 2 ;;
    --app) app=${2:?}; shift 2 ;;
    --hosts) IFS=, read -r -a hosts <<<"${2:?}"; shift 2 ;;
    --scale) IFS=, read -r -a given <<<"${2:?}"; scales+=("${given[@]}"); shift 2 ;;
    all) modes+=("${all_modes[@]}"); shift ;;
    hidden) modes+=(tray); shift ;;
    shown) modes+=(overview); shift ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d'; exit 0 ;;
    *) modes+=("$1"); shift ;;
  esac
done
[ ${#modes[@]} -gt 0 ] || modes=("${all_modes[@]}")
for host in "${hosts[@]}"; do
  case "$host" in swaybar|waybar) ;; *) echo "app-cost: a host is swaybar or waybar, not $host" >&2; exit 2 ;; esac
done
for scale in "${scales[@]}"; do
  awk -v f="$scale" 'BEGIN { exit !(f ~ /^[0-9]+(\.[0-9]+)?$/ && f >= 0.5 && f <= 4) }' ||
    { echo "app-cost: a scale is a number from 0.5 to 4, not $scale" >&2; exit 2; }
done
if [ -z "$app" ]; then
  for candidate in build/release/bin/vexokesra build/test/bin/vexokesra; do
    if [ -x "$candidate" ]; then app=$candidate; break; fi
  done
fi
[ -n "$app" ] && [ -x "$app" ] || { echo "app-cost: no vexokesra program; build it first" >&2; exit 1; }
for tool in Xvfb openbox dbus-daemon xdotool; do
  command -v "$tool" >/dev/null || { echo "app-cost: $tool is not installed (scripts/setup --tests)" >&2; exit 1; }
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
# Milliseconds of the monotonic clock.
now_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }
load_average() { cut -d' ' -f1 /proc/loadavg; }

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
    # A written document without a "tray" group reads the combined item: the separate items a
    # fresh start shows are named.
    tray|sni)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": true, "hud": {"isEnabled": false}, %s}\n' \
        '"tray": {"useSeparateItems": true}' >"$file"
      ;;
    combined)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": true, "hud": {"isEnabled": false}, %s}\n' \
        '"tray": {"useSeparateItems": false}' >"$file"
      ;;
    overview) printf '{"refreshIntervalSeconds": 1, "startMinimized": false, "hud": {"isEnabled": false}}\n' >"$file" ;;
    memory)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": false, "hud": {"isEnabled": false}}\n' >"$file"
      pending_command "$data" kesraOpenMemoryDisk
      ;;
    hud)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": true, "hud": {"isEnabled": true, "layout": "compactCard"}, %s}\n' \
        '"tray": {"useSeparateItems": true}' >"$file"
      ;;
    soak)
      printf '{"refreshIntervalSeconds": 0.5, "startMinimized": false, "hud": {"isEnabled": true, "layout": "proTelemetry"}}\n' >"$file"
      ;;
    sni-studio)
      printf '{"refreshIntervalSeconds": 1, "startMinimized": false, "hud": {"isEnabled": false}, %s}\n' \
        '"tray": {"useSeparateItems": true}' >"$file"
      ;;
    *) echo "app-cost: unknown mode $mode (known: tray combined hud overview memory soak sni sni-studio)" >&2; exit 2 ;;
  esac
}

# Whether the mode shows the Studio window (its start is timed to the window's mapping).
shows_studio() { [ "$1" = overview ] || [ "$1" = memory ] || [ "$1" = soak ] || [ "$1" = sni-studio ]; }
# Whether the mode measures StatusNotifierItem hosts.
is_sni() { [ "$1" = sni ] || [ "$1" = sni-studio ]; }

# A conky panel like the compact HUD card, redrawn every second: CPU with its graph and a bar per
# core, memory, swap, temperatures and network rates; no processes (the card lists none). Drawn at
# the scale factor $2: its font and every size multiplied by it.
write_conky_config() {
  local factor=${2:-1} cores bars="" width i
  # A size of the panel at the scale factor, in whole pixels.
  px() { awk -v n="$1" -v f="$factor" 'BEGIN { printf "%d", n * f + 0.5 }'; }
  cores=$(nproc)
  width=$((($(px 250) - $(px 4) * (cores - 1)) / cores))
  for i in $(seq "$cores"); do bars+="\${cpubar cpu$i $(px 5),$width}"; [ "$i" -lt "$cores" ] && bars+="    "; done
  cat >"$1" <<CONKY
conky.config = {
    update_interval = 1, out_to_x = true, out_to_console = false,
    own_window = true, own_window_type = 'normal', own_window_colour = '16181d',
    own_window_hints = 'undecorated,above,sticky,skip_taskbar,skip_pager',
    double_buffer = true, use_xft = true, font = 'DejaVu Sans:size=$(awk -v f="$factor" 'BEGIN { printf "%g", 8 * f }')',
    alignment = 'bottom_left', gap_x = $(px 16), gap_y = $(px 14), minimum_width = $(px 266),
    default_color = 'f5f5f5', color1 = '3ee6a8', draw_shades = false,
    cpu_avg_samples = 1, net_avg_samples = 1,
}
conky.text = [[
\${color1}CPU\$color \${cpu cpu0}%  \${cpubar cpu0 $(px 6),$(px 150)}
\${cpugraph cpu0 $(px 22),$(px 250) 3ee6a8 ff647c}
$bars
\${color1}RAM\$color \$mem / \$memmax  \${membar $(px 6),$(px 100)}
\${color1}SWP\$color \$swap / \$swapmax  \${swapbar $(px 6),$(px 100)}
\${color1}TMP\$color \${acpitemp}°C  \${hwmon 0 temp 1}°C
\${color1}NET\$color ↓\${downspeed lo} ↑\${upspeed lo}
]]
CONKY
}

# Starts the mode's peer in the home $2 at the scale factor $3 and sets peer_pid and peer_name (left
# empty when the mode has none or the peer is not installed). The peer sees the same private
# desktop as the application.
start_peer() {
  local mode=$1 home=$2 factor=$3
  peer_pid="" peer_name=""
  case "$mode" in
    hud)
      command -v conky >/dev/null || return 0
      write_conky_config "$home/conky.conf" "$factor"
      env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" DISPLAY="$display" conky -c "$home/conky.conf" >"$home/peer.log" 2>&1 &
      peer_pid=$! peer_name=conky
      ;;
    overview)
      command -v gnome-system-monitor >/dev/null || return 0
      # Its Resources tab, the graphs redrawn every second (its default is ten times a second;
      # VEXO_APP_COST_PEER_DEFAULTS=1 keeps its defaults), settings from a key file in the fresh
      # home so nothing of the user's is read or written.
      mkdir -p "$home/config/glib-2.0/settings"
      if [ -n "${VEXO_APP_COST_PEER_DEFAULTS:-}" ]; then
        printf '[org/gnome/gnome-system-monitor]\ncurrent-tab=%s\n' "'resources'" >"$home/config/glib-2.0/settings/keyfile"
      else
        printf '[org/gnome/gnome-system-monitor]\ngraph-update-interval=1000\nupdate-interval=1000\ncurrent-tab=%s\n' \
          "'resources'" >"$home/config/glib-2.0/settings/keyfile"
      fi
      # GTK scales a window by whole factors only; at a fractional one its text is scaled.
      local gdk_scale=GDK_SCALE=$factor
      case "$factor" in *.*[1-9]*) gdk_scale=GDK_DPI_SCALE=$factor ;; esac
      env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
        XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" \
        DBUS_SESSION_BUS_ADDRESS="$bus" GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1 "$gdk_scale" \
        gnome-system-monitor --show-resources-tab >"$home/peer.log" 2>&1 &
      peer_pid=$! peer_name=gnome-system-monitor
      ;;
  esac
}

# The private desktop every run uses, wide enough for the Studio and a peer's window side by side.
mkdir -p "$root/runtime" && chmod 700 "$root/runtime"
dbus-daemon --session --nofork --nosyslog --print-address=4 --address="unix:path=$root/runtime/bus" 4>"$root/bus-address" 2>/dev/null &
pids+=($!)
Xvfb -displayfd 5 -noreset -nolisten tcp -screen 0 2600x1000x24 5>"$root/display" 2>/dev/null &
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

# The first visible window named exactly $1 (its id), polled every 10 ms for at most $2 s.
wait_for_window() {
  local deadline=$(($(now_ms) + $2 * 1000)) found
  while [ "$(now_ms)" -lt "$deadline" ]; do
    found=$(DISPLAY="$display" xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    if [ -n "$found" ]; then echo "$found"; return 0; fi
    sleep 0.01
  done
  return 1
}

# Measures the process $1 over the stretch: its CPU ticks, resident memory at the start and the end
# of the stretch and its peak, and the load average at the end; its resident memory every 10 s goes
# to $2 ("seconds-since-start kB", from $started). A process $3, if given, is measured over the same
# stretch (its figures in o_ticks, o_first, o_rss, o_peak).
measure() {
  local pid=$1 trace=$2 other=${3:-} start other_start=0 stretch_end left
  start=$(cpu_ticks "$pid")
  m_first=$(status_kb "$pid" VmRSS)
  if [ -n "$other" ]; then other_start=$(cpu_ticks "$other"); o_first=$(status_kb "$other" VmRSS); fi
  stretch_end=$(($(now_ms) + seconds * 1000))
  while :; do
    left=$((stretch_end - $(now_ms)))
    [ "$left" -gt 0 ] || break
    echo "$((($(now_ms) - started) / 1000)) $(status_kb "$pid" VmRSS)" >>"$trace"
    sleep "$(awk -v l="$left" 'BEGIN { printf "%.3f", (l < 10000 ? l : 10000) / 1000 }')"
  done
  m_ticks=$(($(cpu_ticks "$pid") - start))
  m_rss=$(status_kb "$pid" VmRSS)
  m_peak=$(status_kb "$pid" VmHWM)
  m_load=$(load_average)
  if [ -n "$other" ]; then
    o_ticks=$(($(cpu_ticks "$other") - other_start))
    o_rss=$(status_kb "$other" VmRSS)
    o_peak=$(status_kb "$other" VmHWM)
  fi
  echo "$((($(now_ms) - started) / 1000)) $m_rss" >>"$trace"
}

# One result line for the program $1 from the last `measure`, with the time to its window $2.
line() {
  awk -v mode="$label" -v run="$run" -v program="$1" -v s="$seconds" -v d="$m_ticks" -v hz="$ticks" -v rss="$m_rss" \
    -v first="$m_first" -v peak="$m_peak" -v load="$m_load" -v mapped="$2" \
    'BEGIN { printf "%-9s %3s %-21s %9.2f %8.1f %8.2f %8.1f %6.2f %9s\n", mode, run, program, d / hz / s * 100,
             rss * 1024 / 1e6, (rss - first) * 1024 / 1e6, peak * 1024 / 1e6, load, mapped }'
}

# The same for the other process of the last `measure`.
other_line() {
  local m_ticks=$o_ticks m_rss=$o_rss m_first=$o_first m_peak=$o_peak
  line "$1" -
}

# Starts the application with the data folder of the mode in $home and on the bus $1; sets app_pid
# and mapped (the time to the Studio window, where the mode shows it).
start_app() {
  mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime"
  chmod 700 "$home/runtime"
  configure_mode "$mode" "$home/data"
  started=$(now_ms)
  env -i PATH="$PATH" LANG=C.UTF-8 HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" DISPLAY="$display" \
    DBUS_SESSION_BUS_ADDRESS="$1" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" "$app" >"$home/app.log" 2>&1 &
  app_pid=$!
  pids+=("$app_pid")
  mapped="-"
  if shows_studio "$mode"; then
    if studio=$(wait_for_window "VexoKesra — by Morvane" 20); then
      mapped=$(($(now_ms) - started))
      DISPLAY="$display" xdotool windowmove "$studio" 0 30 2>/dev/null || true
    else
      mapped="never"
    fi
  fi
  sleep "$settle"
  kill -0 "$app_pid" 2>/dev/null || { echo "app-cost: the application ended early:" >&2; cat "$home/app.log" >&2; exit 1; }
}

stop_app() {
  kill -TERM "$app_pid"
  wait "$app_pid" || { echo "app-cost: the application did not end cleanly" >&2; exit 1; }
}

# The StatusNotifierItem hosts' sessions, started once for all the sni runs: per host, a headless
# sway (run by nobody when this is root, as sway refuses root) and a session bus that every user may
# join, so that the application runs as under trayer. Each host's process and bus.
declare -A host_pid=() host_bus=()
# What runs a command as the session's user (a prefix: a command started in the background keeps
# its own process id).
as_session_user=()
[ "$(id -u)" -ne 0 ] || as_session_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
start_sni_host() {
  local host=$1 dir="$root/sni-$1" found=""
  [ -z "${host_pid[$host]:-}" ] || return 0
  for tool in sway setpriv "$host"; do
    command -v "$tool" >/dev/null || { echo "app-cost: $tool is not installed (scripts/setup --tests)" >&2; exit 1; }
  done
  mkdir -p "$dir/runtime" "$dir/home"
  chmod 711 "$root"
  cat >"$dir/bus.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$dir/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
  {
    echo "xwayland disable"
    # sway starts its bar through a script that leaves the bar's process id behind.
    [ "$host" != swaybar ] || printf 'bar {\n  position top\n  height 30\n  tray_output *\n  swaybar_command %s\n}\n' \
      "$dir/swaybar"
    echo "exec echo \$WAYLAND_DISPLAY > $dir/wayland.part && mv $dir/wayland.part $dir/wayland"
  } >"$dir/sway.config"
  printf '#!/bin/sh\necho $$ > %s/swaybar.pid\nexec swaybar "$@"\n' "$dir" >"$dir/swaybar"
  chmod 755 "$dir/swaybar"
  printf '{"layer": "top", "position": "top", "height": 30, "modules-right": ["tray"], "tray": {"spacing": 4}}\n' \
    >"$dir/waybar.json"
  chmod 700 "$dir/runtime"
  [ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$dir"
  (umask 0 && exec dbus-daemon --config-file="$dir/bus.conf" --nofork --nosyslog) 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -S "$dir/bus" ] && break; sleep 0.1; done
  host_bus[$host]="unix:path=$dir/bus"
  local session_env=(env -i PATH="$PATH" HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" WLR_BACKENDS=headless
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 DBUS_SESSION_BUS_ADDRESS="${host_bus[$host]}")
  "${as_session_user[@]}" "${session_env[@]}" sway -c "$dir/sway.config" >"$dir/sway.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do [ -s "$dir/wayland" ] && break; sleep 0.1; done
  [ -s "$dir/wayland" ] || { echo "app-cost: sway did not start (see $dir/sway.log)" >&2; exit 1; }
  if [ "$host" = swaybar ]; then
    for _ in $(seq 200); do [ -s "$dir/swaybar.pid" ] && break; sleep 0.1; done
    found=$(cat "$dir/swaybar.pid" 2>/dev/null || true)
  else
    "${as_session_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY="$(cat "$dir/wayland")" waybar -c "$dir/waybar.json" \
      >"$dir/waybar.log" 2>&1 &
    found=$!
    pids+=("$found")
  fi
  [ -n "$found" ] || { echo "app-cost: $host did not start" >&2; exit 1; }
  host_pid[$host]=$found
  # Its watcher on the bus, before anything is measured.
  for _ in $(seq 200); do
    dbus-send --bus="${host_bus[$host]}" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetNameOwner string:org.kde.StatusNotifierWatcher >/dev/null 2>&1 && break
    sleep 0.1
  done
  sleep 2
}

# One run of an sni mode: the application under trayer, then per host the host alone and the host
# with the application's items.
sni_run() {
  local base=$home host monitor=""
  home="$base/trayer"
  start_app "$bus"
  measure "$app_pid" "$home/rss.trace"
  line vexokesra@trayer "$mapped" | tee -a "$results"
  stop_app
  for host in "${hosts[@]}"; do
    sleep 2
    measure "${host_pid[$host]}" /dev/null
    line "$host-alone" - | tee -a "$results"
    home="$base/$host"
    start_app "${host_bus[$host]}"
    if [ -n "${VEXO_APP_COST_DBUS:-}" ]; then
      dbus-monitor --address "${host_bus[$host]}" --profile >"$home/dbus.profile" 2>/dev/null &
      monitor=$!
      pids+=("$monitor")
    fi
    measure "$app_pid" "$home/rss.trace" "${host_pid[$host]}"
    line "vexokesra@$host" "$mapped" | tee -a "$results"
    other_line "$host+items" | tee -a "$results"
    if [ -n "$monitor" ]; then
      kill "$monitor" && wait "$monitor" 2>/dev/null || true
      awk -v label="$label" -v run="$run" -v host="$host" -v s="$seconds" -F'\t' '
        $NF == "NameAcquired" || $NF == "NameLost" { next }  # the bus greeting the monitor
        $1 == "sig" { sig++; members[$NF]++ } $1 == "mc" { mc++; calls[$NF]++ }
        END {
          printf "# dbus %s %s run %s: %.0f signals and %.0f method calls a minute;", label, host, run, sig * 60 / s, mc * 60 / s
          for (m in members) printf " %s %.0f", m, members[m] * 60 / s
          for (m in calls) printf " %s() %.0f", m, calls[m] * 60 / s
          printf "\n"
        }' "$home/dbus.profile"
      monitor=""
    fi
    stop_app
  done
  home=$base
}

results="$root/results"
: >"$results"
scale_given=1
[ ${#scales[@]} -gt 0 ] || { scales=(1); scale_given=0; }
printf '%-9s %3s %-21s %9s %8s %8s %8s %6s %9s\n' mode run program cpu-%core rss-MB grow-MB peak-MB load1 mapped-ms
for mode in "${modes[@]}"; do
  labels=()
  for run in $(seq "$runs"); do
    for scale in "${scales[@]}"; do
      # The mode as the lines name it: with its scale once one is given.
      label=$mode
      [ "$scale_given" = 0 ] || label="$mode@$scale"
      [ "$run" != 1 ] || labels+=("$label")
      home="$root/$label-$run"
      if is_sni "$mode"; then
        for host in "${hosts[@]}"; do start_sni_host "$host"; done
        sni_run
        continue
      fi
      start_app "$bus"
      if [ -n "${VEXO_APP_COST_SHOT:-}" ] && [ "$run" = 1 ]; then
        DISPLAY="$display" import -window root "$VEXO_APP_COST_SHOT-$label.png"
      fi
      measure "$app_pid" "$home/rss.trace"
      [ -z "${VEXO_APP_COST_TRACE:-}" ] || cp "$home/rss.trace" "$VEXO_APP_COST_TRACE-$label-$run.txt"
      line vexokesra "$mapped" | tee -a "$results"
      stop_app

      # The peer alone, over a stretch as long.
      start_peer "$mode" "$home" "$scale"
      if [ -n "$peer_pid" ]; then
        pids+=("$peer_pid")
        if [ "$peer_name" = gnome-system-monitor ] && peer_window=$(wait_for_window "System Monitor" 20); then
          DISPLAY="$display" xdotool windowmove "$peer_window" 1300 30 2>/dev/null || true
        fi
        sleep "$settle"
        if kill -0 "$peer_pid" 2>/dev/null; then
          measure "$peer_pid" /dev/null
          line "$peer_name" "-" | tee -a "$results"
        else
          echo "app-cost: $peer_name ended early (see $home/peer.log)" >&2
        fi
        kill -TERM "$peer_pid" 2>/dev/null || true
        wait "$peer_pid" 2>/dev/null || true
      fi
    done
  done
  # The median of each column over the runs of each of the mode's scales, per program.
  for label in "${labels[@]}"; do
    for program in $(awk -v label="$label" '$1 == label { print $3 }' "$results" | sort -u); do
      awk -v label="$label" -v program="$program" '$1 == label && $3 == program' "$results" |
        awk -v label="$label" -v program="$program" '
          function median(column,    n, i, j, t, v) {
            n = 0
            for (i = 1; i <= NR; i++) if (rows[i, column] != "-" && rows[i, column] != "never") v[++n] = rows[i, column] + 0
            if (n == 0) return "-"
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
          }
          { for (c = 4; c <= 9; c++) rows[NR, c] = $c }
          END {
            m = median(9)
            printf "%-9s %3s %-21s %9.2f %8.1f %8.2f %8.1f %6.2f %9s\n", label, "med", program, median(4), median(5),
                   median(6), median(7), median(8), m == "-" ? "-" : sprintf("%d", m)
          }' | tee -a "$root/medians"
    done
    # What each host's items cost it: its median with them less its median alone.
    if is_sni "$mode"; then
      for host in "${hosts[@]}"; do
        awk -v label="$label" -v host="$host" '$1 == label && $2 == "med" && $3 == host "+items" { with = $4 }
          $1 == label && $2 == "med" && $3 == host "-alone" { alone = $4 }
          END { printf "%-9s %3s %-21s %9.2f\n", label, "extra", host, with - alone }' "$root/medians"
      done
    fi
  done
done
