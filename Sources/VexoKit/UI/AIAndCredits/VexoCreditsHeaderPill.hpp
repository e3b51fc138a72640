#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsHeaderPillPresenter.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsHeaderPillUIState.hpp"

namespace vexo {

class VexoClipboard;
class VexoCreditsAccountStore;
class VexoCreditsWalletPopover;

/// The credits capsule for window headers: a health dot, the available credits (or "Credits")
/// and a warning sign, with a one-line summary on hover. A click opens the wallet popover below
/// it, a second click or a click outside closes it. Each time it is shown it refreshes a stale
/// account, and hidden it calls that refresh off. The store must outlive the pill.
class VexoCreditsHeaderPill : public QAbstractButton {
public:
    /// No language: follow the interface language. No clipboard or opener: the desktop's.
    VexoCreditsHeaderPill(VexoCreditsAccountStore& store, const QColor& accentColor,
                          std::optional<VexoLanguage> language, std::shared_ptr<VexoClipboard> clipboard = {},
                          VexoURLOpener::Open openURL = {}, QWidget* parent = nullptr);
    ~VexoCreditsHeaderPill() override;

    VexoLanguage resolvedLanguage() const;
    const VexoCreditsHeaderPillPresenter::Model& model() const { return model_; }
    VexoCreditsHeaderPillUIState& uiState() { return uiState_; }
    /// The open popover, or none.
    VexoCreditsWalletPopover* popover() const { return popover_; }

    void togglePopover();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void openPopover();
    void closePopover();

    VexoCreditsAccountStore& store_;
    QColor accentColor_;
    std::optional<VexoLanguage> languageOverride_;
    std::shared_ptr<VexoClipboard> clipboard_;
    VexoURLOpener::Open openURL_;
    VexoCreditsHeaderPillUIState uiState_;
    VexoCreditsHeaderPillPresenter::Model model_;
    std::size_t observer_ = 0;
    /// The account refresh this appearance started, called off when the pill goes away.
    std::uint64_t appearanceRefresh_ = 0;
    /// Held weakly by the popup: its closing touches the pill only while the pill lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    QPointer<QWidget> popup_;
    VexoCreditsWalletPopover* popover_ = nullptr;
};

}  // namespace vexo
