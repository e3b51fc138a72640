/*
 * Maps a double setting onto an integer QSlider of kSteps positions and back. setModel pushes the
 * title, the value text, the range and the accent in, and moves the knob without raising
 * valueChanged. A user's move goes out through valueAt and onChange. valueAt scales by the range
 * stored in the last setModel, so setModel must run before a move yields a meaningful value.
 */
#include "VexoKesraApp/Studio/Tools/DesignerSliderControl.hpp"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKesraApp/Views/KesraRounding.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

// Builds the slider's style sheet: a thin grey groove, the part before the handle filled with the
// accent (inserted as #rrggbb by arg), and a light round handle.
QString sliderStyle(const QColor& accent) {
    return QStringLiteral(
               "QSlider { background: transparent; min-height: 18px; }"
               "QSlider::groove:horizontal { height: 4px; border-radius: 2px; background: rgba(255, 255, 255, 41); }"
               "QSlider::sub-page:horizontal { height: 4px; border-radius: 2px; background: %1; }"
               "QSlider::add-page:horizontal { height: 4px; border-radius: 2px; background: rgba(255, 255, 255, 41); }"
               "QSlider::handle:horizontal { width: 14px; height: 14px; margin: -5px 0; border-radius: 7px;"
               " background: rgb(240, 240, 240); border: 1px solid rgba(0, 0, 0, 60); }")
        .arg(accent.name(QColor::HexRgb));
}

}  // namespace

DesignerSliderControl::DesignerSliderControl(QWidget* parent)
    : KesraFilledPanel(VexoGlassTokens::surface1(), 8, parent),
      title_(new KesraTextLabel(QString(), KesraFontDescriptor::caption2(), VexoGlassTokens::textSecondary())),
      value_(new KesraTextLabel(QString(), KesraFontDescriptor::caption2(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits),
                                QColor())),
      slider_(new QSlider(Qt::Horizontal)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(3);
    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    value_->setTruncates(false);
    header->addWidget(title_, 1, Qt::AlignVCenter);
    header->addWidget(value_, 0, Qt::AlignVCenter);
    column->addLayout(header);
    slider_->setRange(0, kSteps);
    slider_->setTracking(true);
    slider_->setMinimumWidth(10);
    column->addWidget(slider_);
    setMinimumWidth(10);
    // The context object `this` ties the connection to this widget's lifetime. While onChange is
    // unset, a move does nothing.
    QObject::connect(slider_, &QSlider::valueChanged, this, [this](int position) {
        if (onChange) onChange(valueAt(position));
    });
}

double DesignerSliderControl::valueAt(int position) const {
    // The position is clamped before the linear map. With minimum 0.35 and maximum 1.0, position
    // 5000 gives 0.35 + 0.65 × 0.5 = 0.675.
    const double fraction = std::clamp(position, 0, kSteps) / static_cast<double>(kSteps);
    return minimum_ + (maximum_ - minimum_) * fraction;
}

void DesignerSliderControl::setModel(const QString& title, const QString& valueText, double value, double minimum,
                                     double maximum, const QColor& accent) {
    title_->setText(title);
    value_->setText(valueText);
    value_->setColor(accent);
    minimum_ = minimum;
    maximum_ = maximum;
    // Every refresh calls setModel, so the style sheet is rebuilt only when the accent actually
    // changes.
    if (accent != accent_) {
        accent_ = accent;
        slider_->setStyleSheet(sliderStyle(accent));
    }
    // A stored value outside the range (an edited file) pins the knob to that end.
    const double span = maximum - minimum;
    // An empty or inverted range, or a NaN or infinite value, puts the knob at position 0. For
    // example, value 0.8 in 0.35…1.0 gives fraction 0.45 / 0.65 ≈ 0.692, which is about position
    // 6923.
    const double fraction = span > 0 && std::isfinite(value) ? std::clamp((value - minimum) / span, 0.0, 1.0) : 0.0;
    const int position = KesraRounding::roundedInt(fraction * kSteps);
    if (slider_->value() != position) {
        // Signals are blocked so this programmatic move does not call onChange and write a
        // step-rounded value back. The earlier blocked state is restored afterwards.
        const bool blocked = slider_->blockSignals(true);
        slider_->setValue(position);
        slider_->blockSignals(blocked);
    }
}

QString DesignerSliderControl::title() const { return title_->text(); }
QString DesignerSliderControl::valueText() const { return value_->text(); }

}  // namespace vexo
