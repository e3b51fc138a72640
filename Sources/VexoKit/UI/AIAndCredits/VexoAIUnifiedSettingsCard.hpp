#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QWidget>

#include "VexoKit/Cloud/VexoAIConfig.hpp"
#include "VexoKit/Cloud/VexoUnifiedModelRowItem.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIConfigBinding.hpp"
#include "VexoKit/UI/AIAndCredits/VexoAIUnifiedSettingsPresenter.hpp"

namespace vexo {

class VexoAIAdvancedSection;
class VexoAICreditsSection;
class VexoAIModelBrowserSection;
class VexoAIModelCatalogStore;
class VexoAIOwnKeySection;
class VexoAIQuickPicksSection;
class VexoAIUnifiedSettingsUIState;
class VexoCreditsAccountStore;

/// The one card a host puts in its settings to choose how its AI features run: the credits
/// account, quick model picks, a browser of every model, the user's own key or provider, and
/// the catalogue and endpoint settings, in one column. It edits the host's configuration through
/// the binding and hands keys to the host's callbacks; it saves nothing itself. The two stores
/// are the host's and must outlive the card.
///
/// Each time the card is shown it refreshes the account when due and then the catalogue with a
/// search for local models (both run by the stores off the GUI thread); hiding it before the
/// account step ends calls the catalogue step off. Use on the main thread.
class VexoAIUnifiedSettingsCard : public QWidget {
public:
    using SaveAPIKey = std::function<void(const std::string& key)>;
    using Action = std::function<void()>;

    /// An absent `onClearAPIKey` or `onConnectVexoSage` hides its button; an absent `language`
    /// follows the interface language.
    VexoAIUnifiedSettingsCard(VexoAIConfigBinding config, bool hasSavedAPIKey, SaveAPIKey onSaveAPIKey,
                              Action onClearAPIKey, Action onConnectVexoSage, QColor accentColor,
                              std::optional<VexoLanguage> language, VexoCreditsAccountStore& creditsStore,
                              VexoAIModelCatalogStore& catalogStore, QWidget* parent = nullptr);
    ~VexoAIUnifiedSettingsCard() override;

    // --- Inputs.
    VexoAIConfig config() const { return config_.get(); }
    bool hasSavedAPIKey() const { return hasSavedAPIKey_; }
    /// The host stored or removed its key.
    void setHasSavedAPIKey(bool value);
    /// The host changed the configuration on its own: show it.
    void configDidChange() { scheduleRefresh(); }
    QColor accentColor() const { return accentColor_; }
    bool hasClearAPIKey() const { return static_cast<bool>(onClearAPIKey_); }
    bool hasConnectVexoSage() const { return static_cast<bool>(onConnectVexoSage_); }
    VexoCreditsAccountStore& creditsStore() const { return creditsStore_; }
    VexoAIModelCatalogStore& catalogStore() const { return catalogStore_; }
    VexoAIUnifiedSettingsUIState& uiState() const { return *uiState_; }

    /// The override, else the interface language now.
    VexoLanguage language() const;
    /// English or Turkish (or a language pack's text) in language().
    QString t(std::string_view en, std::string_view tr) const;
    QColor tintColor(VexoAITint tint) const;

    /// The model list of the last render.
    const std::vector<VexoUnifiedModelRowItem>& allRows() const { return allRows_; }

    // --- What the sections do.
    /// Writes the configuration picking `row` gives.
    void applyModelSelection(const VexoUnifiedModelRowItem& row);
    /// Writes the provider's defaults, clears the key message and points the browser's filter at it.
    void selectProvider(VexoAIProvider provider);
    /// Hands the trimmed key to the host, empties the field and says so; nothing for a blank key.
    void saveAPIKey();
    void clearAPIKey();
    void connectVexoSage();
    /// Writes the endpoint or the model as typed, leaving the other fields.
    void setEndpointURL(const std::string& text);
    void setModel(const std::string& text);

    /// Renders now (the card otherwise coalesces changes into one render per event-loop turn).
    void refreshNow();

    VexoAICreditsSection* creditsSection() const { return credits_; }
    VexoAIQuickPicksSection* quickPicksSection() const { return quickPicks_; }
    VexoAIModelBrowserSection* browserSection() const { return browser_; }
    VexoAIOwnKeySection* ownKeySection() const { return ownKey_; }
    VexoAIAdvancedSection* advancedSection() const { return advanced_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleRefresh();
    void setConfig(const VexoAIConfig& config);

    VexoAIConfigBinding config_;
    bool hasSavedAPIKey_;
    SaveAPIKey onSaveAPIKey_;
    Action onClearAPIKey_;
    Action onConnectVexoSage_;
    QColor accentColor_;
    std::optional<VexoLanguage> languageOverride_;
    VexoCreditsAccountStore& creditsStore_;
    VexoAIModelCatalogStore& catalogStore_;
    VexoAIUnifiedSettingsUIState* uiState_;

    std::vector<VexoUnifiedModelRowItem> allRows_;
    VexoAICreditsSection* credits_ = nullptr;
    VexoAIQuickPicksSection* quickPicks_ = nullptr;
    VexoAIModelBrowserSection* browser_ = nullptr;
    VexoAIOwnKeySection* ownKey_ = nullptr;
    VexoAIAdvancedSection* advanced_ = nullptr;

    std::size_t creditsObserver_ = 0;
    std::size_t catalogObserver_ = 0;
    bool refreshPending_ = false;
    /// Raised on every show and hide, so the catalogue step of an earlier appearance does not start.
    std::uint64_t appearance_ = 0;
    /// The account refresh this appearance started, called off when the card is hidden.
    std::uint64_t appearanceRefresh_ = 0;
};

}  // namespace vexo
