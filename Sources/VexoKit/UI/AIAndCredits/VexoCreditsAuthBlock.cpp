/*
 * Builds the credits sign-in widget tree once in the constructor and then drives it only from
 * refresh. refresh gathers the store's sign-in state and the block's own flags into a presenter
 * Input, then copies the resulting Model into each child's visibility, label and enabled state.
 * Clicks either call the store, open a URL held in the last model, or toggle a flag and refresh. A
 * store observer refreshes on four sign-in properties and is removed in the destructor.
 * Manual-token save completions check a weak handle on alive_ before touching the widget.
 */
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthBlock.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "VexoKit/Cloud/VexoCreditsAccountStore.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"
#include "VexoKit/Design/VexoGlassInputField.hpp"
#include "VexoKit/Design/VexoGlassTokens.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsButton.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsDisclosureRow.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsTintedBox.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsViewParts.hpp"
#include "VexoKit/UI/Panels/VexoActivityIndicator.hpp"
#include "VexoKit/UI/Panels/VexoClipboard.hpp"
#include "VexoKit/UI/VexoFonts.hpp"

namespace vexo {

namespace {

using Parts = VexoCreditsViewParts;
using ButtonKind = VexoCreditsButton::Kind;

// A zero-margin vertical layout with spacing 8, installed on owner; it is used for the block, for
// the controls container and for the options column.
QVBoxLayout* authColumn(QWidget* owner) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    return layout;
}

}  // namespace

