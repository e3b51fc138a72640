/*
 * Shows the sensor explorer card and keeps it in step with the view model. The constructor builds
 * the header (title and search box, placed by the nested Header), a sideways strip with one pill
 * for All and one per category, and an adaptive grid for tiles, then calls refresh. refresh asks
 * SensorExplorerPresenter for a new model and rewrites the title, pills and tiles only when that
 * model differs from the last. Input flows the other way: typing, pill clicks and pin clicks call
 * the view model's setters, and a later refresh shows the result. Tile widgets are only added,
 * never deleted.
 */
#include "VexoKesraApp/Studio/Hardware/SensorExplorerCardView.hpp"

#include <QBoxLayout>
#include <QStyle>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>

#include "VexoKesraApp/Studio/Hardware/HardwareCardParts.hpp"
#include "VexoKesraApp/Studio/Hardware/HardwarePillButton.hpp"
#include "VexoKesraApp/Studio/Hardware/SensorTileView.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraFilledPanel.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKit/Design/VexoColorOpacity.hpp"
#include "VexoKit/Design/VexoGlassCard.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

using Parts = HardwareCardParts;

namespace {

// A transparent, frameless field, so the filled panel around it is what shows as the search box.
constexpr const char* kSearchStyle =
    "QLineEdit { background: transparent; border: none; padding: 0; color: rgba(255, 255, 255, 245); }";

}  // namespace

/// The title and the search box in one row while both fit at their ideal widths with 8 points
/// between them, else the title above the box. It places the two itself (a layout would answer
/// the height for a width on its behalf).
class SensorExplorerCardView::Header : public QWidget {
public:
    // Reparents both widgets so that this header alone sets their geometry in arrange.
    Header(QWidget* title, QWidget* search, QWidget* parent) : QWidget(parent), title_(title), search_(search) {
        title_->setParent(this);
        search_->setParent(this);
        Parts::setHeightForWidth(this);
    }

    bool isOneRow() const { return fitsOneRow(width()); }
    // Example: with a title 180 wide and a search box 240 wide, one row needs 180 + 8 + 240 = 428.
    // A width of 428 fits one row; 427 stacks them.
    bool fitsOneRow(int width) const { return ideal(title_).width() + 8 + ideal(search_).width() <= width; }
    bool hasHeightForWidth() const override { return true; }
    // One row takes the taller of the two heights; stacked takes both heights plus the 8-point
    // gap. For heights 20 and 24 that gives 24 in a row and 52 stacked.
    int heightForWidth(int width) const override {
        const int title = ideal(title_).height(), search = ideal(search_).height();
        return fitsOneRow(width) ? std::max(title, search) : title + 8 + search;
    }
    QSize sizeHint() const override {
        // The preferred width is the one-row width, and its height is the one-row height, since
        // the maximum width always fits one row.
        return {ideal(title_).width() + 8 + ideal(search_).width(), heightForWidth(QWIDGETSIZE_MAX)};
    }
    // The width 0 never fits one row, so the minimum height is the stacked height. The minimum
    // width is only the search box's width.
    QSize minimumSizeHint() const override { return {ideal(search_).width(), heightForWidth(0)}; }
    /// Places the two again after the title's text changed.
    void relayout() {
        // updateGeometry makes the parent ask heightForWidth again for the new title width;
        // arrange runs directly because the width may not change, and then no resize event would
        // come.
        updateGeometry();
        arrange();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange();
    }

private:
    /// A widget's ideal size within its limits.
    static QSize ideal(const QWidget* widget) {
        return widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
    }

