/*
 * Serves the live dashboard as one fixed HTML document compiled into the binary, so the server
 * needs no files at run time. The markup lays out a header, a grid of metric cards, an SVG chart
 * and a process list. Each is addressed by element id from the inline script. The script fetches
 * the snapshot JSON, pushes each sample into three rolling histories and rewrites every card and
 * curve from that one object. A failed fetch or unparsable body is dropped by the empty `catch`,
 * so the page keeps its last values until a later poll succeeds.
 */
#include "VexoKesraCore/Services/LANDashboardPage.hpp"

namespace vexo {

namespace {

// The raw-string delimiter is `PAGE`, so the markup may contain quotes and backslashes freely but
// must never contain `)PAGE"`. Each curve keeps at most 60 samples, and a missing value counts as
// 0. `points` spreads them across x 0..600 and maps a value to y = 88 − 82·min(1, max(0,
// v/scale)), so 0 sits at 88 and full scale at 6. For example, CPU 50% on scale 100 gives y = 47.
// Temperature uses scale 220 when the unit is "°F" and 105 otherwise. Fewer than two samples leave
// the polyline empty.
constexpr std::string_view page = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1, viewport-fit=cover">
<title>VexoKesra Live LAN Monitor</title>
<style>
:root{--accent:#47E6C1;--cyan:#38E8FF;--warn:#FFB84D;--danger:#FF647C;--vram:#A98BFF;
--text:rgba(255,255,255,.95);--label:rgba(255,255,255,.58);--sub:rgba(255,255,255,.72);--head-sub:rgba(255,255,255,.68);
--mono:ui-monospace,SFMono-Regular,Menlo,Consolas,"DejaVu Sans Mono",monospace}
*{box-sizing:border-box}
body{margin:0;padding:16px;min-height:100vh;color:var(--text);
font-family:system-ui,-apple-system,"Segoe UI",Roboto,Ubuntu,Cantarell,sans-serif;
background:linear-gradient(135deg,#156256 0%,#103F3D 48%,#0B2124 100%) fixed}
.wrap{max-width:820px;margin:0 auto;display:flex;flex-direction:column;gap:12px}
.card{background:rgba(255,255,255,.07);border:1px solid rgba(255,255,255,.16);border-radius:16px;
padding:14px;backdrop-filter:blur(18px);-webkit-backdrop-filter:blur(18px)}
.head{display:flex;align-items:center;justify-content:space-between;gap:12px}
.brand{font-weight:800;font-size:18px}
#hwInfo{font-size:12px;color:var(--head-sub);margin-top:2px}
#healthPill{font:bold 12px var(--mono);color:var(--accent);background:rgba(71,230,193,.2);
border-radius:999px;padding:6px 12px;white-space:nowrap}
.grid{display:grid;grid-template-columns:repeat(auto-fill,minmax(150px,1fr));gap:10px}
.label{font-size:11px;font-weight:700;text-transform:uppercase;color:var(--label);letter-spacing:.04em}
.val{font:800 26px var(--mono);margin:6px 0 4px}
.val.small{font-size:18px}
.sub{font:11px var(--mono);color:var(--sub)}
.bar{height:6px;border-radius:3px;background:rgba(255,255,255,.12);overflow:hidden;margin-top:8px}
.bar i{display:block;height:100%;width:0;border-radius:3px;transition:width .25s}
.accent{color:var(--accent)}.cyan{color:var(--cyan)}.warn{color:var(--warn)}.vram{color:var(--vram)}
#cpuBar{background:var(--accent)}#ramBar{background:var(--warn)}#vramBar{background:var(--vram)}#gpuBar{background:var(--cyan)}
svg{display:block;width:100%;height:92px;margin-top:8px}
.guide{stroke:rgba(255,255,255,.12);stroke-width:1;stroke-dasharray:4 4}
polyline{fill:none;stroke-linecap:round;stroke-linejoin:round}
#procList{display:flex;flex-direction:column;gap:6px;margin-top:8px}
.proc{display:flex;justify-content:space-between;gap:10px;background:rgba(255,255,255,.05);
border-radius:10px;padding:8px 10px;font-size:13px}
.proc span:first-child{overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.proc span:last-child{font-family:var(--mono);white-space:nowrap}
</style>
</head>
<body>
<div class="wrap">
<div class="card head">
<div><div class="brand">VexoKesra Live LAN</div><div id="hwInfo">Connecting…</div></div>
<div id="healthPill">Score --</div>
</div>
<div class="grid">
<div class="card"><div class="label">CPU Load</div><div class="val accent" id="cpuVal">--%</div>
<div class="sub" id="cpuSub">-- GHz</div><div class="bar"><i id="cpuBar"></i></div></div>
<div class="card"><div class="label">Memory (RAM)</div><div class="val warn" id="ramVal">--%</div>
<div class="sub" id="ramSub">-- / --</div><div class="bar"><i id="ramBar"></i></div></div>
<div class="card" id="vramCard" hidden><div class="label vram">Virtual RAM (VexoMemra)</div>
<div class="val vram" id="vramVal">--%</div><div class="sub" id="vramSub">-- / --</div>
<div class="bar"><i id="vramBar"></i></div></div>
<div class="card"><div class="label">Temperature</div><div class="val cyan" id="tmpVal">--</div>
<div class="sub" id="tmpSub">GPU -- • SSD --</div></div>
<div class="card"><div class="label">GPU</div><div class="val cyan" id="gpuVal">--%</div>
<div class="sub" id="gpuSub">-- MHz</div><div class="bar"><i id="gpuBar"></i></div></div>
<div class="card"><div class="label">Power &amp; Fans</div><div class="val warn" id="pwrVal">-- W</div>
<div class="sub" id="fanSub">Fans --</div></div>
<div class="card"><div class="label">Network &amp; SSD</div><div class="val small" id="netVal">↓ --</div>
<div class="sub" id="netSub">↑ -- • SSD --</div></div>
</div>
<div class="card"><div class="label">Live 60s Telemetry Curves (CPU / Temp / RAM)</div>
<svg viewBox="0 0 600 92" preserveAspectRatio="none" aria-hidden="true">
<line class="guide" x1="0" y1="23" x2="600" y2="23"/><line class="guide" x1="0" y1="46" x2="600" y2="46"/>
<line class="guide" x1="0" y1="69" x2="600" y2="69"/>
<polyline id="cpuLine" points="" stroke="#47E6C1" stroke-width="2.2"/>
<polyline id="tmpLine" points="" stroke="#FF647C" stroke-width="2.0"/>
<polyline id="ramLine" points="" stroke="#FFB84D" stroke-width="1.8"/>
</svg></div>
<div class="card"><div class="label">Top Active Processes</div><div id="procList"></div></div>
</div>
<script>
"use strict";
(function () {
  var cpuHist = [], tmpHist = [], ramHist = [];
  function $(id) { return document.getElementById(id); }
  function present(d, k) { return d[k] !== undefined && d[k] !== null; }
  function isSet(d, k) { return present(d, k) && d[k] !== 0 && d[k] !== false && d[k] !== ""; }
  function isNum(v) { return typeof v === "number" && isFinite(v); }
  function text(v) { return v === undefined || v === null ? "--" : String(v); }
  function whole(v) { return isNum(v) ? String(Math.round(v)) : "--"; }
  function fixed(v, n) { return isNum(v) ? v.toFixed(n) : "--"; }
  function put(id, value) { $(id).textContent = value; }
  function bar(id, v) { $(id).style.width = (isNum(v) ? Math.max(0, Math.min(100, v)) : 0) + "%"; }
  function points(hist, scale) {
    var n = hist.length;
    if (n < 2) return "";
    var out = [];
    for (var i = 0; i < n; i++) {
      var x = i * 600 / Math.max(1, n - 1);
      var y = 88 - 82 * Math.min(1, Math.max(0, hist[i] / scale));
      out.push(x.toFixed(1) + "," + y.toFixed(1));
    }
    return out.join(" ");
  }
  function fill(d) {
    cpuHist.push(isNum(d.cpuPercent) ? d.cpuPercent : 0);
    tmpHist.push(isNum(d.cpuTemp) ? d.cpuTemp : 0);
    ramHist.push(isNum(d.ramPercent) ? d.ramPercent : 0);
    if (cpuHist.length > 60) { cpuHist.shift(); tmpHist.shift(); ramHist.shift(); }
    $("cpuLine").setAttribute("points", points(cpuHist, 100));
    $("tmpLine").setAttribute("points", points(tmpHist, d.tempUnit === "°F" ? 220 : 105));
    $("ramLine").setAttribute("points", points(ramHist, 100));

    put("hwInfo", (d.hostName || "Mac") + " • " + (d.chipName || "") + " (" + (d.coreSummary || "") + ")");
    put("healthPill", "Kesra " + text(d.healthScore) + " • " + text(d.healthStatus));

    put("cpuVal", whole(d.cpuPercent) + "%");
    bar("cpuBar", d.cpuPercent);
    var cpuSub = "";
    if (isSet(d, "pCoreGHz")) cpuSub = "P " + fixed(d.pCoreGHz, 2) + " GHz";
    if (isSet(d, "eCoreGHz")) cpuSub += " · E " + fixed(d.eCoreGHz, 2) + " GHz";
    put("cpuSub", cpuSub);

    put("ramVal", whole(d.ramPercent) + "%");
    bar("ramBar", d.ramPercent);
    put("ramSub", text(d.ramUsedFormatted) + " / " + text(d.ramTotalFormatted) + " · Swap " + text(d.swapUsedFormatted));

    if (d.virtualRamEnabled) {
      $("vramCard").hidden = false;
      var vram = isNum(d.virtualRamPercent) ? d.virtualRamPercent : 0;
      put("vramVal", whole(vram) + "%");
      bar("vramBar", vram);
      put("vramSub", (d.virtualRamUsedFormatted || "0 B") + " / " + (d.virtualRamTotalFormatted || "0 B") +
          (isSet(d, "virtualRamDetail") ? " · " + d.virtualRamDetail : ""));
    } else {
      $("vramCard").hidden = true;
    }

    var u = d.tempUnit || "°C";
    put("tmpVal", present(d, "cpuTemp") ? fixed(d.cpuTemp, 1) + u : "--");
    put("tmpSub", "GPU " + (present(d, "gpuTemp") ? fixed(d.gpuTemp, 0) + u : "--") +
        " • SSD " + (present(d, "ssdTemp") ? fixed(d.ssdTemp, 0) + u : "--"));

    put("gpuVal", whole(d.gpuPercent) + "%");
    bar("gpuBar", d.gpuPercent);
    put("gpuSub", (isSet(d, "gpuMHz") ? whole(d.gpuMHz) + " MHz" : "--") +
        (present(d, "gpuWatts") ? " · " + fixed(d.gpuWatts, 1) + "W" : ""));

    put("pwrVal", present(d, "systemWatts") ? fixed(d.systemWatts, 1) + " W" : "--");
    var fans = Array.isArray(d.fans) ? d.fans : [];
    put("fanSub", fans.length ? fans.map(function (f) { return text(f.rpm) + " RPM"; }).join(" / ") : "Passive");

    put("netVal", "↓ " + text(d.netDownFormatted) + "  ↑ " + text(d.netUpFormatted));
    put("netSub", (isSet(d, "wifiSummary") ? d.wifiSummary + " • " : "") +
        (present(d, "ssdHealthPercent") ? "SSD " + d.ssdHealthPercent + "% (" + text(d.ssdTBWritten) + " TBW)"
                                        : "R " + text(d.diskReadFormatted)));

    var list = $("procList");
    list.replaceChildren();
    (Array.isArray(d.topProcesses) ? d.topProcesses : []).forEach(function (p) {
      var row = document.createElement("div");
      row.className = "proc";
      var left = document.createElement("span");
      left.textContent = text(p.name) + " (PID " + text(p.pid) + ")";
      var right = document.createElement("span");
      right.textContent = fixed(p.cpuPercent, 1) + "%  ·  " + text(p.memoryFormatted);
      row.appendChild(left);
      row.appendChild(right);
      list.appendChild(row);
    });
  }
  function tick() {
    fetch("/api/snapshot", { cache: "no-store" })
      .then(function (r) { return r.json(); })
      .then(fill)
      .catch(function () {});
  }
  tick();
  setInterval(tick, 1000);
})();
</script>
</body>
</html>
)PAGE";

}  // namespace

// The view refers to a constexpr literal with static storage, so it stays valid for the whole
// program. The server copies it once into its page body at construction.
std::string_view LANDashboardPage::html() { return page; }

}  // namespace vexo
