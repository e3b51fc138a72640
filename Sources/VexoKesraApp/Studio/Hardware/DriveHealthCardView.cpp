/*
 * Builds the drive health card: a title row, a radial health gauge and a grid of drive tiles. The
 * title row exists twice, as a horizontal wide variant and a stacked narrow one, each made by
 * makeTitleParts(). KesraViewThatFits chooses which one shows, so setModel() writes the same
 * content into both and cleanButton() returns the button of the variant in view. A click on either
 * button calls onClean when it is set.
 */
#include "VexoKesraApp/Studio/Hardware/DriveHealthCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraCapsuleLabel.hpp"
#include "VexoKesraApp/Views/KesraGlassButton.hpp"
#include "VexoKesraApp/Views/KesraRadialGaugeView.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraViewThatFits.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

namespace {

// Used both as the diameter in the gauge's model and as its fixed widget size, so the two stay
// equal.
constexpr double kGaugeDiameter = 74;

}  // namespace

DriveHealthCardView::TitleParts DriveHealthCardView::makeTitleParts(QWidget* parent) {
    TitleParts parts{};
    parts.label = new KesraSymbolLabel(QStringLiteral("checkmark.shield.fill"), {},
                                       KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::success(), parent);
    parts.capsule = new KesraCapsuleLabel(parent);
    parts.button = new KesraGlassButton(parent);
    // The button starts hidden and appears only once a model carries clean button text.
    parts.button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    parts.button->hide();
    // Connected with this as context, so the connection ends with the card; an unset onClean makes
    // a click do nothing.
    QObject::connect(parts.button, &QAbstractButton::clicked, this, [this] {
        if (onClean) onClean();
    });
    return parts;
}

// Both pointers start null and are assigned once their widgets are built below.
DriveHealthCardView::DriveHealthCardView(QWidget* parent) : QWidget(parent), titleRow_(nullptr), gauge_(nullptr) {
    auto* stack = KesraStudioPageLayout::column(this, 12);

    auto* wide = new QWidget();
    wide_ = makeTitleParts(wide);
    auto* wideRow = new QHBoxLayout(wide);
    wideRow->setContentsMargins(0, 0, 0, 0);
    wideRow->setSpacing(8);
    wideRow->addWidget(wide_.label, 0, Qt::AlignVCenter);
    wideRow->addWidget(wide_.capsule, 0, Qt::AlignVCenter);
    wideRow->addStretch(1);
    wideRow->addWidget(wide_.button, 0, Qt::AlignVCenter);

    auto* narrow = new QWidget();
    narrow_ = makeTitleParts(narrow);
    auto* narrowStack = KesraStudioPageLayout::column(narrow, 8);
    // In the narrow variant, the three parts stack at the leading edge instead of sharing a row.
    for (QWidget* part : {static_cast<QWidget*>(narrow_.label), static_cast<QWidget*>(narrow_.capsule),
                          static_cast<QWidget*>(narrow_.button)}) {
        narrowStack->addWidget(part, 0, Qt::AlignLeading);
    }

    titleRow_ = new KesraViewThatFits(wide, narrow, this);
    stack->addWidget(titleRow_);

    auto* gaugeRow = new QHBoxLayout();
    gaugeRow->setSpacing(16);
    gauge_ = new KesraRadialGaugeView({0, VexoGlassTokens::success(), {}, QStringLiteral("HEALTH"), kGaugeDiameter, 6.5},
                                      this);
    gauge_->setFixedSize(static_cast<int>(kGaugeDiameter), static_cast<int>(kGaugeDiameter));
    gaugeRow->addWidget(gauge_, 0, Qt::AlignVCenter);
    auto* gridHost = new QWidget(this);
    auto* grid = new KesraAdaptiveGridLayout(120, 8, 8, gridHost);
    for (auto& tile : tiles_) {
        tile = new MemoryStorageTile(MemoryStorageTile::driveStyle(), gridHost);
        grid->addWidget(tile);
    }
    gridHost->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    gaugeRow->addWidget(gridHost, 1, Qt::AlignVCenter);
    stack->addLayout(gaugeRow);
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
}

KesraGlassButton* DriveHealthCardView::cleanButton() const {
    // Each variant has its own button, so callers must ask for the one currently shown rather than
    // keep a pointer.
    return titleRow_->isShowingWide() ? wide_.button : narrow_.button;
}

void DriveHealthCardView::setModel(const StorageSidePresenter::DriveHealth& model) {
    KesraCapsuleLabel::Model capsule{{},
                                     QString::fromStdString(model.modelName),
                                     KesraFontDescriptor::caption(QFont::Normal, KesraFontDescriptor::Design::monospaced).font(),
                                     VexoGlassTokens::textSecondary(),
                                     VexoGlassTokens::surface2(),
                                     QMarginsF(8, 2, 8, 2)};
    // Without clean text, the button still gets a label with empty text, but it stays hidden in
    // the loop below.
    KesraGlassButton::Label button{std::nullopt, 5, QStringLiteral("sparkles"),
                                   QString::fromStdString(model.cleanButtonText.value_or(std::string())),
                                   KesraFontDescriptor::caption2(QFont::Bold).font()};
    // Both variants are written every time, so switching between wide and narrow never shows stale
    // text.
    for (TitleParts* parts : {&wide_, &narrow_}) {
        parts->label->setText(QString::fromStdString(model.title));
        parts->label->setColor(model.healthColor);
        parts->capsule->setModel(capsule);
        parts->button->setLabel(button);
        parts->button->setVisible(model.cleanButtonText.has_value());
    }
    // New text and button visibility change the title row's size hint, so its geometry is
    // invalidated for the layout to recompute.
    titleRow_->updateGeometry();
    gauge_->setModel({model.gaugeProgress, model.healthColor, QString::fromStdString(model.gaugeValue),
                      QString::fromStdString(model.gaugeLabel), kGaugeDiameter, 6.5});
    // Bounded by both the tile array and the model's tiles; any tile without a match keeps its
    // last values.
    for (std::size_t i = 0; i < tiles_.size() && i < model.tiles.size(); ++i) {
        tiles_[i]->set(model.tiles[i].title, model.tiles[i].value, model.tiles[i].color);
    }
}

}  // namespace vexo