    // In one row the title gets everything left of the box minus the gap, and both are centred in
    // the taller height. When stacked, each is placed at the start and clipped to the width.
    // visualRect mirrors both rects for right-to-left layouts.
    void arrange() {
        const QSize title = ideal(title_), search = ideal(search_);
        const int w = width();
        QRect titleRect, searchRect;
        if (fitsOneRow(w)) {
            const int h = std::max(title.height(), search.height());
            // Example: width 500 and box width 240 give a title rect 252 wide, with the box
            // starting at x 260.
            titleRect = QRect(0, (h - title.height()) / 2, w - search.width() - 8, title.height());
            searchRect = QRect(w - search.width(), (h - search.height()) / 2, search.width(), search.height());
        } else {
            titleRect = QRect(0, 0, std::min(w, title.width()), title.height());
            searchRect = QRect(0, title.height() + 8, std::min(w, search.width()), search.height());
        }
        title_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), titleRect));
        search_->setGeometry(QStyle::visualRect(layoutDirection(), rect(), searchRect));
    }

    QWidget* title_;
    QWidget* search_;
};

SensorExplorerCardView::SensorExplorerCardView(KesraStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* content = new QWidget();
    auto* column = KesraStudioPageLayout::column(content, 12);

    title_ = new KesraSymbolLabel(QStringLiteral("sensor.tag.radiowaves.forward.fill"), {},
                                  KesraFontDescriptor::subheadline(QFont::Bold), VexoGlassTokens::textPrimary(), content);
    // The title is not truncated; when the row is too narrow, the Header stacks it above the box
    // instead.
    title_->setTruncates(false);
    auto* box = new KesraFilledPanel(VexoGlassTokens::surface2(), 7, content);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(9, 5, 9, 5);
    boxRow->setSpacing(6);
    auto* magnifier = new KesraSymbolLabel(QStringLiteral("magnifyingglass"), {}, KesraFontDescriptor::caption(),
                                           VexoGlassTokens::textMuted(), box);
    search_ = new QLineEdit(box);
    search_->setFrame(false);
    search_->setFont(KesraFontDescriptor::caption().font());
    search_->setStyleSheet(QString::fromLatin1(kSearchStyle));
    search_->setMinimumWidth(150);
    search_->setMaximumWidth(200);
    search_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QPalette palette = search_->palette();
    palette.setColor(QPalette::PlaceholderText, VexoGlassTokens::textMuted());
    search_->setPalette(palette);
    // textEdited fires only for user edits, not for setText, so refresh writing the query back
    // into the field does not call the view model again.
    QObject::connect(search_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { viewModel_.setSensorSearchQuery(text.toStdString()); });
    boxRow->addWidget(magnifier, 0, Qt::AlignVCenter);
    boxRow->addWidget(search_, 1, Qt::AlignVCenter);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The box width is margins 9 + 9, spacing 6, the magnifier and the field's 200 maximum, so the
    // field always gets its full width inside a box of fixed size.
    box->setFixedWidth(9 + magnifier->sizeHint().width() + 6 + 200 + 9);
    header_ = new Header(title_, box, content);
    column->addWidget(header_);

    // The pills: All, then one per category, in a strip that scrolls sideways.
    pillStrip_ = new QScrollArea(content);
    pillStrip_->setFrameShape(QFrame::NoFrame);
    pillStrip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pillStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pillStrip_->setWidgetResizable(true);
    pillStrip_->setAutoFillBackground(false);
    pillStrip_->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget();
    strip->setAutoFillBackground(false);
    auto* pillRow = new QHBoxLayout(strip);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(6);
    // nullopt first is the All pill, then each category in declaration order. Button i therefore
    // stands for category i − 1, which refresh relies on.
    std::vector<std::optional<ThermalSensorCategory>> categories{std::nullopt};
    for (const auto& c : EnumTraits<ThermalSensorCategory>::cases) categories.emplace_back(c.value);
    for (const auto& category : categories) {
        auto* pill = new HardwarePillButton(-1, 10, 5, strip);
        QObject::connect(pill, &QAbstractButton::clicked, this,
                         [this, category] { viewModel_.setSelectedSensorCategory(category); });
        pillRow->addWidget(pill, 0, Qt::AlignVCenter);
        pills_.push_back(pill);
    }
    pillRow->addStretch(1);
    pillStrip_->setWidget(strip);
    strip->setAutoFillBackground(false);
    // The strip's height is fixed to one pill's height. With both scroll bars off, it never grows
    // taller and no bar takes space.
    pillStrip_->setFixedHeight(pills_.front()->sizeHint().height());
    column->addWidget(pillStrip_);

    grid_ = new QWidget(content);
    // The layout is installed on grid_ through its parent argument; refresh later adds tiles to it
    // through grid_->layout().
    new KesraAdaptiveGridLayout(205, 8, 8, grid_);
    Parts::setHeightForWidth(grid_);
    column->addWidget(grid_);
    Parts::setHeightForWidth(content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Parts::card(16, content, this));
    Parts::setHeightForWidth(this);
    // Fills the card straight away, so it never shows empty pills or titles before the first
    // outside refresh.
    refresh();
}