// Children are created without a parent in the initialiser list; the layouts built in the body
// reparent them into this block. A null clipboard or an empty opener is replaced here, so the copy
// and open handlers always have a target to call.
VexoCreditsAuthBlock::VexoCreditsAuthBlock(VexoCreditsAccountStore& store, const QColor& accentColor,
                                           VexoLanguage language, bool compact,
                                           std::shared_ptr<VexoClipboard> clipboard, VexoURLOpener::Open openURL,
                                           QWidget* parent)
    : QWidget(parent),
      store_(store),
      accentColor_(accentColor),
      language_(language),
      compact_(compact),
      clipboard_(clipboard ? std::move(clipboard) : VexoClipboard::system()),
      openURL_(openURL ? std::move(openURL) : [](const std::string& url) { VexoURLOpener::openInBrowser(url); }),
      switchRow_(
          new VexoCreditsDisclosureRow({10, VexoGlassTokens::textSecondary(), VexoFonts::system(11, QFont::Medium),
                                        VexoGlassTokens::textSecondary(), 6},
                                       QString())),
      controls_(new QWidget()),
      browser_(new VexoCreditsButton(ButtonKind::primary, QString())),
      progress_(new QWidget()),
      progressSpinner_(new VexoActivityIndicator(16)),
      progressText_(Parts::text(QString(), VexoFonts::system(11), VexoGlassTokens::textSecondary(), true)),
      reopen_(new VexoCreditsButton(ButtonKind::glass, QString())),
      cancel_(new VexoCreditsButton(ButtonKind::glass, QString())),
      device_(new QWidget()),
      userCode_(Parts::text(QString(), VexoFonts::monospaced(14, QFont::Bold), accentColor)),
      copy_(new VexoCreditsButton(ButtonKind::glass, QString())),
      open_(new VexoCreditsButton(ButtonKind::glass, QString())),
      otherRow_(new VexoCreditsDisclosureRow({9.5, VexoGlassTokens::textMuted(), VexoFonts::system(11, QFont::Medium),
                                              VexoGlassTokens::textSecondary(), 5},
                                             QString())),
      options_(new QWidget()),
      deviceCode_(new VexoCreditsButton(ButtonKind::glass, QString())),
      connectionCode_(new VexoCreditsButton(ButtonKind::glass, QString())),
      manualRow_(new QWidget()),
      tokenField_(new VexoGlassInputField(8, 8, 6)),
      saveToken_(new VexoCreditsButton(ButtonKind::primary, QString())) {
    // The top level holds only the switch-account row above the controls container, whose
    // visibility refresh sets from showControls.
    auto* stack = authColumn(this);
    stack->addWidget(switchRow_);
    stack->addWidget(controls_);

    auto* controls = authColumn(controls_);
    browser_->setSymbol("safari");
    controls->addWidget(browser_, 0, Qt::AlignLeading);

    // The progress row: spinner, status text, then the reopen and cancel buttons, each shown or
    // hidden by refresh.
    auto* progress = new QHBoxLayout(progress_);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(8);
    progress->addWidget(progressSpinner_);
    // The status takes the room the buttons leave and wraps rather than being cut.
    progress->addWidget(progressText_, 1);
    progress->addWidget(reopen_);
    progress->addWidget(cancel_);
    controls->addWidget(progress_);

    auto* device = new QHBoxLayout(device_);
    device->setContentsMargins(0, 0, 0, 0);
    device->setSpacing(8);
    // The user code sits in a tinted rounded box; the trailing stretch keeps the code and its two
    // buttons packed at the leading side.
    auto* codeBox = new VexoCreditsTintedBox(VexoGlassTokens::surface2(), 8);
    auto* codeLayout = new QHBoxLayout(codeBox);
    codeLayout->setContentsMargins(10, 5, 10, 5);
    codeLayout->addWidget(userCode_);
    userCode_->setObjectName("userCode");
    userCode_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    device->addWidget(codeBox);
    device->addWidget(copy_);
    device->addWidget(open_);
    device->addStretch(1);
    controls->addWidget(device_);

    controls->addWidget(otherRow_);
    // The options column holds the flow of the two alternative sign-in buttons and, below it, the
    // manual connection-code row.
    auto* options = authColumn(options_);
    auto* flowHost = new QWidget();
    auto* flow = new VexoFlowLayout(7, 7, flowHost);
    deviceCode_->setSymbol("qrcode");
    connectionCode_->setSymbol("key.fill");
    flow->addWidget(deviceCode_);
    flow->addWidget(connectionCode_);
    options->addWidget(flowHost);
    auto* manual = new QHBoxLayout(manualRow_);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(6);
    // Password echo keeps a pasted connection code from being shown on screen.
    tokenField_->setEchoMode(QLineEdit::Password);
    tokenField_->setObjectName("connectionCode");
    manual->addWidget(tokenField_, 1);
    manual->addWidget(saveToken_);
    options->addWidget(manualRow_);
    controls->addWidget(options_);

    // The disclosure toggles only flip a flag and refresh; they never call the store.
    connect(switchRow_, &QAbstractButton::clicked, this, [this] {
        flags_.showReconnectOptions = !flags_.showReconnectOptions;
        refresh();
    });
    connect(browser_, &QAbstractButton::clicked, this, [this] { store_.startOneClickSignIn(); });
    connect(reopen_, &QAbstractButton::clicked, this, [this] {
        // Reopen and open read their URL from the model of the last refresh; with no URL the click
        // does nothing, and refresh also hides those buttons then.
        if (model_.reopenURL) openURL_(model_.reopenURL->toStdString());
    });
    connect(cancel_, &QAbstractButton::clicked, this, [this] { store_.cancelPendingSignIn(); });
    connect(copy_, &QAbstractButton::clicked, this, [this] { copyCode(); });
    connect(open_, &QAbstractButton::clicked, this, [this] {
        if (model_.verificationURL) openURL_(model_.verificationURL->toStdString());
    });
    connect(otherRow_, &QAbstractButton::clicked, this, [this] {
        flags_.showOtherOptions = !flags_.showOtherOptions;
        refresh();
    });
    connect(deviceCode_, &QAbstractButton::clicked, this, [this] { store_.startDeviceSignIn(); });
    connect(connectionCode_, &QAbstractButton::clicked, this, [this] {
        flags_.showManualToken = !flags_.showManualToken;
        refresh();
    });
    // textEdited fires only on user edits, so the stored input and the Save button's enabled state
    // follow typing.
    connect(tokenField_, &QLineEdit::textEdited, this, [this](const QString& text) {
        flags_.manualTokenInput = text.toStdString();
        refresh();
    });
    connect(saveToken_, &QAbstractButton::clicked, this, [this] { saveManualToken(); });

    // The returned id is kept so the destructor can remove this observer; other store properties
    // cause no refresh.
    observer_ = store_.addObserver([this](VexoCreditsAccountStore::Property property) {
        using P = VexoCreditsAccountStore::Property;
        if (property == P::isSignedIn || property == P::isSigningIn || property == P::pendingConnectURL ||
            property == P::pendingDeviceSignIn) {
            refresh();
        }
    });
    // The first refresh sets every child's state before the block is shown.
    refresh();
}

