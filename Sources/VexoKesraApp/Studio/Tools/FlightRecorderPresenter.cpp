/*
 * Turns the flight recorder's live state, saved runs and A/B picks into finished text and colours
 * for the page. control and banner read the live recording state. comparisonCard goes through
 * comparison, which finds both picked runs by id and hands them to FlightRunComparison::compare,
 * then shows one tinted tile per delta. savedRuns builds one row per run through runRow. The pick
 * helpers take Picks by value and return the changed copy, so the caller keeps the only pick
 * state.
 */
#include "VexoKesraApp/Studio/Tools/FlightRecorderPresenter.hpp"

#include <chrono>
#include <cmath>

#include <QDateTime>
#include <QLocale>

#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoProductPaletteColors.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/Utilities/CLocaleFormat.hpp"
#include "VexoKit/Utilities/VexoByteFormatter.hpp"

namespace vexo {

namespace {

// Shown in place of any figure that is absent or not finite, so a tile or row keeps its slot
// instead of showing nothing.
constexpr const char* kNoRecordingFigure = "--";

// NaN and infinities give "--". Finite values go through roundedInteger, half away from zero, so
// 42.5 gives "43".
std::string wholePercent(double value) {
    return std::isfinite(value) ? CLocaleFormat::roundedInteger(value) : std::string(kNoRecordingFigure);
}

// Three decimals with the unit: 0.5 gives "0.500 Wh". An absent value gives "--".
std::string energyText(std::optional<double> wattHours) {
    return wattHours ? CLocaleFormat::printf("%.3f Wh", *wattHours) : std::string(kNoRecordingFigure);
}

// The tint is taken from the same signed delta that the value text prints, so colour and sign
// always agree.
FlightRecorderPresenter::Tile deltaTile(std::string title, std::string value, double delta) {
    return {std::move(title), std::move(value), FlightRecorderPresenter::deltaTint(delta)};
}

}  // namespace

FlightRecorderPresenter::Control FlightRecorderPresenter::control(const FlightRecordingLiveState& live,
                                                                  const KesraAppConfiguration& config,
                                                                  VexoLanguage language) {
    Control out;
    // The accent follows the HUD palette, so this page picks up the colour chosen for the HUD.
    out.accent = VexoProductPaletteColors::accentColor(config.hud.palette);
    out.title = vexoText("Session Flight Recorder (Task Profiler & Run Comparison)",
                         "Görev Performans Kaydedici (Uçuş Kaydı & Kıyaslama)", language);
    out.help = vexoText(
        "Profile a specific Xcode build, Blender render, or local LLM run (GHz, Temp, Wh energy, Metal VRAM, throttle "
        "time) and compare two runs side-by-side.",
        "Belirli bir Xcode derlemesi, Blender render'ı veya lokal LLM koşusu için GHz, Sıcaklık, Wh enerji, Metal "
        "VRAM ve kısıtlama süresini kaydedip iki koşuyu kıyaslayın.",
        language);
    out.placeholder = vexoText("Task label (e.g. Xcode Release Build, Llama 70B MLX)…",
                               "Görev adı (örn. Xcode Release Build, Llama 70B MLX)…", language);
    out.isRecording = live.isRecording;
    // One button both starts and stops a recording. Its text and symbol flip together on
    // isRecording.
    out.buttonText = live.isRecording ? vexoText("Stop & Save Run", "Durdur ve Kaydet", language)
                                      : vexoText("Start Recording", "Kaydı Başlat", language);
    out.buttonSymbol = live.isRecording ? "stop.circle.fill" : "record.circle.fill";
    return out;
}

std::optional<FlightRecorderPresenter::Banner> FlightRecorderPresenter::banner(const FlightRecordingLiveState& live,
                                                                               const KesraAppConfiguration& config,
                                                                               VexoLanguage language) {
    // The banner exists only during a recording. Callers hide it on nullopt.
    if (!live.isRecording) return std::nullopt;
    Banner out;
    out.heading = vexoText("RECORDING LIVE: ", "CANLI KAYIT: ", language) + live.label;
    // The status is the elapsed duration, then " · ", then the raw sample count, for example " ·
    // 120 samples" after the duration.
    out.status = VexoByteFormatter::formatDuration(live.elapsedSeconds) + " · " + std::to_string(live.sampleCount) +
                 " samples";
    // The peak is shown with one decimal in the configured unit. An absent or non-finite peak
    // becomes "--", but the tile's colour is still taken from the raw optional.
    const std::string peakTemp = live.peakTempCelsius && std::isfinite(*live.peakTempCelsius)
                                     ? format(config.temperatureUnit, *live.peakTempCelsius, 1)
                                     : std::string(kNoRecordingFigure);
    // Four tiles in a fixed order, which Banner::tiles as a 4-element array requires: peak
    // temperature, peak P-core clock, average power, energy.
    out.tiles = {
        Tile{vexoText("Peak Temp", "Tepe Sıcaklık", language), peakTemp,
             KesraColorSemantics::forTemperature(live.peakTempCelsius)},
        Tile{vexoText("Peak P-Core", "Tepe P-Core", language), KesraStudioViewModel::formatClock(live.peakPCoreMHz),
             VexoProductPaletteColors::accentColor(config.hud.palette)},
        Tile{vexoText("Avg Power", "Ort. Güç", language),
             live.avgWatts ? CLocaleFormat::printf("%.1f W", *live.avgWatts) : std::string(kNoRecordingFigure),
             VexoGlassTokens::warning()},
        Tile{vexoText("Energy Used", "Harcanan Enerji", language), energyText(live.totalWattHours),
             VexoGlassTokens::accentCyan()},
    };
    return out;
}

std::optional<FlightRunComparison> FlightRecorderPresenter::comparison(const std::vector<FlightRecordingRun>& runs,
                                                                       const Picks& picks) {
    // Missing picks, and the same run picked as both A and B, are rejected before any search.
    // compare therefore always gets two distinct runs.
    if (!picks.baseline || !picks.candidate || *picks.baseline == *picks.candidate) return std::nullopt;
    // A linear search by id. The pointer it returns points into runs and is used only within this
    // call.
    const auto find = [&runs](const UUID& id) -> const FlightRecordingRun* {
        for (const auto& run : runs) {
            if (run.id == id) return &run;
        }
        return nullptr;
    };
    const FlightRecordingRun* baseline = find(*picks.baseline);
    // A pick can name a run that is no longer in the list. Such a pick gives no comparison rather
    // than an error.
    if (!baseline) return std::nullopt;
    const FlightRecordingRun* candidate = find(*picks.candidate);
    if (!candidate) return std::nullopt;
    return FlightRunComparison::compare(*baseline, *candidate);
}

std::optional<FlightRecorderPresenter::Comparison> FlightRecorderPresenter::comparisonCard(
    const std::vector<FlightRecordingRun>& runs, const Picks& picks, VexoLanguage language) {
    // The card follows comparison's rules exactly: no card whenever comparison is none.
    const auto found = comparison(runs, picks);
    if (!found) return std::nullopt;
    const FlightRunComparison& c = *found;
    Comparison out;
    out.heading = vexoText("Side-by-Side Comparison: ", "Yan Yana Kıyaslama: ", language) + c.baseline.label +
                  " vs " + c.candidate.label;
    out.clearText = vexoText("Clear Compare", "Kıyaslamayı Temizle", language);
    // The duration and throttle tiles are always shown. The three tiles between them appear only
    // when compare supplies that delta, so a card has 2 to 5 tiles. The sign is always printed:
    // 12.0 gives "+12.0 s".
    out.tiles.push_back(deltaTile(vexoText("Duration Delta", "Süre Farkı", language),
                                  CLocaleFormat::printf("%+.1f s", c.durationDeltaSeconds), c.durationDeltaSeconds));
    if (c.peakTempDeltaCelsius)
        out.tiles.push_back(deltaTile(vexoText("Peak Temp Delta", "Tepe Isı Farkı", language),
                                      CLocaleFormat::printf("%+.1f °C", *c.peakTempDeltaCelsius),
                                      *c.peakTempDeltaCelsius));
    if (c.avgWattsDelta)
        out.tiles.push_back(deltaTile(vexoText("Avg Power Delta", "Ort. Güç Farkı", language),
                                      CLocaleFormat::printf("%+.1f W", *c.avgWattsDelta), *c.avgWattsDelta));
    if (c.energyWhDelta)
        out.tiles.push_back(deltaTile(vexoText("Total Energy Delta", "Toplam Enerji Farkı", language),
                                      CLocaleFormat::printf("%+.3f Wh", *c.energyWhDelta), *c.energyWhDelta));
    // Whole seconds with a sign, so an unchanged throttle time prints "+0 s".
    out.tiles.push_back(deltaTile(vexoText("Throttle Delta", "Kısıtlama Farkı", language),
                                  CLocaleFormat::printf("%+.0f s", c.throttledDeltaSeconds), c.throttledDeltaSeconds));
    return out;
}

QColor FlightRecorderPresenter::deltaTint(double delta) {
    // Every delta counts as better when negative: shorter, cooler, more frugal, less throttled.
    if (std::fabs(delta) < deltaNeutralBelow) return VexoGlassTokens::textSecondary();
    return delta < 0 ? VexoGlassTokens::success() : VexoGlassTokens::danger();
}

std::string FlightRecorderPresenter::startText(const FlightRecordingRun& run) {
    // startedAt is converted to milliseconds since the epoch. fromMSecsSinceEpoch then yields a
    // local-time QDateTime.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(run.startedAt.time_since_epoch()).count();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
    // A default-constructed QLocale follows the application's default locale, not the language
    // argument. Month names and the time format can therefore differ from the page language.
    const QLocale locale;
    const QString text =
        locale.toString(at.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") +
        locale.toString(at.time(), QLocale::ShortFormat);
    return text.toStdString();
}

std::string FlightRecorderPresenter::cpuText(double average, double peak) {
    // For example, an average of 12.4 and a peak of 87.6 give "CPU 12%/88%". A NaN average gives
    // "CPU --%/88%".
    return "CPU " + wholePercent(average) + "%/" + wholePercent(peak) + "%";
}

FlightRecorderPresenter::RunRow FlightRecorderPresenter::runRow(const FlightRecordingRun& run, const Picks& picks,
                                                                const KesraAppConfiguration& config) {
    RunRow row;
    row.id = run.id;
    row.label = run.label;
    // The start date and time, then the run's length.
    row.subline = startText(run) + " · " + VexoByteFormatter::formatDuration(run.durationSeconds);
    row.cpu = cpuText(run.avgCPUPercent, run.peakCPUPercent);
    row.clock = KesraStudioViewModel::formatClock(run.peakPCoreMHz);
    // The temperature has no decimals here, one fewer than the live banner, with "--" when absent
    // or not finite.
    row.temp = run.peakTempCelsius && std::isfinite(*run.peakTempCelsius)
                   ? format(config.temperatureUnit, *run.peakTempCelsius, 0)
                   : std::string(kNoRecordingFigure);
    row.tempColor = KesraColorSemantics::forTemperature(run.peakTempCelsius);
    row.energy = energyText(run.totalWattHours);
    row.vram = "VRAM " + VexoByteFormatter::format(run.peakMetalVRAMBytes);
    // An optional compared with an id is false when nothing is picked. One run can be marked as
    // both A and B, and the comparison is then empty.
    row.isA = picks.baseline == run.id;
    row.isB = picks.candidate == run.id;
    return row;
}

FlightRecorderPresenter::SavedRuns FlightRecorderPresenter::savedRuns(const std::vector<FlightRecordingRun>& runs,
                                                                      const Picks& picks,
                                                                      const KesraAppConfiguration& config,
                                                                      VexoLanguage language) {
    SavedRuns out;
    out.heading =
        vexoText("Saved Flight Recordings (", "Kayıtlı Görev Profilleri (", language) + std::to_string(runs.size()) + ")";
    out.clearAllText = vexoText("Clear All", "Tümünü Temizle", language);
    // Clear All is offered only when there is at least one run. emptyText is filled either way.
    out.showsClearAll = !runs.empty();
    out.tip = vexoText(
        "Tip: Select Run A and Run B on any two rows to compare speed, heat & energy side-by-side.",
        "İpucu: Hız, sıcaklık ve enerjiyi yan yana kıyaslamak için herhangi iki satırda A ve B seçin.", language);
    out.emptyText = vexoText(
        "No recordings yet. Enter a task label above and click Start Recording to profile real hardware performance.",
        "Henüz kayıt yok. Yukarıya görev adını yazıp 'Kaydı Başlat'a tıklayarak gerçek donanım performansını ölçün.",
        language);
    // Rows keep the order of runs.
    for (const auto& run : runs) out.rows.push_back(runRow(run, picks, config));
    return out;
}

FlightRecorderPresenter::Picks FlightRecorderPresenter::toggledA(Picks picks, const UUID& id) {
    // Picking the run that is already A clears A, and any other id replaces it. B is never
    // touched, so A may equal B, which comparison treats as no comparison.
    if (picks.baseline == id)
        picks.baseline.reset();
    else
        picks.baseline = id;
    return picks;
}

FlightRecorderPresenter::Picks FlightRecorderPresenter::toggledB(Picks picks, const UUID& id) {
    // The same toggle as toggledA, applied to the candidate only.
    if (picks.candidate == id)
        picks.candidate.reset();
    else
        picks.candidate = id;
    return picks;
}

FlightRecorderPresenter::Picks FlightRecorderPresenter::afterDeleting(Picks picks, const UUID& id) {
    // Both picks are checked separately, so a run picked as A and B loses both picks.
    if (picks.baseline == id) picks.baseline.reset();
    if (picks.candidate == id) picks.candidate.reset();
    return picks;
}

}  // namespace vexo
