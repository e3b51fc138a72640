/*
 * Builds one glass card of the application's drawing views, each fed fixed sample data that
 * includes the edge cases: NaN, zero, values above full scale, and loads or temperatures placed
 * just either side of a colour threshold. Each private helper returns a bare widget whose
 * zero-margin layout holds the views, with a small caption stating what the picture should show.
 * kesraPrimitivesSection calls every helper once and arranges the results in three columns. All
 * widgets are created with new and become owned by their parents through the layouts, so only the
 * returned card needs an owner.
 */
#include "Gallery/KesraPrimitivesGallery.hpp"

#include <chrono>
#include <cmath>
#include <limits>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VexoKesraApp/Views/AnimatedFanIconView.hpp"
#include "VexoKesraApp/Views/KesraBarMeterView.hpp"
#include "VexoKesraApp/Views/KesraColorSemantics.hpp"
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraSparklineView.hpp"
#include "VexoKesraApp/Views/PerCoreMiniBarsView.hpp"
#include "VexoKesraApp/Views/SegmentedProgressBarView.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo::gallery {

namespace {

// Quiet NaN stands in for a missing reading, to show how each view draws a sample it cannot place.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Colour goes through the palette's WindowText role, so colours() can reuse this label to show
// each semantic colour as the text colour itself.
QLabel* small(const QString& text, const QColor& colour = VexoGlassTokens::textMuted()) {
    auto* label = new QLabel(text);
    label->setFont(VexoFonts::system(10, QFont::Medium));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// Each value is base + swing·sin(0.35·i + phase) plus a sawtooth of 1.5·(i mod 7), which adds 0 to
// 9. For example, wave(40, 45, 25, 0) gives 45 at i = 0 and about 45 + 25·0.638 ≈ 60.9 at i = 7. A
// count of zero or less gives an empty vector.
std::vector<double> wave(int count, double base, double swing, double phase) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) out.push_back(base + swing * std::sin(i * 0.35 + phase) + (i % 7) * 1.5);
    return out;
}

// Stacks the widget above its caption, both centred, 3 px apart. The widget is reparented into the
// returned box.
QWidget* labelled(QWidget* widget, const QString& text) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    layout->addWidget(small(text), 0, Qt::AlignHCenter);
    return box;
}

QWidget* charts() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // With base 45, swing 25 and a sawtooth of up to 9, the samples stay between about 20 and 79,
    // inside the 0 to 100 range given here.
    auto* sparkline = new KesraSparklineView({wave(40, 45, 25, 0), VexoGlassTokens::accentCyan(), 0, 100, 1.5, 0.35});
    sparkline->setFixedSize(220, 42);
    layout->addWidget(labelled(sparkline, "sparkline 220 x 42, cyan, fill 0.35"));
    // Six samples with NaN in the second and fourth places, so the line has two gaps between real
    // points.
    auto* nan = new KesraSparklineView({{10, NaN, 60, NaN, 90, 30}, VexoGlassTokens::warning(), 0, 100, 1.5, 0.35});
    nan->setFixedSize(220, 30);
    layout->addWidget(labelled(nan, "sparkline with NaN samples (bottom line)"));
    // The two wave series have 60 samples each, with phases 0 and 1.5 so their peaks do not line
    // up. The third series has one sample, to show the single-point case.
    auto* chart = new KesraMultiSeriesChartView(
        {{"cpu", "CPU", wave(60, 40, 20, 0), VexoGlassTokens::accentCyan()},
         {"gpu", "GPU", wave(60, 25, 15, 1.5), VexoGlassTokens::accentViolet()},
         {"one", "one value", {50}, VexoGlassTokens::danger()}},
        100);
    chart->setFixedSize(220, 90);
    layout->addWidget(labelled(chart, "multi-series, dashed grid"));
    return box;
}

QWidget* gauges() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Each caption repeats the fifth constructor value and the value as a percentage. The row runs
    // from empty, through NaN with a "--" label, to normal, large and over-range gauges.
    layout->addWidget(labelled(new KesraRadialGaugeView({0, VexoGlassTokens::success(), "0%", "", 40, 4}), "40, 0 %"));
    layout->addWidget(labelled(new KesraRadialGaugeView({NaN, VexoGlassTokens::success(), "--", "CPU", 64, 6}), "64, NaN"));
    layout->addWidget(labelled(new KesraRadialGaugeView({0.42, VexoGlassTokens::accentCyan(), "42%", "CPU", 64, 6}), "64, 42 %"));
    layout->addWidget(
        labelled(new KesraRadialGaugeView({0.93, VexoGlassTokens::danger(), "93°", "TEMP", 100, 9}), "100, 93 %"));
    // A value of 1.3 is past full scale, and the text is far wider than the ring; the caption
    // expects the text to be drawn shrunk.
    layout->addWidget(
        labelled(new KesraRadialGaugeView({1.3, VexoGlassTokens::warning(), "100000%", "over", 64, 6}), "64, 130 %, shrunk"));
    return box;
}