// Removing the observer stops the store from calling refresh on a destroyed block.
VexoCreditsAuthBlock::~VexoCreditsAuthBlock() { store_.removeObserver(observer_); }

void VexoCreditsAuthBlock::setLanguage(VexoLanguage language) {
    if (language == language_) return;
    language_ = language;
    refresh();
}

void VexoCreditsAuthBlock::refresh() {
    // Direction is set on the block so children take it up; the buttons and bars mirror their
    // drawing from it.
    setLayoutDirection(language_.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    VexoCreditsAuthPresenter::Input input;
    input.isSignedIn = store_.isSignedIn();
    input.isSigningIn = store_.isSigningIn();
    input.pendingConnectURL = store_.pendingConnectURL();
    input.pendingDeviceSignIn = store_.pendingDeviceSignIn();
    input.flags = flags_;
    input.language = language_;
    // The model is kept so the click handlers act on exactly what is shown.
    model_ = VexoCreditsAuthPresenter::present(input);
    const auto& m = model_;

    switchRow_->setVisible(m.showSwitchAccount);
    switchRow_->setTitle(m.switchAccountTitle);
    switchRow_->setOpen(m.switchAccountOpen);
    controls_->setVisible(m.showControls);

    browser_->setLabel(m.browserTitle);
    browser_->setEnabled(m.browserEnabled);
    browser_->setBusy(m.browserBusy);

    progress_->setVisible(m.showProgress);
    progressText_->setText(m.progressText);
    reopen_->setLabel(m.reopenTitle);
    // Reopen is visible only with a URL in the model, so the progress row can show without it.
    reopen_->setVisible(m.reopenURL.has_value());
    cancel_->setLabel(m.cancelTitle);

    device_->setVisible(m.showDeviceCode);
    userCode_->setText(m.userCode);
    copy_->setLabel(m.copyTitle);
    open_->setLabel(m.openTitle);
    open_->setVisible(m.verificationURL.has_value());

    otherRow_->setTitle(m.otherOptionsTitle);
    otherRow_->setOpen(m.otherOptionsOpen);
    // options_ follows otherOptionsOpen; the manual row inside it also needs showManualToken from
    // the model.
    options_->setVisible(m.otherOptionsOpen);
    deviceCode_->setLabel(m.deviceCodeTitle);
    deviceCode_->setEnabled(m.deviceCodeEnabled);
    connectionCode_->setLabel(m.connectionCodeTitle);
    connectionCode_->setActive(m.connectionCodeActive);
    manualRow_->setVisible(m.showManualToken);
    tokenField_->setPlaceholderText(m.manualTokenPlaceholder);
    saveToken_->setLabel(m.saveTitle);
    saveToken_->setEnabled(m.saveEnabled);
    // After labels change, the flow layout is invalidated so it recomputes its item positions for
    // the new button sizes.
    if (auto* flowHost = deviceCode_->parentWidget(); flowHost != nullptr && flowHost->layout() != nullptr) {
        flowHost->layout()->invalidate();
    }
}

void VexoCreditsAuthBlock::copyCode() {
    // Copies only while a device code is shown, so a stale code from the model is never placed on
    // the clipboard.
    if (!model_.showDeviceCode) return;
    clipboard_->setPlainText(model_.userCode);
    // Setting the flag makes the next refresh switch the copy button to its copied title.
    flags_.copiedCode = true;
    refresh();
}

void VexoCreditsAuthBlock::saveManualToken() {
    // The text as typed: the store trims it.
    const std::string text = flags_.manualTokenInput;
    // A weak copy of alive_ is captured: once the block is destroyed its shared count drops to
    // zero and the completion returns before using this.
    const std::weak_ptr<int> alive = alive_;
    store_.saveManualToken(text, [this, alive](bool signedIn) {
        // On a failed save the field and flags stay as they are, so the code can be corrected and
        // saved again.
        if (alive.expired() || !signedIn) return;
        flags_.manualTokenInput.clear();
        flags_.showManualToken = false;
        flags_.showOtherOptions = false;
        flags_.showReconnectOptions = false;
        // clear() is programmatic and emits no textEdited, which is why the stored input was
        // cleared by hand above.
        tokenField_->clear();
        refresh();
    });
}

}  // namespace vexo
