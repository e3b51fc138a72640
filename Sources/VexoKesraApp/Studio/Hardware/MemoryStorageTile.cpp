/*
 * Builds a figure tile from a Style. The constructor stacks three things vertically: a
 * dot-and-title row (or the title alone), the value label, and an optional caption. Later, set and
 * setDotColor fill those labels. The three static factories give the legend, drive and rate
 * presets. Only the legend preset has a dot (size 7) and only the rate preset has a caption, so on
 * tiles built without them setDotColor does nothing and set ignores its caption argument.
 */
#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/VexoColorDot.hpp"

namespace vexo {

// The aggregate follows Style's field order: padding 10, corner radius 9, spacing 4, then the
// title and value fonts, dot size 7 and no caption.
MemoryStorageTile::Style MemoryStorageTile::legendStyle() {
    return {10, 9, 4, KesraFontDescriptor::caption2(),
            KesraFontDescriptor::style(VexoTextStyle::subheadline, QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), 7,
            false};
}

MemoryStorageTile::Style MemoryStorageTile::driveStyle() {
    return {8, 8, 2, KesraFontDescriptor{9.5, QFont::Normal},
            KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), 0, false};
}

MemoryStorageTile::Style MemoryStorageTile::rateStyle() {
    return {10, 9, 3, KesraFontDescriptor::caption2(),
            KesraFontDescriptor::style(VexoTextStyle::subheadline, QFont::Bold, KesraFontDescriptor::Design::monospacedDigits), 0,
            true};
}

MemoryStorageTile::MemoryStorageTile(Style style, QWidget* parent)
    : KesraFilledPanel(VexoGlassTokens::surface1(), style.cornerRadius, parent),
      title_(new KesraTextLabel({}, style.titleFont, VexoGlassTokens::textMuted(), this)),
      value_(new KesraTextLabel({}, style.valueFont, VexoGlassTokens::textPrimary(), this)) {
    // Style keeps padding as a double but Qt margins are whole pixels, so the value is truncated;
    // a padding of 9.5 would become 9.
    const int margin = static_cast<int>(style.padding);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(margin, margin, margin, margin);
    stack->setSpacing(style.spacing);
    // A dot size of 0 or less means no dot; dot_ then stays null, which setDotColor checks before
    // use.
    if (style.dotSize > 0) {
        auto* row = new QHBoxLayout();
        row->setSpacing(5);
        dot_ = new VexoColorDot(style.dotSize, this);
        row->addWidget(dot_, 0, Qt::AlignVCenter);
        row->addWidget(title_, 1, Qt::AlignVCenter);
        stack->addLayout(row);
    } else {
        stack->addWidget(title_);
    }
    stack->addWidget(value_);
    if (style.hasCaption) {
        caption_ = new KesraTextLabel(
            {}, KesraFontDescriptor::caption2(QFont::Normal, KesraFontDescriptor::Design::monospacedDigits),
            VexoGlassTokens::textSecondary(), this);
        stack->addWidget(caption_);
    }
    // The fixed vertical policy holds the tile at its hint height, so a stretching parent layout
    // does not pad it taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MemoryStorageTile::set(const std::string& title, const std::string& value, const QColor& valueColor,
                            const std::string& caption) {
    title_->setText(QString::fromStdString(title));
    value_->setText(QString::fromStdString(value));
    value_->setColor(valueColor);
    // The value colour is applied again on every call, and the caption text only lands when the
    // style created a caption label.
    if (caption_) caption_->setText(QString::fromStdString(caption));
}

void MemoryStorageTile::setDotColor(const QColor& color) {
    if (dot_) dot_->setColor(color);
}

}  // namespace vexo
