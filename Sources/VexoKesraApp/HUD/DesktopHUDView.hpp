#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include "VexoKesraApp/HUD/DesktopHUDInput.hpp"
#include "VexoKesraApp/HUD/HUDContextMenuPresenter.hpp"
#include "VexoKesraApp/HUD/HUDFramePresenter.hpp"
#include "VexoKesraApp/HUD/HUDLayoutContext.hpp"
#include "VexoKesraApp/HUD/HUDNode.hpp"
#include "VexoKesraCore/Models/TopProcessEntry.hpp"
#include "VexoKit/UI/VexoWindowDragArea.hpp"

class QMenu;

namespace vexo {

class KesraRefreshScheduler;
class KesraStudioViewModel;
class VexoSuiteCommandBus;

/// The root view of every HUD panel: the layout of `config.hud.layout` over the theme's backdrop,
/// clipped to the layout's rounded shape, with the gradient border and the shadow (red while the
/// alert glow is on), drawn at the HUD scale about the widget's centre. It keeps nothing of its
/// own but what it last laid out; a right click opens the HUD's context menu (or a process row's
/// menu), a double click opens the Studio, and a held drag on the background may move its
/// window. It refreshes once per turn of the event loop after the view model changed, and not
/// while hidden. It keeps its whole picture: a refresh draws it again only where the new layout
/// draws differently from the last one (nowhere when no figure shown changed), over the frame
/// (shadow, backdrop and, where no content reaches it, the border) drawn once for its size and
/// style, and the window copies what changed.
class DesktopHUDView : public QWidget {
    Q_OBJECT

public:
    explicit DesktopHUDView(KesraStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~DesktopHUDView() override;

    /// The layout's natural size in points before the scale, laid out from the view model now.
    QSizeF fittingSize();
    QSize sizeHint() const override;

    /// The icon of a process row (the shared process icon cache by default); an empty one draws
    /// the terminal symbol.
    void setProcessIconProvider(std::function<QPixmap(const TopProcessEntry&)> provider);
    /// Shows a process row's own menu at a global position (the process action menu by default);
    /// with an empty one, a right click on a row opens the HUD's menu.
    void setProcessMenuHandler(std::function<void(const TopProcessEntry&, const QPoint&)> handler);
    /// Where the VexoMemra commands go; the process-wide bus by default.
    void setSuiteCommandBus(VexoSuiteCommandBus* bus);
    /// Draws the shadow where the widget leaves room around the scaled frame.
    void setDrawsShadow(bool draws);

    /// Whether a press on the background (not on a control) held and dragged moves the window
    /// with the window manager; off unless set. A click leaves the window where it is.
    void setMovableByBackground(bool movable);
    /// Told when such a drag hands the move to the window manager, with whether it started.
    std::function<void(bool started)> onMoveStarted;

    /// Lays out and repaints now.
    void refreshNow();
    /// The HUD's rounded outline in widget coordinates, as drawn.
    QPainterPath outline() const;
    /// The control under a widget position, as a `HUDLayoutContext` tag.
    std::optional<int> tagAt(const QPointF& position) const;
    /// The process of a row of the pro layout, by row index.
    std::optional<TopProcessEntry> processAt(int row) const;
    /// The HUD's context menu as it would open now.
    QMenu* makeContextMenu(QWidget* parent);
    const HUDFramePresenter::Style& frameStyle() const { return style_; }
    const DesktopHUDInput& input() const { return input_; }

    /// Builds the layout of the input's `hud.layout`, with the frame's own stacking and padding.
    static HUDNode layoutNode(const DesktopHUDInput& input, const HUDLayoutContext& context,
                              std::vector<TopProcessEntry>* processRows = nullptr);
    /// Draws the frame around `paintContent` in `rect` (layout coordinates): shadow (when asked),
    /// backdrop, clip, content, border.
    static void paintFrame(QPainter& painter, const QRectF& rect, const HUDFramePresenter::Style& style,
                           VexoProductPalette palette, bool drawShadow, const std::function<void()>& paintContent);
    /// The device pixel ratio at which the kept picture is copied onto a painter of this device
    /// transform pixel for pixel: it scales both ways alike (by the ratio) and shifts by whole
    /// device pixels. None for one that rotates, shears or scales unevenly, or that puts the
    /// widget within a device pixel: that painter gets the HUD drawn directly.
    static std::optional<double> keptPictureRatio(const QTransform& deviceTransform);
    /// No piece reaches the border's ring (with a pixel to spare): content drawn after the border
    /// then gives the same picture as the border drawn over the content.
    static bool isClearOfBorder(const HUDNode::Placement& placement, QSizeF size, const HUDFramePresenter::Style& style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    /// What the frame layer and the picture were drawn for.
    struct FrameKey {
        QSize pixels;
        double ratio;
        /// The device's logical resolution, which the picture takes (fonts are resolved for it).
        QPoint dpi;
        QSizeF layoutSize;
        HUDFramePresenter::Style style;
        VexoProductPalette palette;
        bool drawsShadow;
        bool hasBorder;
        bool operator==(const FrameKey&) const = default;
    };

    /// Lays the view model out again and asks for a repaint of what changed.
    void rebuild();
    QTransform layoutTransform() const;
    /// The key of a picture at `ratio` device pixels per point, with the device's resolution.
    FrameKey frameKey(const QPaintDevice& device, double ratio) const;
    /// A clear image of the key's pixels that resolves fonts as its device does.
    static QImage deviceImage(const FrameKey& key);
    /// The frame layer for a device: shadow, backdrop and (while no content reaches it) the
    /// border, drawn again when anything it shows changed.
    const QImage& frameLayer(const FrameKey& key);
    /// The whole HUD for a device at `ratio`, brought up to date: drawn whole when the frame
    /// changed, else drawn again only where the layout changed since.
    const QImage& picture(const QPaintDevice& device, double ratio);
    void openStudio();

    KesraStudioViewModel& viewModel_;
    KesraRefreshScheduler* scheduler_;
    VexoSuiteCommandBus* bus_ = nullptr;
    HUDLayoutContext context_;
    std::function<void(const TopProcessEntry&, const QPoint&)> processMenuHandler_;
    bool drawsShadow_ = false;

    DesktopHUDInput input_;
    HUDFramePresenter::Style style_{};
    /// The layout last built, held where it is: the placement's pieces point into it.
    std::unique_ptr<HUDNode> node_;
    HUDNode::Placement placement_;
    QSizeF layoutSize_;
    bool isBorderClear_ = false;
    std::vector<TopProcessEntry> processRows_;
    QImage frameLayer_;
    std::optional<FrameKey> layerKey_;
    QImage picture_;
    std::optional<FrameKey> pictureKey_;
    /// Where the picture is out of date (its device pixels), unless all of it is.
    QRegion stalePictureArea_;
    bool isPictureStale_ = true;
    std::optional<int> pressedTag_;
    bool movableByBackground_ = false;
    VexoWindowDragArea::MoveGesture moveGesture_;
};

}  // namespace vexo