bool SensorExplorerCardView::isHeaderInOneRow() const { return header_->isOneRow(); }

std::vector<SensorTileView*> SensorExplorerCardView::tiles() const {
    // Only the first shown_ tiles are in use; the rest are hidden spares kept for reuse.
    return {tiles_.begin(), tiles_.begin() + static_cast<std::ptrdiff_t>(shown_)};
}

void SensorExplorerCardView::refresh() {
    const KesraStudioViewModel& model = viewModel_;
    const auto pinned = model.pinnedSensorIDs();
    // The presenter is run on every call; comparing its result with the stored one decides whether
    // any widget needs to change.
    const auto next = SensorExplorerPresenter::present(
        {model.snapshot().thermal.sensors, model.selectedSensorCategory(), model.sensorSearchQuery(), pinned,
         model.sensorStats(), model.config().temperatureUnit, model.config().hud.palette, model.language()});
    // The field keeps what the user is typing; it follows the view model only when not in use.
    const QString query = QString::fromStdString(model.sensorSearchQuery());
    if (search_->text() != query && !search_->hasFocus()) search_->setText(query);
    // model_ starts empty, so the first call always fills everything. The search field sync above
    // runs even when the rest is skipped.
    if (model_ == next) return;

    title_->setText(Parts::qt(next.title));
    // The title's counts change its width, so the header has to measure and place the two widgets
    // again.
    header_->relayout();
    search_->setPlaceholderText(Parts::qt(next.placeholder));
    const HardwarePillButton::Look plain{VexoGlassTokens::surface2(), VexoGlassTokens::borderSubtle(), QFont::Medium};
    // The selected pill uses the palette accent at 28% opacity as its fill and the full accent as
    // its border.
    const HardwarePillButton::Look selected{withOpacity(next.accent, 0.28), next.accent, QFont::Bold};
    for (std::size_t i = 0; i < pills_.size(); ++i) {
        // Button 0 is the All pill, button i the category i − 1.
        const auto it =
            std::find_if(next.pills.begin(), next.pills.end(), [i](const SensorExplorerPresenter::Pill& pill) {
                if (i == 0) return !pill.category.has_value();
                return pill.category.has_value() &&
                       *pill.category == EnumTraits<ThermalSensorCategory>::cases[i - 1].value;
            });
        pills_[i]->setVisible(it != next.pills.end());
        if (it == next.pills.end()) continue;
        pills_[i]->setLooks(plain, selected);
        pills_[i]->setTitle(Parts::qt(it->title));
        pills_[i]->setSelected(it->isSelected);
    }

    // The tile pool only grows to fit the largest list seen so far; it never shrinks.
    while (tiles_.size() < next.tiles.size()) {
        auto* tile = new SensorTileView(grid_);
        // The tile passes its own current model's id, so a reused tile reports the sensor it shows
        // now.
        tile->onTogglePin = [this](const std::string& id) { viewModel_.togglePinSensor(id); };
        grid_->layout()->addWidget(tile);
        tiles_.push_back(tile);
    }
    // Tiles beyond the list are hidden. Visible tiles take the model at the same index, so the
    // on-screen order is the presenter's order.
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        const bool shown = i < next.tiles.size();
        tiles_[i]->setVisible(shown);
        if (shown) tiles_[i]->setModel(next.tiles[i]);
    }
    shown_ = next.tiles.size();
    // Stored so that the next refresh with an equal result does nothing.
    model_ = next;
}

}  // namespace vexo
