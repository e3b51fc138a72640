#pragma once

#include <cstddef>
#include <memory>

#include <QColor>
#include <QWidget>

#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/UI/AIAndCredits/VexoCreditsAuthPresenter.hpp"

class QLabel;

namespace vexo {

class VexoActivityIndicator;
class VexoClipboard;
class VexoCreditsAccountStore;
class VexoCreditsButton;
class VexoCreditsDisclosureRow;
class VexoGlassInputField;

/// The credits sign-in controls: browser sign-in, device code and pasted connection code, or,
/// while signed in, the same under a "Switch Account" row. Every account operation is a call on
/// the store; the block follows its published sign-in state. The store must outlive the block.
class VexoCreditsAuthBlock : public QWidget {
public:
    /// No clipboard: the desktop's. No opener: the desktop's browser (web pages only).
    VexoCreditsAuthBlock(VexoCreditsAccountStore& store, const QColor& accentColor, VexoLanguage language, bool compact,
                         std::shared_ptr<VexoClipboard> clipboard = {}, VexoURLOpener::Open openURL = {},
                         QWidget* parent = nullptr);
    ~VexoCreditsAuthBlock() override;

    void setLanguage(VexoLanguage language);
    VexoLanguage language() const { return language_; }
    bool isCompact() const { return compact_; }
    const VexoCreditsAuthUIState& uiState() const { return flags_; }
    const VexoCreditsAuthPresenter::Model& model() const { return model_; }

    VexoCreditsDisclosureRow* switchAccountRow() const { return switchRow_; }
    VexoCreditsButton* browserButton() const { return browser_; }
    QLabel* progressText() const { return progressText_; }
    VexoCreditsButton* reopenButton() const { return reopen_; }
    VexoCreditsButton* cancelButton() const { return cancel_; }
    QLabel* userCode() const { return userCode_; }
    VexoCreditsButton* copyButton() const { return copy_; }
    VexoCreditsButton* openButton() const { return open_; }
    VexoCreditsDisclosureRow* otherOptionsRow() const { return otherRow_; }
    VexoCreditsButton* deviceCodeButton() const { return deviceCode_; }
    VexoCreditsButton* connectionCodeButton() const { return connectionCode_; }
    VexoGlassInputField* manualTokenField() const { return tokenField_; }
    VexoCreditsButton* saveButton() const { return saveToken_; }

private:
    void refresh();
    void copyCode();
    void saveManualToken();

    VexoCreditsAccountStore& store_;
    QColor accentColor_;
    VexoLanguage language_;
    bool compact_;
    std::shared_ptr<VexoClipboard> clipboard_;
    VexoURLOpener::Open openURL_;
    VexoCreditsAuthUIState flags_;
    VexoCreditsAuthPresenter::Model model_;
    std::size_t observer_ = 0;
    /// Held weakly by the store's completions: they run only while the block lives.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    VexoCreditsDisclosureRow* switchRow_;
    QWidget* controls_;
    VexoCreditsButton* browser_;
    QWidget* progress_;
    VexoActivityIndicator* progressSpinner_;
    QLabel* progressText_;
    VexoCreditsButton* reopen_;
    VexoCreditsButton* cancel_;
    QWidget* device_;
    QLabel* userCode_;
    VexoCreditsButton* copy_;
    VexoCreditsButton* open_;
    VexoCreditsDisclosureRow* otherRow_;
    QWidget* options_;
    VexoCreditsButton* deviceCode_;
    VexoCreditsButton* connectionCode_;
    QWidget* manualRow_;
    VexoGlassInputField* tokenField_;
    VexoCreditsButton* saveToken_;
};

}  // namespace vexo
