/*
 * Hosts the Studio window's content and keeps it in step with the view model through a refresh
 * scheduler, which is fed by stateChanged and by every show. The widget tree is built lazily, on
 * the first refresh that finds the Studio window visible. Later refreshes hide or show it rather
 * than rebuilding. A visible refresh updates, in order, the ground palette and layout direction,
 * then the header, sidebar, suite strip and offload banner, the selected page, the toast and the
 * force-kill alert. Each step compares against cached values, so unchanged parts are left alone.
 */
#include "VexoKesraApp/Studio/MainKesraStudioView.hpp"

#include <cmath>

#include <QEasingCurve>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "VexoKesraApp/Studio/KesraForceKillAlert.hpp"
#include "VexoKesraApp/Studio/KesraStudioHeaderBar.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageFactory.hpp"
#include "VexoKesraApp/Studio/KesraStudioPageLayout.hpp"
#include "VexoKesraApp/Studio/KesraStudioSidebar.hpp"
#include "VexoKesraApp/Studio/KesraStudioSidebarPresenter.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Design/VexoToastBanner.hpp"
#include "VexoKit/UI/Panels/VexoOffloadProgressBanner.hpp"
#include "VexoKit/UI/Panels/VexoSuiteQuickActionsStrip.hpp"
#include "VexoKit/UI/VexoLanguageMenuModel.hpp"
#include "VexoKit/UI/VexoQtText.hpp"
#include "VexoKit/UI/VexoUnifiedHeaderBar.hpp"
#include "VexoKit/UI/VexoUnifiedTitlebar.hpp"

namespace vexo {

namespace {

// The toast rests 18 points above the bottom edge and slides in from below it over 200 ms.
constexpr int kToastBottomInset = 18;
constexpr int kToastAnimationMilliseconds = 200;

/// A 1-point `borderSubtle` line across (horizontal) or down (vertical) its place.
QFrame* dividerLine(Qt::Orientation orientation, QWidget* parent) {
    auto* line = new QFrame(parent);
    if (orientation == Qt::Horizontal) {
        line->setFixedHeight(1);
    } else {
        line->setFixedWidth(1);
    }
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, VexoGlassTokens::borderSubtle());
    line->setPalette(palette);
    return line;
}

}  // namespace

/// A frameless, transparent scroll area without scroll bars, for a column that keeps its height.
class MainKesraStudioView::SidebarScrollArea final : public QScrollArea {
public:
    explicit SidebarScrollArea(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A resizable widget makes the sidebar take the viewport's width, while its height stays
        // its own.
        setWidgetResizable(true);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        QPalette clear = palette();
        // Clearing both Window and Base lets the view's painted ground show through the scroll
        // area.
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        setPalette(clear);
        viewport()->setPalette(clear);
    }
};

// Delegates to the main constructor with default Options.
MainKesraStudioView::MainKesraStudioView(KesraStudioViewModel& viewModel, QWidget* parent)
    : MainKesraStudioView(viewModel, Options{}, parent) {}

MainKesraStudioView::MainKesraStudioView(KesraStudioViewModel& viewModel, Options options, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      options_(std::move(options)),
      titlebar_(new VexoUnifiedTitlebar(this, VexoUnifiedTitlebarMode::unifiedHeader,
                                        VexoUnifiedTitlebarMetrics::fullscreenLeadingMargin,
                                        VexoUnifiedTitlebarMetrics::trafficLightGap)),
      refresher_(this, [this] { refresh(); }) {
    setAutoFillBackground(false);
    // State changes only request a refresh; nothing is built until the first refresh that finds
    // the window visible.
    QObject::connect(&viewModel_, &KesraStudioViewModel::stateChanged, &refresher_, &KesraRefreshScheduler::request);
}

// The alert box is parented to window() rather than this view, so it is deleted here explicitly.
// It is disconnected first so none of its signals reach the view as it is destroyed.
MainKesraStudioView::~MainKesraStudioView() {
    if (QMessageBox* box = alert_.data()) {
        box->disconnect(this);
        delete box;
    }
}

// A refresh is requested before flushing, so the flush has one to run even when no state change is
// pending.
void MainKesraStudioView::flushRefresh() {
    refresher_.request();
    refresher_.flush();
}

QWidget* MainKesraStudioView::sidebarColumn() const { return sidebarArea_; }

bool MainKesraStudioView::isContentShown() const { return content_ && !content_->isHidden(); }

// Each show asks for a refresh, so content can be built or re-shown for a window that has just
// become visible.
void MainKesraStudioView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresher_.request();
}

