#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"

namespace vexo::shots {

/// The Studio's page width in its default window (1240 × 790).
inline constexpr int kPageWidth = 1003;

/// The Studio's page area in its default window (1240 × 790) and in its smallest (880 × 620).
inline const QSize kWidePageArea(kPageWidth, 662);
inline const QSize kNarrowPageArea(683, 492);

/// A Studio page (or card) over the window's ground in the settings' palette, as the Studio
/// shows it: a page fills the host; a card, given a margin, keeps its own height at the top.
template <typename Page>
class OnGround : public QWidget {
public:
    explicit OnGround(KesraStudioViewModel& viewModel, int margin = 0)
        : viewModel_(viewModel), page_(new Page(viewModel, this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin, margin, margin, margin);
        layout->addWidget(page_);
        if (margin > 0) layout->addStretch(1);
    }
    Page& page() { return *page_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        VexoGroundBackground::paint(painter, rect(), viewModel_.config().hud.palette);
    }

private:
    KesraStudioViewModel& viewModel_;
    Page* page_;
};

/// Shows the host at `width` and grabs its page whole, as tall as the page's scrolling column.
template <typename Host>
QImage grabWholePage(Host& host, int width) {
    host.resize(width, 600);
    host.show();
    host.page().refresher().flush();
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    const int height = host.page().scrollArea()->widget()->layout()->totalHeightForWidth(width);
    return grabWidget(host, QSize(width, height > 0 ? height : 2000));
}

}  // namespace vexo::shots
