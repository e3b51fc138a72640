/*
 * Shows the order strip: a title label over a row of capsule chips inside a frameless scroll area,
 * each chip holding left and right arrow buttons around a monospaced code. `setModel` reuses chips
 * from earlier calls, creating only the shortfall and hiding the surplus, so the row is never
 * rebuilt. `shown_` records how many chips are in use and bounds every index accessor. Arrow
 * clicks read the chip's current metric and report it through `onMove` with −1 or +1.
 */
#include "VexoKesraApp/Studio/Tools/MetricReorderStrip.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "VexoKesraApp/Views/KesraFontDescriptor.hpp"
#include "VexoKesraApp/Views/KesraSymbolButton.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

/// The capsule behind a chip.
class ChipBody : public QWidget {
protected:
    // Fills and strokes a capsule whose radius comes from the widget's own bounds, so it follows
    // whatever size the layout gives the chip.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect());
        const qreal radius = VexoGlassShape::capsuleRadius(bounds);
        VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface2());
        VexoGlassShape::strokeInside(painter, bounds, radius, VexoGlassTokens::borderSubtle());
    }
};

// Builds a borderless arrow button with no padding, a transparent fill and the secondary text
// colour, so only the 8.5 pt bold chevron shows.
KesraSymbolButton* arrow(const char* symbol) {
    KesraSymbolButton::Model model;
    model.symbolName = QString::fromLatin1(symbol);
    model.font = {8.5, QFont::Bold};
    model.background = KesraSymbolButton::Background::plain;
    model.foreground = VexoGlassTokens::textSecondary();
    model.plainFill = Qt::transparent;
    model.plainPadding = {0, 0, 0, 0};
    return new KesraSymbolButton(model);
}

}  // namespace

struct MetricReorderStrip::Chip {
    ChipBody* body;
    KesraSymbolButton* left;
    KesraTextLabel* code;
    KesraSymbolButton* right;
    KesraMetricKind metric = KesraMetricKind::cpu;

    // The body owns the row layout and the three child widgets; `metric` keeps its default until
    // `setModel` assigns the chip a slot.
    Chip() {
        body = new ChipBody();
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(8, 4, 8, 4);
        row->setSpacing(4);
        left = arrow("chevron.left");
        code = new KesraTextLabel(QString(), {10, QFont::Bold, KesraFontDescriptor::Design::monospaced}, QColor());
        // The code is never truncated, so a chip widens to fit its whole text.
        code->setTruncates(false);
        right = arrow("chevron.right");
        row->addWidget(left, 0, Qt::AlignVCenter);
        row->addWidget(code, 0, Qt::AlignVCenter);
        row->addWidget(right, 0, Qt::AlignVCenter);
    }
};

MetricReorderStrip::MetricReorderStrip(QWidget* parent)
    : QWidget(parent),
      title_(new KesraTextLabel(QString(), KesraFontDescriptor::caption2(QFont::Bold), VexoGlassTokens::textMuted())),
      scroll_(new QScrollArea()) {
    auto* column = KesraStudioPageLayout::column(this, 5);
    column->addWidget(title_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget();
    content->setAutoFillBackground(false);
    // Chips go into this row ahead of the trailing stretch added below, which keeps them packed to
    // the leading edge.
    row_ = new QHBoxLayout(content);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(6);
    row_->addStretch(1);
    scroll_->setWidget(content);
    content->setAutoFillBackground(false);  // the scroll area turned it on
    column->addWidget(scroll_);
}

MetricReorderStrip::~MetricReorderStrip() {
    // Deletes only the `Chip` records; their widgets were reparented into the scroll content by
    // the row layout and are freed with it by Qt's parent ownership.
    for (Chip* chip : chips_) delete chip;
}

void MetricReorderStrip::setModel(const HUDDesignerControlsPresenter::Strip& strip, const QColor& accent) {
    title_->setText(QString::fromStdString(strip.title));
    // Grows the pool to the model's chip count; it never shrinks, so a later model with fewer
    // chips hides the extras instead of deleting them.
    while (chips_.size() < strip.chips.size()) {
        auto* chip = new Chip();
        // The lambdas read `chip->metric` at click time, not at connect time, so a reused chip
        // reports whatever metric it shows now; they do nothing while `onMove` is empty.
        QObject::connect(chip->left, &QAbstractButton::clicked, this, [this, chip] {
            if (onMove) onMove(chip->metric, -1);
        });
        QObject::connect(chip->right, &QAbstractButton::clicked, this, [this, chip] {
            if (onMove) onMove(chip->metric, +1);
        });
        // Inserting at the current chip count places the new chip after the earlier chips and just
        // before the stretch.
        row_->insertWidget(static_cast<int>(chips_.size()), chip->body);
        chips_.push_back(chip);
    }
    int height = 0;
    for (std::size_t index = 0; index < chips_.size(); ++index) {
        Chip* chip = chips_[index];
        const bool used = index < strip.chips.size();
        chip->body->setVisible(used);
        if (!used) continue;
        const auto& model = strip.chips[index];
        chip->metric = model.metric;
        chip->code->setText(QString::fromStdString(model.code));
        chip->code->setColor(accent);
        chip->left->setVisible(model.hasLeftArrow);
        chip->right->setVisible(model.hasRightArrow);
        // The scroll area is fixed to the tallest visible chip; with no chips it gets height 0.
        // Example: hints of 22 and 24 give 24.
        height = std::max(height, chip->body->sizeHint().height());
    }
    // Hidden surplus chips lie at or beyond `shown_`, so the accessors below never report them.
    shown_ = static_cast<int>(strip.chips.size());
    scroll_->setFixedHeight(height);
}

QString MetricReorderStrip::title() const { return title_->text(); }

QString MetricReorderStrip::chipCode(int index) const {
    // Returns an empty string for any index outside the shown chips.
    return index >= 0 && index < shown_ ? chips_[static_cast<std::size_t>(index)]->code->text() : QString();
}

KesraSymbolButton* MetricReorderStrip::leftArrow(int index) const {
    if (index < 0 || index >= shown_) return nullptr;
    Chip* chip = chips_[static_cast<std::size_t>(index)];
    // `isVisibleTo(chip->body)` tests the arrow's own visibility relative to its chip, so the
    // answer holds even while the strip itself is off screen.
    return chip->left->isVisibleTo(chip->body) ? chip->left : nullptr;
}

KesraSymbolButton* MetricReorderStrip::rightArrow(int index) const {
    if (index < 0 || index >= shown_) return nullptr;
    Chip* chip = chips_[static_cast<std::size_t>(index)];
    return chip->right->isVisibleTo(chip->body) ? chip->right : nullptr;
}

}  // namespace vexo
