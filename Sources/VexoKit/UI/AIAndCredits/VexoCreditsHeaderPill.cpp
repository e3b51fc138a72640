/*
 * Drives the credits pill and its wallet popup. Store changes and language changes both call
 * refresh, which builds a presenter Input from the store and turns it into a Model; sizeHint and
 * paintEvent read only that Model and the presenter's constants. A click goes to togglePopover,
 * which opens or closes a top-level popup according to uiState_.isPopoverPresented. The popup
 * deletes itself on close, and its destructor clears the pill's popover state. Showing the pill
 * starts a store refresh, and hiding it cancels that refresh.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsHeaderPill.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsWalletPopover.hpp"
#include "VexoKit/UI/Panels/VexoPanelDrawing.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

using CreditsPillPresenter = VexoCreditsHeaderPillPresenter;

QFont labelFont() {
    return VexoFonts::monospacedDigit(CreditsPillPresenter::labelPoints, QFont::DemiBold);
}

/// The popup window that holds the wallet: it tells its owner when it closes.
class WalletPopup : public QWidget {
public:
    WalletPopup(QWidget* content, std::function<void()> onClose)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), onClose_(std::move(onClose)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        // A click on the pill closes the popover and must not open it again.
        setAttribute(Qt::WA_NoMouseReplay);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(content);
    }
    // Runs however the popup ends: a click outside, closePopover, or deletion by the pill's
    // destructor.
    ~WalletPopup() override {
        if (onClose_) onClose_();
    }

private:
    std::function<void()> onClose_;
};

}  // namespace

VexoCreditsHeaderPill::VexoCreditsHeaderPill(VexoCreditsAccountStore& store, const QColor& accentColor,
                                             std::optional<VexoLanguage> language,
                                             std::shared_ptr<VexoClipboard> clipboard, VexoURLOpener::Open openURL,
                                             QWidget* parent)
    : QAbstractButton(parent),
      store_(store),
      accentColor_(accentColor),
      languageOverride_(language),
      clipboard_(std::move(clipboard)),
      openURL_(std::move(openURL)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { togglePopover(); });
    connect(&uiState_, &VexoLanguageAwareUIState::languageRevisionChanged, this, [this] { refresh(); });
    observer_ = store_.addObserver([this](VexoCreditsAccountStore::Property) { refresh(); });
    refresh();
}

// The popup is a top-level window rather than a child, so it is deleted here explicitly. Its
// callback still runs, because alive_ is released only after this body. The popover, a child of
// the popup through its layout, goes with it.
VexoCreditsHeaderPill::~VexoCreditsHeaderPill() {
    store_.removeObserver(observer_);
    store_.cancelRefresh(appearanceRefresh_);
    if (popup_) {
        popover_ = nullptr;
        delete popup_.data();
    }
}

VexoLanguage VexoCreditsHeaderPill::resolvedLanguage() const { return uiState_.resolvedLanguage(languageOverride_); }

void VexoCreditsHeaderPill::refresh() {
    const VexoLanguage language = resolvedLanguage();
    // Applied before the early return below, so the direction follows the language even when the
    // Model comes out unchanged.
    setLayoutDirection(language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    CreditsPillPresenter::Input input;
    input.isSignedIn = store_.isSignedIn();
    input.profile = store_.profile();
    input.health = store_.healthStatus();
    input.warnings = store_.budgetWarnings();
    input.language = language;
    auto model = CreditsPillPresenter::present(input);
    if (model == model_) return;
    // Only the label and the warning sign feed sizeHint, so only they need a new layout pass;
    // colour changes just repaint.
    const bool resized = model.label != model_.label || model.showWarningSign != model_.showWarningSign;
    model_ = std::move(model);
    setToolTip(model_.tooltip);
    setAccessibleName(model_.label);
    if (resized) updateGeometry();
    update();
}

void VexoCreditsHeaderPill::showEvent(QShowEvent* event) {
    QAbstractButton::showEvent(event);
    // The returned id is kept so that hideEvent and the destructor can cancel this refresh.
    appearanceRefresh_ = store_.refreshIfStale(300);
}

void VexoCreditsHeaderPill::hideEvent(QHideEvent* event) {
    QAbstractButton::hideEvent(event);
    // Zeroes the stored id while passing on the old one, so the destructor does not cancel an id
    // that was already cancelled.
    store_.cancelRefresh(std::exchange(appearanceRefresh_, 0));
}

void VexoCreditsHeaderPill::togglePopover() {
    if (uiState_.isPopoverPresented) {
        closePopover();
    } else {
        openPopover();
    }
}

void VexoCreditsHeaderPill::openPopover() {
    // The popover always gets the pill's resolved language, never none.
    popover_ = new VexoCreditsWalletPopover(store_, accentColor_, resolvedLanguage(), clipboard_, openURL_);
    // The callback holds only a weak copy of alive_, so once the pill's alive_ is destroyed the
    // callback returns without touching the pill.
    const std::weak_ptr<int> alive = alive_;
    auto* popup = new WalletPopup(popover_, [this, alive] {
        if (alive.expired()) return;
        popover_ = nullptr;
        uiState_.isPopoverPresented = false;
    });
    popup_ = popup;
    uiState_.isPopoverPresented = true;
    // The popup's layout has a fixed-size constraint, so adjustSize yields its final size before
    // it is placed.
    popup->adjustSize();

    // Below the pill, centred on it, kept on the pill's screen.
    const QPoint anchor = mapToGlobal(QPoint(width() / 2, height()));
    QRect frame(QPoint(anchor.x() - popup->width() / 2, anchor.y() + 6), popup->size());
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The max keeps the clamp range valid when the popup is wider than the area, which pins it
        // to the left edge. For example, with an area from 0 to 1919, a popup 300 wide and an
        // anchor at x 1850, the left edge starts at 1700 and is clamped to 1620.
        frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
    }
    popup->move(frame.topLeft());
    popup->show();
}

void VexoCreditsHeaderPill::closePopover() {
    // With WA_DeleteOnClose the popup is deleted later, so its callback comes afterwards. The
    // fields are cleared here too, so a toggle straight after sees the popover as closed.
    if (popup_) popup_->close();
    popover_ = nullptr;
    uiState_.isPopoverPresented = false;
}

QSize VexoCreditsHeaderPill::sizeHint() const {
    const QFont font = labelFont();
    // The width is padding, dot, gap, label and padding: a label 40.3 wide gives 9 + 7 + 5 + 40.3
    // + 9 = 70.3, rounded up to 71.
    qreal width = CreditsPillPresenter::horizontalPadding + CreditsPillPresenter::dotDiameter +
                  CreditsPillPresenter::spacing + VexoPanelDrawing::textWidth(model_.label, font) +
                  CreditsPillPresenter::horizontalPadding;
    const int sign = VexoPanelDrawing::symbolSide(CreditsPillPresenter::warningPoints);
    if (model_.showWarningSign) width += CreditsPillPresenter::spacing + sign;
    // The height is the tallest of the text line, the sign and the dot, plus 4.5 above and below.
    const qreal content =
        std::max({VexoPanelDrawing::lineHeight(font), qreal(sign), CreditsPillPresenter::dotDiameter});
    return {static_cast<int>(std::ceil(width)),
            static_cast<int>(std::ceil(content + 2 * CreditsPillPresenter::verticalPadding))};
}

void VexoCreditsHeaderPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const qreal radius = VexoGlassShape::capsuleRadius(bounds);
    VexoGlassShape::fill(painter, bounds, radius, VexoGlassTokens::surface2());
    VexoGlassShape::strokeInside(painter, bounds, radius, model_.border);

    // Positions are worked out left to right and then mirrored across the width, so in a
    // right-to-left language the dot sits at the right edge.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal width = bounds.width();
    const qreal middle = bounds.height() / 2;
    qreal x = CreditsPillPresenter::horizontalPadding;
    const QRectF dot(x, middle - CreditsPillPresenter::dotDiameter / 2, CreditsPillPresenter::dotDiameter,
                     CreditsPillPresenter::dotDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(model_.dot);
    painter.drawEllipse(VexoPanelDrawing::mirrored(dot, width, rtl));
    x += CreditsPillPresenter::dotDiameter + CreditsPillPresenter::spacing;

    const QFont font = labelFont();
    const qreal textWidth = VexoPanelDrawing::textWidth(model_.label, font);
    const QRectF label(x, 0, textWidth + 1, bounds.height());
    VexoPanelDrawing::drawLine(painter, model_.label, font, VexoGlassTokens::textPrimary(),
                               VexoPanelDrawing::mirrored(label, width, rtl), rtl ? Qt::AlignRight : Qt::AlignLeft);
    x += textWidth + CreditsPillPresenter::spacing;

    if (model_.showWarningSign) {
        const int sign = VexoPanelDrawing::symbolSide(CreditsPillPresenter::warningPoints);
        VexoPanelDrawing::drawSymbol(painter, "exclamationmark.triangle.fill",
                                     VexoPanelDrawing::mirrored(QRectF(x, middle - sign / 2.0, sign, sign), width, rtl),
                                     model_.warningSign);
    }
}

}  // namespace vexo