// The early return keeps the tree single. content_ is not in a layout, so its geometry is set by
// hand here and in resizeEvent.
void MainKesraStudioView::build() {
    if (content_) return;
    content_ = new QWidget(this);
    content_->setGeometry(rect());
    auto* column = KesraStudioPageLayout::column(content_, 0);

    // The header is created without a parent and handed to the unified header bar as its content.
    header_ = new KesraStudioHeaderBar(viewModel_);
    headerRow_ = new VexoUnifiedHeaderBar(header_, VexoUnifiedTitlebarMetrics::standardHeight, 16, 8, Qt::transparent,
                                          content_);
    column->addWidget(headerRow_);
    column->addWidget(dividerLine(Qt::Horizontal, content_));

    stripSlot_ = new QWidget(content_);
    auto* strip = new QVBoxLayout(stripSlot_);
    strip->setContentsMargins(0, 0, 0, 0);
    // Strip feedback is shown as the view model's toast. Siblings come from the options when
    // given, otherwise from VexoSuiteSiblings::system().
    strip_ = new VexoSuiteQuickActionsStrip(
        VexoSuiteApp::vexoKesra, viewModel_.virtualMemorySummary(), viewModel_.suiteHaltStatus(), viewModel_.language(),
        false,
        [this](const VexoPanelFeedback& feedback) { viewModel_.showToast(feedback.text, feedback.isError); },
        options_.siblings.value_or(VexoSuiteSiblings::system()), stripSlot_);
    strip->addWidget(strip_);
    column->addWidget(stripSlot_);
    // The strip and its divider are always there; without a sibling the strip is empty and
    // takes no room, so the two dividers meet.
    column->addWidget(dividerLine(Qt::Horizontal, content_));

    bannerGroup_ = new QWidget(content_);
    auto* group = KesraStudioPageLayout::column(bannerGroup_, 0);
    bannerSlot_ = new QWidget(bannerGroup_);
    auto* banner = new QVBoxLayout(bannerSlot_);
    banner->setContentsMargins(14, 8, 14, 8);
    group->addWidget(bannerSlot_);
    group->addWidget(dividerLine(Qt::Horizontal, bannerGroup_));
    column->addWidget(bannerGroup_);

    auto* body = new QWidget(content_);
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The sidebar keeps its own height: when the window is too low for it (the menu bar takes a
    // line of the window here), its bottom is cut off and the wheel scrolls it, rather than its
    // cards being squeezed.
    sidebarArea_ = new SidebarScrollArea(body);
    // The sidebar is created without a parent, then placed into the scroll area by setWidget.
    sidebar_ = new KesraStudioSidebar(viewModel_, options_.isSiblingInstalled);
    sidebarArea_->setWidget(sidebar_);
    // This must come after setWidget, which turns the widget's background filling on.
    sidebar_->setAutoFillBackground(false);
    row->addWidget(sidebarArea_);
    row->addWidget(dividerLine(Qt::Vertical, body));
    pageArea_ = new QWidget(body);
    auto* pages = new QVBoxLayout(pageArea_);
    pages->setContentsMargins(0, 0, 0, 0);
    // The page area takes all the width left over after the fixed sidebar and the divider.
    row->addWidget(pageArea_, 1);
    column->addWidget(body, 1);
    // The width is applied now because a resize may have happened before the tree existed.
    layoutSidebarWidth();
    content_->show();
}

void MainKesraStudioView::layoutSidebarWidth() {
    if (!sidebarArea_) return;
    // The width comes from the whole view's width: 1200 gives a 236-point sidebar, and 1000 gives
    // 196.
    sidebarArea_->setFixedWidth(static_cast<int>(KesraStudioSidebarPresenter::width(width())));
}

void MainKesraStudioView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
    layoutSidebarWidth();
    // Keeps the toast centred and at the same slide progress after a resize.
    placeToast(toastProgress_);
}

void MainKesraStudioView::paintEvent(QPaintEvent*) {
    // Nothing is painted while the content is hidden or not yet built, so the ground disappears
    // with the content.
    if (!isContentShown()) return;
    QPainter painter(this);
    ground_.paint(painter, size(), viewModel_.config().hud.palette, layoutDirection(), devicePixelRatioF());
}

void MainKesraStudioView::refresh() {
    const bool visible = viewModel_.isStudioWindowVisible();
    // With the window hidden, only the content and the toast are hidden; the built widgets stay
    // for the next show, and refreshToast shows the toast again then.
    if (!visible) {
        if (content_ && !content_->isHidden()) {
            content_->hide();
            update();
        }
        if (toast_) toast_->hide();
        return;
    }
    build();
    if (content_->isHidden()) {
        content_->show();
        update();
    }
    // The ground is repainted only when its palette changes; children repaint what they change.
    if (palette_ != viewModel_.config().hud.palette) {
        palette_ = viewModel_.config().hud.palette;
        update();
    }
    // language_ starts empty, so the first visible refresh always sets the layout direction.
    if (language_ != viewModel_.language()) {
        language_ = viewModel_.language();
        setLayoutDirection(vexoLayoutDirection(*language_));
    }
    header_->refresh();
    sidebar_->refresh();
    refreshSuitePanels();
    refreshPage();
    refreshToast();
    refreshAlert();
}