QWidget* meters() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    // Four meters: empty, half, over-full (1.5) and NaN, each 200 × 6.
    for (double p : {0.0, 0.5, 1.5, NaN}) {
        auto* meter = new KesraBarMeterView({p, VexoGlassTokens::accentViolet(), 6});
        meter->setFixedSize(200, 6);
        layout->addWidget(meter);
    }
    layout->addWidget(small("bar meters 200 x 6: 0 %, 50 %, 150 %, NaN"));
    // The fractions add up to 0.7081, so about 29 % of the bar stays empty. At 200 px, 0.004 and
    // 0.0041 both come to under one pixel (0.8 and 0.82); the caption records that the first is
    // dropped and the second drawn 3 pt wide, so they sit either side of a cutoff.
    auto* segments = new SegmentedProgressBarView({{"app", 0.35, VexoGlassTokens::accentCyan()},
                                                   {"wired", 0.2, VexoGlassTokens::accentViolet()},
                                                   {"tiny", 0.004, VexoGlassTokens::danger()},
                                                   {"small", 0.0041, VexoGlassTokens::warning()},
                                                   {"cache", 0.15, VexoGlassTokens::success()}},
                                                  10);
    segments->setFixedSize(200, 10);
    layout->addWidget(segments);
    layout->addWidget(small("segments 0.35, 0.2, 0.004 (dropped), 0.0041 (3 pt), 0.15"));
    return box;
}

QWidget* cores() {
    std::vector<CoreLoadEntry> list;
    // The loads straddle the 70 and 88 thresholds named in the caption (69.99 against 70, 87.9
    // against 88), and add 150, 0 and NaN. Entries 0 to 7 are performance cores and 8 to 11
    // efficiency cores.
    const double loads[] = {12, 45, 69.99, 70, 87.9, 88, 150, 0, 30, 55, 8, NaN};
    for (int i = 0; i < 12; ++i) {
        CoreLoadEntry entry;
        entry.cluster = i < 8 ? CoreClusterKind::performance : CoreClusterKind::efficiency;
        entry.userPercent = loads[i];
        list.push_back(entry);
    }
    auto* bars = new PerCoreMiniBarsView({list, VexoGlassTokens::accentCyan(), VexoGlassTokens::accentViolet(), 28});
    bars->setFixedSize(200, 28);
    return labelled(bars, "per-core: 8 P (cyan) + 4 E (violet); 70/88 % thresholds");
}

QWidget* fans() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    // Every fan reads this same fixed instant, so the blade angles are the same on every run and
    // differ between fans only through their rpm.
    const Date frozen = Date{} + std::chrono::seconds(978307200) + std::chrono::milliseconds(100);
    for (double rpm : {0.0, 700.0, 2200.0, 10000.0}) {
        auto* fan = new AnimatedFanIconView(rpm, 22, VexoGlassTokens::textPrimary());
        fan->setWallClock([frozen] { return frozen; });
        layout->addWidget(labelled(fan, QString::number(rpm, 'f', 0) + " rpm"));
    }
    return box;
}

QWidget* colours() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* temperatures = new QHBoxLayout;
    temperatures->setSpacing(10);
    // std::nullopt shows the colour for a missing temperature. The readings that follow sit either
    // side of 55 and 72.
    temperatures->addWidget(small("absent", KesraColorSemantics::forTemperature(std::nullopt)));
    for (double t : {54.9, 55.0, 71.99, 72.0, 88.0})
        temperatures->addWidget(small(QString::number(t) + " °C", KesraColorSemantics::forTemperature(t)));
    temperatures->addStretch();
    layout->addLayout(temperatures);
    auto* states = new QHBoxLayout;
    states->setSpacing(10);
    // The names are shown as text drawn in each thermal state's colour.
    const std::pair<const char*, SystemThermalState> list[] = {{"nominal", SystemThermalState::nominal},
                                                               {"fair", SystemThermalState::fair},
                                                               {"serious", SystemThermalState::serious},
                                                               {"critical", SystemThermalState::critical}};
    for (const auto& [name, state] : list) states->addWidget(small(name, KesraColorSemantics::forThermalState(state)));
    states->addStretch();
    layout->addLayout(states);
    return box;
}

}  // namespace

// Charts sit on the left, aligned to the top. Gauges, fans and colours are stacked in the middle,
// and meters and per-core bars on the right. The trailing stretches keep each column at its
// natural size, pushed left and up. The card uses insets of 14 and 14.
QWidget* kesraPrimitivesSection() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(22);
    row->addWidget(charts(), 0, Qt::AlignTop);
    auto* middle = new QVBoxLayout;
    middle->setSpacing(10);
    middle->addWidget(gauges());
    middle->addWidget(fans());
    middle->addWidget(colours());
    middle->addStretch();
    row->addLayout(middle);
    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    right->addWidget(meters());
    right->addWidget(cores());
    right->addStretch();
    row->addLayout(right);
    row->addStretch();
    return new VexoGlassCard(14, 14, content);
}

}  // namespace vexo::gallery
