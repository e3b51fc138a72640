#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "VexoKit/Cloud/HTTPSession.hpp"
#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/UI/Panels/VexoClipboard.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackSheetState.hpp"
#include "VexoKit/UI/Panels/VexoImageFileDialog.hpp"
#include "VexoKit/Utilities/Date.hpp"
#include "VexoKit/Utilities/UUID.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;

namespace vexo {

class VexoGlassSymbolButton;
class VexoProminentButton;

/// The kit's in-app feedback form: topic, sender, title and details, up to five screenshots
/// (pasted or picked), an error banner and the send row; after a successful upload, the receipt.
/// Uploads run off the main thread and come back to the form's state; closing the form does not
/// stop one. Lays out right to left for right-to-left languages.
class VexoFeedbackSheet : public QWidget {
public:
    /// What the form reaches outside itself; an empty member takes the desktop's own.
    struct Environment {
        std::shared_ptr<HTTPSession> session;
        std::shared_ptr<VexoClipboard> clipboard;
        std::shared_ptr<VexoImageFileDialog> fileDialog;
        VexoURLOpener::Open openURL;
        std::function<Date()> now;
        /// Runs an upload away from the main thread (default: a thread of its own).
        std::function<void(std::function<void()>)> runInBackground;
    };

    static constexpr int kMinimumWidth = 560;
    static constexpr int kMinimumHeight = 540;
    static constexpr int kTileWidth = 124;
    static constexpr QSize kThumbnailSize{112, 68};

    VexoFeedbackSheet(std::string appName, VexoAppVersion version, VexoProductPalette palette, VexoLanguage language,
                      std::optional<std::string> baseURL, std::function<void()> onClose, Environment environment = {},
                      QWidget* parent = nullptr);
    ~VexoFeedbackSheet() override;

    VexoFeedbackSheetState& state() { return *state_; }
    VexoLanguage language() const { return language_; }

    /// "Paste Clipboard": adds the clipboard's image, or says why not.
    void pasteFromClipboard();
    /// "Choose Image…": adds the chosen files in order, up to the limits.
    void pickScreenshotsFromDisk();
    /// The send button: uploads what the form holds now.
    void submitFeedback();
    void removeScreenshot(const UUID& id);
    /// "Send Another Note": back to the form with the same topic and sender.
    void startOver();
    /// "Open in Browser": the web form for the chosen topic.
    void openInBrowser();

    /// The MIME type a picked file is sent as, by its extension in any letter case.
    static std::string mimeTypeForFile(const std::string& filename);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text(std::string_view en, std::string_view tr) const;
    QWidget* makeHeader();
    QWidget* makeTopicCard();
    QWidget* makeFieldsCard();
    QWidget* makeScreenshotsCard();
    QWidget* makeErrorBanner();
    QWidget* makeSendRow();
    QWidget* makeReceiptCard();
    QWidget* makeTile(const VexoFeedbackScreenshot& screenshot);
    /// Shows what the state holds; fields the user types in are only set when they differ.
    void refresh();
    void refreshTiles();
    void refreshReceipt();

    std::string appName_;
    VexoAppVersion version_;
    VexoProductPalette palette_;
    VexoLanguage language_;
    std::optional<std::string> baseURL_;
    std::function<void()> onClose_;
    Environment environment_;
    /// Shared with an upload under way, which applies its result even after the form is gone.
    std::shared_ptr<VexoFeedbackSheetState> state_;

    QScrollArea* scroll_ = nullptr;
    QWidget* composer_ = nullptr;
    QWidget* receiptCard_ = nullptr;
    std::vector<QWidget*> chips_;
    QLineEdit* emailField_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLineEdit* subjectField_ = nullptr;
    QPlainTextEdit* messageEditor_ = nullptr;
    QLabel* statusHint_ = nullptr;
    QScrollArea* tileStrip_ = nullptr;
    QHBoxLayout* tileRow_ = nullptr;
    std::vector<UUID> shownTiles_;
    QWidget* errorBanner_ = nullptr;
    QLabel* errorText_ = nullptr;
    VexoProminentButton* sendButton_ = nullptr;
    QLabel* receiptMessage_ = nullptr;
    QLabel* referenceChip_ = nullptr;
    QLabel* attachmentsText_ = nullptr;
};

}  // namespace vexo
