#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "VexoKit/Cloud/VexoURLOpener.hpp"
#include "VexoKit/Localization/VexoLanguage.hpp"
#include "VexoKit/System/VexoAppLogger.hpp"
#include "VexoKit/System/VexoAppVersion.hpp"
#include "VexoKit/System/VexoBundle.hpp"
#include "VexoKit/System/VexoReleaseLogRecord.hpp"
#include "VexoKit/UI/Panels/VexoClipboard.hpp"
#include "VexoKit/UI/Panels/VexoVersionLogsViewState.hpp"
#include "VexoKit/Utilities/VexoProductPalette.hpp"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace vexo {

class VexoGlassSymbolButton;
class VexoSegmentedPicker;
class VexoSymbolLabel;

/// One application's build: its version and build number, the release history kept with the
/// program, and the newest lines of its runtime log with a level filter, Refresh, Copy, Folder
/// and Clear. With a close action it is a sheet of its own (the palette's ground, a header row,
/// Escape closes); without one it sits in a host window that gives both. Data is read each time
/// the panel is shown and after a filter change, Refresh or Clear, never on a timer.
class VexoVersionAndLogsView : public QWidget {
public:
    /// What the panel reaches outside itself; an empty member takes the desktop's own.
    struct Environment {
        std::shared_ptr<VexoClipboard> clipboard;
        /// Where the release history is read (default: this program's resources).
        std::shared_ptr<const VexoBundle> bundle;
        /// Opens the feedback button's web form (default: the desktop's browser).
        VexoURLOpener::Open openURL;
    };

    static constexpr int kFilterWidth = 230;

    VexoVersionAndLogsView(std::string appName, VexoAppVersion version, std::shared_ptr<VexoAppLogger> logger,
                           VexoProductPalette palette, VexoLanguage language,
                           std::vector<VexoReleaseLogRecord> fallbackReleases, std::function<void()> onClose,
                           Environment environment = {}, QWidget* parent = nullptr);

    const VexoVersionLogsViewState& state() const { return state_; }
    VexoLanguage language() const { return language_; }
    VexoProductPalette palette() const { return palette_; }
    const std::shared_ptr<VexoAppLogger>& logger() const { return logger_; }

    /// Redraws every text in the language, without reading the log again.
    void setLanguage(VexoLanguage language);
    void setPalette(VexoProductPalette palette);

    /// Reads the release history (the fallback records when the program has none for this
    /// application) and the log entries.
    void reloadAll();
    /// The level filter: entries at or above `level`.
    void selectMinimumLevel(VexoLogLevel level);
    void refreshEntries();
    /// Puts the newest 250 matching lines on the clipboard, oldest first, and turns Copy into
    /// "Copied" for as long as the panel lives.
    void copyLogs();
    void revealLogFolder();
    /// Removes the log files at once and reads again.
    void clearLogs();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString text(std::string_view en, std::string_view tr) const;
    void rebuildAll();
    void fillHeader();
    void fillVersionCard();
    void fillReleaseCard();
    void fillLogsHeader();
    void fillLogRows();
    QWidget* makeReleaseRow(const VexoReleaseLogRecord& record);
    QWidget* makeLogRow(const VexoLogEntry& entry);

    std::string appName_;
    VexoAppVersion version_;
    std::shared_ptr<VexoAppLogger> logger_;
    VexoProductPalette palette_;
    VexoLanguage language_;
    std::vector<VexoReleaseLogRecord> fallbackReleases_;
    std::function<void()> onClose_;
    Environment environment_;
    VexoVersionLogsViewState state_;

    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* header_ = nullptr;
    QVBoxLayout* versionCard_ = nullptr;
    QVBoxLayout* releaseCard_ = nullptr;
    QVBoxLayout* logsHeader_ = nullptr;
    QVBoxLayout* logRows_ = nullptr;
    VexoSegmentedPicker* filter_ = nullptr;
    VexoGlassSymbolButton* copyButton_ = nullptr;
};

}  // namespace vexo
