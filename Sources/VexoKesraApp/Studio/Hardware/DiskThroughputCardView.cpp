/*
 * Builds the disk throughput card's content once and rewrites it from each
 * StorageSidePresenter::Throughput. Unlike the cached card views, setModel() has no equality
 * check, so every call resets the title, the temperature, the four rate tiles and the chart.
 */
#include "VexoKesraApp/Studio/Hardware/DiskThroughputCardView.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "VexoKesraApp/Studio/Hardware/MemoryStorageTile.hpp"
#include "VexoKesraApp/Views/KesraAdaptiveGridLayout.hpp"
#include "VexoKesraApp/Views/KesraMultiSeriesChartView.hpp"
#include "VexoKesraApp/Views/KesraSymbolLabel.hpp"
#include "VexoKesraApp/Views/KesraTextLabel.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"

namespace vexo {

DiskThroughputCardView::DiskThroughputCardView(QWidget* parent)
    : QWidget(parent),
      title_(new KesraSymbolLabel(QStringLiteral("internaldrive"), {}, KesraFontDescriptor::subheadline(QFont::Bold),
                                  VexoGlassTokens::textPrimary(), this)),
      ssdTemperature_(new KesraTextLabel({}, KesraFontDescriptor::caption(QFont::Bold, KesraFontDescriptor::Design::monospacedDigits),
                                         VexoGlassTokens::textSecondary(), this)),
      chart_(new KesraMultiSeriesChartView({}, StorageSidePresenter::minimumChartScale, this)) {
    auto* stack = KesraStudioPageLayout::column(this, 10);

    auto* header = new QHBoxLayout();
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    // Truncation is off so the temperature text is never cut; the stretch before it takes up the
    // spare width instead.
    ssdTemperature_->setTruncates(false);
    header->addWidget(ssdTemperature_, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    auto* gridHost = new QWidget(this);
    auto* grid = new KesraAdaptiveGridLayout(155, 10, 10, gridHost);
    for (auto& tile : tiles_) {
        tile = new MemoryStorageTile(MemoryStorageTile::rateStyle(), gridHost);
        grid->addWidget(tile);
    }
    // The height-for-width policy lets the grid's height follow the number of rows it needs at the
    // current width.
    gridHost->setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
    stack->addWidget(gridHost);

    chart_->setFixedHeight(82);
    stack->addWidget(chart_);
    setSizePolicy(KesraStudioPageLayout::heightForWidthPolicy());
}

void DiskThroughputCardView::setModel(const StorageSidePresenter::Throughput& model) {
    title_->setText(QString::fromStdString(model.title));
    // With no temperature, the label is hidden but keeps its old text and colour, which are
    // replaced only when a value comes back.
    ssdTemperature_->setVisible(model.ssdTemperature.has_value());
    if (model.ssdTemperature) {
        ssdTemperature_->setText(QString::fromStdString(model.ssdTemperature->text));
        ssdTemperature_->setColor(model.ssdTemperature->color);
    }
    // Only as many tiles as both the array and the model hold are set; tiles beyond a shorter list
    // keep their last values.
    for (std::size_t i = 0; i < tiles_.size() && i < model.rateTiles.size(); ++i) {
        const auto& tile = model.rateTiles[i];
        tiles_[i]->set(tile.title, tile.value, tile.color, tile.caption);
    }
    // The chart is shown only while the model carries series, and it gets them together with the
    // model's scale.
    chart_->setVisible(model.chartSeries.has_value());
    if (model.chartSeries) chart_->setSeries(*model.chartSeries, model.chartScale);
}

}  // namespace vexo