void MainKesraStudioView::refreshSuitePanels() {
    // Every change the strip is handed makes it look for the siblings' tools and bundles again,
    // so a sibling installed while the window is open shows its chips at the next summary.
    const bool languageChanged = panelLanguage_ != viewModel_.language();
    // This cache is kept apart from language_ because refresh has already updated language_ before
    // it calls this method.
    panelLanguage_ = viewModel_.language();
    if (languageChanged) strip_->setLanguage(viewModel_.language());
    if (stripSummary_ != viewModel_.virtualMemorySummary()) {
        stripSummary_ = viewModel_.virtualMemorySummary();
        strip_->setVirtualMemorySummary(stripSummary_);
    }
    // The status is handed to the strip only when it differs from what the strip last received.
    if (stripHaltStatus_ != viewModel_.suiteHaltStatus()) {
        stripHaltStatus_ = viewModel_.suiteHaltStatus();
        strip_->setHaltStatus(*stripHaltStatus_);
    }

    const auto& memra = viewModel_.suiteMemraStatus();
    // Offloading means a Memra status is present and carries offload progress.
    const bool offloading = memra && memra->offloadProgress;
    if (offloading) {
        // The banner is created on the first offload and added to the slot; after that, only its
        // progress and language are updated when they change.
        if (!banner_) {
            banner_ = new VexoOffloadProgressBanner(*memra->offloadProgress, viewModel_.language(), false);
            bannerSlot_->layout()->addWidget(banner_);
        } else {
            if (!(banner_->progress() == *memra->offloadProgress)) banner_->setProgress(*memra->offloadProgress);
            if (languageChanged) banner_->setLanguage(viewModel_.language());
        }
    } else if (banner_) {
        // When offloading ends, the banner is deleted later and its pointer cleared, so the next
        // offload builds a fresh one.
        banner_->deleteLater();
        banner_ = nullptr;
    }
    bannerGroup_->setVisible(offloading);
}

void MainKesraStudioView::refreshPage() {
    const KesraStudioTab tab = viewModel_.selectedTab();
    // A page is built only when the tab changes or when there is none yet.
    if (pageTab_ == tab && page_) return;
    if (page_) {
        // Hiding the old page first takes it off screen at once, before its deferred deletion.
        page_->hide();
        page_->deleteLater();
        page_ = nullptr;
    }
    page_ = KesraStudioPageFactory::make(tab, viewModel_, pageArea_);
    pageArea_->layout()->addWidget(page_);
    page_->show();
    pageTab_ = tab;
}

void MainKesraStudioView::refreshToast() {
    const auto& message = viewModel_.toastMessage();
    const bool isError = viewModel_.toastIsError();
    // With nothing changed, a toast that an invisible refresh hid is shown again and raised above
    // any page added since.
    if (message == toastMessage_ && isError == toastIsError_ && (toast_ != nullptr) == message.has_value()) {
        if (toast_) {
            if (toast_->isHidden()) toast_->show();
            toast_->raise();
        }
        return;
    }
    // Appearing is true only when no toast exists; replacing a visible toast does not replay the
    // slide.
    const bool appearing = !toast_ && message;
    toastMessage_ = message;
    toastIsError_ = isError;
    // The animation is created once. Its value places the toast, and when it finishes it either
    // deletes the toast after a fade-out (no message left) or settles at the end value.
    if (!toastAnimation_) {
        toastAnimation_ = new QVariantAnimation(this);
        toastAnimation_->setDuration(kToastAnimationMilliseconds);
        toastAnimation_->setEasingCurve(QEasingCurve::OutCubic);
        connect(toastAnimation_, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { placeToast(value.toDouble()); });
        connect(toastAnimation_, &QVariantAnimation::finished, this, [this] {
            if (!toastMessage_ && toast_) {
                toast_->deleteLater();
                toast_ = nullptr;
                toastProgress_ = 0;
            } else {
                placeToast(toastAnimation_->endValue().toDouble());
            }
        });
    }
    if (message) {
        // A new toast replaces the shown one in place.
        if (toast_) {
            toast_->deleteLater();
            toast_ = nullptr;
        }
        toast_ = new VexoToastBanner(qt(*message), isError, this);
        // placeToast drives this opacity effect together with the slide.
        toast_->setGraphicsEffect(new QGraphicsOpacityEffect(toast_));
        toast_->show();
        toast_->raise();
        if (appearing) {
            toastAnimation_->stop();
            toastAnimation_->setStartValue(0.0);
            toastAnimation_->setEndValue(1.0);
            toastAnimation_->start();
            placeToast(0);
        } else {
            // A replacement keeps the running animation's progress, or sits fully in place when no
            // animation is running.
            placeToast(toastAnimation_->state() == QAbstractAnimation::Running ? toastProgress_ : 1.0);
        }
    } else if (toast_) {
        // Dismissal animates from the current progress down to 0; the finished handler then
        // deletes the toast.
        toastAnimation_->stop();
        toastAnimation_->setStartValue(toastProgress_);
        toastAnimation_->setEndValue(0.0);
        toastAnimation_->start();
    }
}

