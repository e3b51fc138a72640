/*
 * Hosts the presenter's model as one horizontally scrolling row of chip buttons. The constructor
 * and each setter store their input and call `refresh`, which re-presents the model against the
 * siblings' availability and calls `rebuild` only when the model changed or nothing is built yet.
 * `rebuild` replaces the scroll area's content with an optional title, one chip button per model
 * entry wired to `trigger`, and a trailing stretch, then fixes the strip's height to that content.
 * `trigger` sends a chip's command down its road and hands the presenter's outcome to
 * `onFeedback_`, and a viewport event filter turns any wheel motion into sideways scrolling.
 */
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsStrip.hpp"

#include <algorithm>
#include <cmath>

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/Panels/VexoSuiteActionChip.hpp"
#include "VexoKit/UI/VexoFonts.hpp"
#include "VexoKit/UI/ViewLength.hpp"

namespace vexo {

namespace {

using QuickActionsPresenter = VexoSuiteQuickActionsPresenter;

/// The full bar's title: the grid symbol and "Suite Actions", muted, with a little room after.
class StripTitle : public QWidget {
public:
    StripTitle(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
        // A fixed policy keeps the title at its sizeHint, so spare width goes to the row's stretch
        // and not to the title.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Width adds the symbol, the gap, the bold text and the trailing room, rounded up; height is
    // the taller of the symbol and one text line.
    QSize sizeHint() const override {
        const int symbol = VexoPanelDrawing::symbolSide(QuickActionsPresenter::titleSymbolPoints);
        const qreal width = symbol + QuickActionsPresenter::titleSpacing + VexoPanelDrawing::textWidth(text_, font()) +
                            QuickActionsPresenter::titleTrailingPadding;
        return {static_cast<int>(std::ceil(width)),
                static_cast<int>(std::ceil(std::max<qreal>(symbol, VexoPanelDrawing::lineHeight(font()))))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Both rects are laid out left to right and then mirrored across the widget width for
        // right-to-left languages, which puts the symbol on the right and the text right-aligned.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const qreal width = rect().width();
        const int symbol = VexoPanelDrawing::symbolSide(QuickActionsPresenter::titleSymbolPoints);
        const QRectF symbolRect(0, (height() - symbol) / 2.0, symbol, symbol);
        VexoPanelDrawing::drawSymbol(painter, QStringLiteral("square.grid.2x2.fill"),
                                     VexoPanelDrawing::mirrored(symbolRect, width, rtl), VexoGlassTokens::textMuted());
        const qreal x = symbol + QuickActionsPresenter::titleSpacing;
        // The text width is clamped at zero, so a too-narrow widget gets an empty rect rather than
        // a negative one.
        const QRectF textRect(x, 0, std::max<qreal>(0, width - x - QuickActionsPresenter::titleTrailingPadding),
                              height());
        VexoPanelDrawing::drawLine(painter, text_, font(), VexoGlassTokens::textMuted(),
                                   VexoPanelDrawing::mirrored(textRect, width, rtl), rtl ? Qt::AlignRight : Qt::AlignLeft);
    }

private:
    // `sizeHint` and `paintEvent` both call this, so measuring and drawing use the same bold font.
    static QFont font() { return VexoFonts::system(QuickActionsPresenter::titlePoints, QFont::Bold); }
    QString text_;
};

}  // namespace

VexoSuiteQuickActionsStrip::VexoSuiteQuickActionsStrip(VexoSuiteApp currentApp,
                                                       std::optional<VexoVirtualMemorySummary> vmSummary,
                                                       std::optional<VexoHaltLiveStatus> haltStatus,
                                                       VexoLanguage language, bool compact,
                                                       VexoPanelFeedbackHandler onFeedback, VexoSuiteSiblings siblings,
                                                       QWidget* parent)
    : QWidget(parent),
      currentApp_(currentApp),
      vmSummary_(std::move(vmSummary)),
      haltStatus_(std::move(haltStatus)),
      language_(language),
      compact_(compact),
      onFeedback_(std::move(onFeedback)),
      siblings_(std::move(siblings)) {
    // Height is fixed by `rebuild` through setFixedHeight, while width follows the parent's
    // layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    // Both scroll bars stay hidden; sideways scrolling comes only from `eventFilter`.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A resizable widget lets the content fill the viewport's width, so the row's stretch packs
    // the chips to the leading side when they fit.
    scroll_->setWidgetResizable(true);
    scroll_->setAutoFillBackground(false);
    scroll_->viewport()->setAutoFillBackground(false);
    // Wheel events reach the viewport rather than the strip, so the filter goes on the viewport.
    scroll_->viewport()->installEventFilter(this);
    layout->addWidget(scroll_);
    // The first refresh always builds, because built_ starts false.
    refresh();
}

void VexoSuiteQuickActionsStrip::setVirtualMemorySummary(std::optional<VexoVirtualMemorySummary> vmSummary) {
    vmSummary_ = std::move(vmSummary);
    refresh();
}

void VexoSuiteQuickActionsStrip::setHaltStatus(std::optional<VexoHaltLiveStatus> haltStatus) {
    haltStatus_ = std::move(haltStatus);
    refresh();
}

void VexoSuiteQuickActionsStrip::setLanguage(VexoLanguage language) {
    language_ = language;
    refresh();
}

void VexoSuiteQuickActionsStrip::refresh() {
    // Direction is set before the equality check, so it is updated on every refresh even when
    // nothing is rebuilt.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    // The lambda captures this local copy by reference, and `present` calls it only during this
    // call while the copy lives.
    const auto siblings = siblings_;
    auto model = QuickActionsPresenter::present(currentApp_, vmSummary_, haltStatus_, language_, compact_,
                                                [&siblings](VexoSuiteApp app) { return siblings.isAvailable(app); });
    // An equal model keeps the existing buttons and their state instead of replacing the widgets
    // under the pointer.
    if (built_ && model == model_) return;
    model_ = std::move(model);
    built_ = true;
    rebuild();
}

void VexoSuiteQuickActionsStrip::rebuild() {
    // chips_ is cleared first, so it never holds pointers into the row that is about to be
    // deleted.
    chips_.clear();
    // The old row goes with its widget; a chip being pressed is only deleted once its click is over.
    if (QWidget* old = scroll_->takeWidget()) old->deleteLater();
    content_ = nullptr;
    row_ = nullptr;

    // An empty model hides the scroll area and fixes the height to 0; content_ is then null, so
    // both size hints report zero.
    if (model_.isEmpty) {
        scroll_->hide();
        setFixedHeight(0);
        updateGeometry();
        update();
        return;
    }

    const auto& metrics = model_.metrics;
    content_ = new QWidget;
    row_ = new QHBoxLayout(content_);
    // The point metrics become whole pixels for the layout's integer margins, with paddings of 14
    // and 7 in the full bar and 2 and 0 in the compact row.
    const int horizontal = ViewLength::wholePixels(metrics.horizontalPadding);
    const int vertical = ViewLength::wholePixels(metrics.verticalPadding);
    row_->setContentsMargins(horizontal, vertical, horizontal, vertical);
    row_->setSpacing(ViewLength::wholePixels(metrics.spacing));
    if (!model_.title.isEmpty()) row_->addWidget(new StripTitle(model_.title, content_));
    for (const auto& chip : model_.chips) {
        auto* button = new VexoSuiteActionChip(chip, metrics, content_);
        // The chip is captured by value, so the click sends the chip as it was built, whatever
        // later happens to model_.
        connect(button, &QAbstractButton::clicked, this, [this, chip] { trigger(chip); });
        row_->addWidget(button);
        chips_.push_back(button);
    }
    // The stretch after the last chip keeps the chips together at their natural widths.
    row_->addStretch(1);
    scroll_->setWidget(content_);
    content_->setAutoFillBackground(false);
    scroll_->show();
    // The height is read after every widget has been added, so it covers the title and the tallest
    // chip.
    setFixedHeight(content_->sizeHint().height());
    updateGeometry();
    update();
}

void VexoSuiteQuickActionsStrip::trigger(const QuickActionsPresenter::Chip& chip) {
    // The language is taken at click time, so the reply to a slow command uses the wording chosen
    // when the chip was pressed.
    const VexoLanguage language = language_;
    if (chip.road == QuickActionsPresenter::Road::execute) {
        VexoSuiteCommandRoads::execute(
            siblings_, chip.kind, currentApp_, chip.target,
            [chip, language, onFeedback = onFeedback_](const VexoSuiteCommandResult& result) {
                if (onFeedback) onFeedback(QuickActionsPresenter::executeOutcome(result, chip, language));
            });
        return;
    }
    // The file road finishes synchronously, so its outcome is reported right away.
    const auto outcome =
        VexoSuiteCommandRoads::sendFile(siblings_, chip.kind, currentApp_, chip.target, chip.activatesTarget);
    // Without a bus the folder stays empty for the failure text.
    const std::string folder = siblings_.commandBus ? siblings_.commandBus->commandsDirectory().string() : std::string();
    if (onFeedback_) onFeedback_(QuickActionsPresenter::fileOutcome(outcome, chip, folder, language));
}

QSize VexoSuiteQuickActionsStrip::sizeHint() const {
    // A zero size while empty or before content exists lets the strip collapse in any layout.
    if (model_.isEmpty || !content_) return {0, 0};
    return content_->sizeHint();
}

QSize VexoSuiteQuickActionsStrip::minimumSizeHint() const {
    // A minimum width of 0 lets the strip grow narrower than its chips; the hidden-bar scroll area
    // then scrolls them.
    return {0, model_.isEmpty || !content_ ? 0 : content_->sizeHint().height()};
}

void VexoSuiteQuickActionsStrip::paintEvent(QPaintEvent*) {
    // The compact row and an empty strip draw no background; only the full bar fills with
    // surface1.
    if (model_.isEmpty || model_.compact) return;
    QPainter painter(this);
    painter.fillRect(rect(), VexoGlassTokens::surface1());
}

bool VexoSuiteQuickActionsStrip::eventFilter(QObject* watched, QEvent* event) {
    // The row only scrolls sideways: an up-and-down wheel moves it too.
    if (watched == scroll_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint pixels = wheel->pixelDelta();
        const QPoint angle = wheel->angleDelta();
        int delta = 0;
        // Trackpads report pixel deltas, used on their dominant axis as is; pixelDelta (3, -10)
        // gives -10.
        if (!pixels.isNull()) {
            delta = std::abs(pixels.x()) > std::abs(pixels.y()) ? pixels.x() : pixels.y();
        } else {
            // Wheels report angle deltas in eighths of a degree, 120 per usual notch, and halving
            // them moves a notch 60 pixels.
            delta = (std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y()) / 2;
        }
        QScrollBar* bar = scroll_->horizontalScrollBar();
        // Subtracting means a positive delta, from a wheel turned away from the user, scrolls
        // toward the start.
        bar->setValue(bar->value() - delta);
        // The event is consumed, so the scroll area does not also handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vexo