// The width is capped at the view's width minus 32, but never below 1. The offset is (1 −
// progress) × (height + 18). For a 40-point toast at progress 0, the offset is 58, which puts its
// top exactly at the bottom edge; at 0.5 the offset is 29.
void MainKesraStudioView::placeToast(double progress) {
    // The progress is stored even with no toast, so the next resize uses it.
    toastProgress_ = progress;
    if (!toast_) return;
    const QSize size = toast_->sizeHint().boundedTo(QSize(std::max(1, width() - 32), toast_->sizeHint().height()));
    const int finalY = height() - kToastBottomInset - size.height();
    const int offset = static_cast<int>(std::lround((1.0 - progress) * (size.height() + kToastBottomInset)));
    toast_->setGeometry((width() - size.width()) / 2, finalY + offset, size.width(), size.height());
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(toast_->graphicsEffect())) effect->setOpacity(progress);
}

void MainKesraStudioView::refreshAlert() {
    const auto& pending = viewModel_.pendingForceKillProcess();
    // With nothing pending, the box is disconnected before closing, so its finished handler does
    // not run and clear the pending process a second time.
    if (!pending) {
        if (QMessageBox* box = alert_.data()) {
            box->disconnect(this);
            box->close();
            box->deleteLater();
            alert_ = nullptr;
        }
        alertProcess_.reset();
        return;
    }
    // The same process already on screen needs no update.
    if (alert_ && alertProcess_ == pending) return;
    const KesraForceKillAlert texts = KesraForceKillAlert::make(*pending, viewModel_.language());
    if (!alert_) {
        // The box belongs to the window and is window-modal; Cancel is both the default and the
        // escape button.
        auto* box = new QMessageBox(window());
        box->setWindowModality(Qt::WindowModal);
        box->setIconPixmap(QPixmap::fromImage(VexoEmblemRenderer::bitmap(VexoAppIdentity::vexoKesra, 64)));
        QPushButton* cancel = box->addButton(qt(texts.cancelTitle), QMessageBox::RejectRole);
        QPushButton* confirm = box->addButton(qt(texts.confirmTitle), QMessageBox::DestructiveRole);
        box->setDefaultButton(cancel);
        box->setEscapeButton(cancel);
        // The object names let later updates find these buttons again to retitle them.
        cancel->setObjectName(QStringLiteral("cancel"));
        confirm->setObjectName(QStringLiteral("forceKill"));
        connect(box, &QMessageBox::finished, this, [this, box, confirm] {
            const bool confirmed = box->clickedButton() == confirm;
            // alert_ and alertProcess_ are cleared first, so a later refreshAlert does not reuse
            // the box that is finishing.
            alert_ = nullptr;
            alertProcess_.reset();
            box->deleteLater();
            // The destructive action still sees the pending process; every other way out clears it.
            if (confirmed) {
                viewModel_.confirmForceKill();
            } else {
                viewModel_.setPendingForceKillProcess(std::nullopt);
            }
        });
        alert_ = box;
    }
    QMessageBox* box = alert_.data();
    if (box == nullptr) return;
    box->setWindowTitle(qt(texts.title));
    box->setText(qt(texts.title));
    box->setInformativeText(qt(texts.message));
    // The texts are applied whenever the pending process differs from the one last shown.
    if (auto* cancel = box->findChild<QPushButton*>(QStringLiteral("cancel"))) cancel->setText(qt(texts.cancelTitle));
    if (auto* confirm = box->findChild<QPushButton*>(QStringLiteral("forceKill"))) confirm->setText(qt(texts.confirmTitle));
    alertProcess_ = pending;
    // open shows the window-modal box without blocking, and is called only while the box is not
    // yet visible.
    if (!box->isVisible()) box->open();
}

}  // namespace vexo
