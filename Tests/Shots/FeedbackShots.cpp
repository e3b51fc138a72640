// The kit's feedback sheet in its five states, the Studio's version and logs page with entries of
// every level, the same panel as the badge button's sheet, and the two small buttons; in English,
// Turkish and Arabic (right to left, from a fixture language pack).
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Shots/ShotRegistry.hpp"
#include "Shots/ShotScenes.hpp"
#include "VexoKesraApp/Studio/Tools/KesraVersionLogsPage.hpp"
#include "VexoKesraApp/ViewModels/KesraStudioViewModel.hpp"
#include "VexoKit/Design/VexoGroundBackground.hpp"
#include "VexoKit/Localization/VexoLocalizationStore.hpp"
#include "VexoKit/Localization/VexoText.hpp"
#include "VexoKit/System/VexoLogEntry.hpp"
#include "VexoKit/UI/Panels/VexoFakeClipboard.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackButton.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackSheet.hpp"
#include "VexoKit/UI/Panels/VexoVersionAndLogsView.hpp"
#include "VexoKit/UI/Panels/VexoVersionBadgeButton.hpp"
#include "VexoKit/Utilities/AtomicFileWriter.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace {

using namespace vexo;
using namespace vexo::shots;

// Arabic is added to the usual pair here, so every shot in this group comes in three languages.
constexpr std::array<VexoLanguage, 3> languages{VexoLanguage::en, VexoLanguage::tr, VexoLanguage::ar};
// The version and build number shown by the sheet, the panel and the badges; the log entries carry
// the same pair.
const VexoAppVersion shotVersion{"1.2.0", "103"};

/// The process's language setting and user defaults for one picture, in a temporary folder, and
/// the Arabic texts of the fixture pack.
class ShotSettings {
public:
    // Keeps the current standard defaults so the destructor can put them back, then installs fresh
    // defaults stored in this object's temporary folder and sets the process language.
    explicit ShotSettings(VexoLanguage language) : previous_(UserDefaults::standard()) {
        // A function-local static, so the fixture pack folder is registered only once per process,
        // however many scenes are built.
        static const bool packs = [] {
            VexoLocalizationStore::shared().registerSearchDirectory(VEXO_FIXTURES_DIR "/language-packs");
            return true;
        }();
        (void)packs;
        UserDefaults::setStandard(std::make_shared<UserDefaults>("vexokesra-shots", folder_.path().toStdString()));
        VexoLanguage::setCurrent(language);
    }
    // Only the defaults are restored; the language set in the constructor stays current until the
    // next ShotSettings sets another.
    ~ShotSettings() { UserDefaults::setStandard(previous_); }
    ShotSettings(const ShotSettings&) = delete;
    ShotSettings& operator=(const ShotSettings&) = delete;

private:
    QTemporaryDir folder_;
    std::shared_ptr<UserDefaults> previous_;
};

/// A made-up screenshot: a window of the product on its ground, with a chart and two cards.
std::string screenshotPNG(QColor accent, int seed) {
    QImage image(960, 600, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Seed 0 draws on the cobalt ground and any other seed on the violet ground.
    VexoGroundBackground::paint(painter, image.rect(), seed == 0 ? VexoProductPalette::deepCobalt : VexoProductPalette::deepViolet);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 24));
    painter.drawRoundedRect(QRectF(40, 40, 880, 70), 16, 16);
    painter.drawRoundedRect(QRectF(40, 140, 420, 420), 18, 18);
    painter.drawRoundedRect(QRectF(500, 140, 420, 200), 18, 18);
    painter.drawRoundedRect(QRectF(500, 360, 420, 200), 18, 18);
    QPainterPath line;
    // 41 points, 9 apart, from x 70 to 430. For example, with seed 0 and i 40, y = 420 − 120·|sin
    // 8.4| − 60 ≈ 420 − 102.6 − 60 ≈ 257. A seed shifts the wave by seven steps.
    for (int i = 0; i <= 40; ++i) {
        const double x = 70 + i * 9.0;
        const double y = 420 - 120 * std::abs(std::sin((i + seed * 7) * 0.21)) - i * 1.5;
        if (i == 0) line.moveTo(x, y); else line.lineTo(x, y);
    }
    painter.setPen(QPen(accent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QPointF(620, 240), 50, 50);
    painter.setBrush(QColor(255, 255, 255, 60));
    painter.drawRoundedRect(QRectF(700, 215, 180, 18), 9, 9);
    painter.drawRoundedRect(QRectF(700, 250, 120, 14), 7, 7);
    painter.end();
    // The image is encoded as PNG into memory, and its raw bytes are returned in a std::string.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

/// Answers every upload with the site's receipt.
class ReceiptSession final : public HTTPSession {
public:
    // Ignores the request and always answers 201 with a fixed reference code and an attachment
    // count of 2. stream passes the call to send and never calls the handler.
    HTTPResponse send(const HTTPRequest&, const HTTPCancellation*) override {
        return {201, {}, R"({"reference_code":"VXK-7F3A-92C1","attachments_count":2})"};
    }
    HTTPResponse stream(const HTTPRequest& request, const StreamHandler&, const HTTPCancellation* cancellation) override {
        return send(request, cancellation);
    }
};

// The scene decides what is filled in and whether the form is submitted.
enum class SheetScene { empty, filled, longDetails, error, sending, receipt };

QImage sheetShot(SheetScene scene, VexoLanguage language) {
    ShotSettings settings(language);
    VexoFeedbackSheet::Environment environment;
    environment.session = std::make_shared<ReceiptSession>();
    environment.clipboard = std::make_shared<VexoFakeClipboard>();
    // The job runs right away on this thread, so submitting reaches the receipt before the picture
    // is taken. In the sending scene the job is dropped, which leaves the sheet waiting.
    environment.runInBackground = [scene](std::function<void()> job) {
        if (scene != SheetScene::sending) job();  // sending: the upload never answers
    };
    VexoFeedbackSheet sheet("VexoKesra", shotVersion, VexoProductPalette::deepCobalt, language, std::nullopt, [] {},
                            environment);
    auto& state = sheet.state();
    if (scene != SheetScene::empty) {
        // Arabic gets the English subject and details.
        const bool turkish = language == VexoLanguage::tr;
        state.setKind(VexoFeedbackKind::bug);
        // The error scene is the only one whose address has no "@"; otherwise it differs from the
        // receipt scene only in its name.
        state.setEmail(scene == SheetScene::error ? "ada.example.org" : "ada@example.org");
        state.setSenderName("Ada");
        state.setSubject(turkish ? "Fan eğrisi uykudan sonra sıfırlanıyor" : "Fan curve resets after sleep");
        state.setMessage(turkish ? "Özel fan eğrisini kaydettikten sonra bilgisayar uykudan uyanınca eğri otomatiğe dönüyor."
                                 : "After saving a custom fan curve, waking the machine from sleep puts the fans back "
                                   "on automatic.");
        if (scene == SheetScene::longDetails) {
            // Details longer than the editor's least height: it grows to hold them.
            state.setMessage(state.message() +
                             (turkish ? "\n\nAdımlar:\n1. Özel eğriyi seçip uygulayın.\n2. Kapağı kapatıp on dakika "
                                        "bekleyin.\n3. Açın: fanlar yine otomatikte, eğri seçili görünüyor."
                                      : "\n\nSteps:\n1. Choose the custom curve and apply it.\n2. Close the lid "
                                        "and wait ten minutes.\n3. Open it: the fans are on automatic again while the "
                                        "curve still shows as chosen."));
        }
        // Two attachments with fresh random ids, drawn with different accents and seeds so they do
        // not look alike.
        state.setScreenshots({{UUID::random(), "clipboard-1773480930.png", "image/png", screenshotPNG(QColor(92, 196, 255), 0)},
                              {UUID::random(), "thermals.png", "image/png", screenshotPNG(QColor(255, 169, 92), 1)}});
        state.setStatusHint(vexoText("Screenshot pasted from clipboard.", "Panodaki ekran görüntüsü eklendi.", language));
    }
    // Only these three scenes submit; empty, filled and long-details stay as unsent forms.
    if (scene == SheetScene::error || scene == SheetScene::sending || scene == SheetScene::receipt) sheet.submitFeedback();
    // As tall as the form wants at its width, so every block shows.
    sheet.resize(600, VexoFeedbackSheet::kMinimumHeight);
    sheet.show();
    QCoreApplication::processEvents();
    // Looks the scroll area up by its object name; if the sheet had none by that name, this would
    // be a null pointer.
    const auto* content = sheet.findChild<QScrollArea*>("feedbackScroll")->widget();
    const int height = std::max(VexoFeedbackSheet::kMinimumHeight, content->heightForWidth(600));
    return grabWidget(sheet, QSize(600, height));
}

/// The log of the scene: one morning's lines of every level, oldest first.
std::vector<VexoLogEntry> sceneLog() {
    struct Line {
        const char* time;
        VexoLogLevel level;
        const char* category;
        const char* message;
    };
    const std::vector<Line> lines{
        {"09:12:04.120", VexoLogLevel::info, "lifecycle", "VexoKesra 1.2.0 (103) started: 8 cores, 16 GB, Debian GNU/Linux 12"},
        {"09:12:04.388", VexoLogLevel::debug, "lifecycle", "Configuration loaded from config.json (refresh 1.0 s, HUD minimal)"},
        {"09:12:05.002", VexoLogLevel::info, "lifecycle", "LAN telemetry server listening on port 48620"},
        {"09:12:41.730", VexoLogLevel::debug, "automation", "Rule \"Quiet at night\" skipped: outside its hours"},
        {"09:13:10.415", VexoLogLevel::warn, "alerts", "CPU temperature 91 °C is above the 90 °C threshold"},
        {"09:13:10.420", VexoLogLevel::info, "automation", "Rule \"Cool down\" switched the HUD to the thermal preset"},
        {"09:13:58.007", VexoLogLevel::error, "fan-control",
         "Setting fan mode failed: pkexec was dismissed (exit 126); automatic control stays in place"},
        {"09:14:22.902", VexoLogLevel::info, "flight-recorder", "Recording \"Render export\" started"},
        {"09:14:51.213", VexoLogLevel::warn, "charge-limit", "Charge limit 80 % could not be written: no charge-control attribute"},
        {"09:15:03.604", VexoLogLevel::debug, "alerts", "Memory pressure back to normal after 48 s"},
        {"09:15:30.123", VexoLogLevel::info, "flight-recorder", "Recording \"Render export\" stopped: 68 samples, peak 93 °C"},
        {"09:15:41.550", VexoLogLevel::error, "alerts", "Notification could not be shown: no notification server on the session bus"},
    };
    std::vector<VexoLogEntry> entries;
    int index = 0;
    for (const auto& line : lines) {
        // 24 prefix characters plus 12 zero-padded digits make 36, which fits in the 40-byte
        // buffer with its terminator. The index counts 1 to 12, so each id is unique.
        char id[40];
        std::snprintf(id, sizeof id, "7D1C2B9A-0000-4000-8000-%012d", ++index);
        // Every line gets the same day, its own time with a "Z" zone, and the version pair of
        // shotVersion.
        entries.push_back({id, std::string("2026-03-14T") + line.time + "Z", line.level, line.category, line.message,
                           "1.2.0", "103"});
    }
    return entries;
}

// Clears the logger, then writes all entries as JSON lines in one atomic file write to its current
// log file. The result of the write is ignored.
void writeSceneLog(VexoAppLogger& logger) {
    logger.clear();
    std::string text;
    for (const auto& entry : sceneLog()) text += entry.jsonLine();
    std::filesystem::create_directories(logger.logDirectoryURL());
    (void)AtomicFileWriter::write(logger.currentLogFileURL(), text);
}

/// The page as the Studio shows it: on the palette's ground, at the page area's size.
QImage logsPageShot(VexoLanguage language) {
    // The laptop without the scene profile; the ground uses the palette from the view model's
    // configuration, as the Studio window does.
    ShotStudio studio({.machine = ShotMachine::laptop, .language = language});
    writeSceneLog(*studio.viewModel().logger());
    VexoGroundBackground ground(studio.viewModel().config().hud.palette);
    auto* layout = new QVBoxLayout(&ground);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new KesraVersionLogsPage(studio.viewModel()));
    return grabWidget(ground, QSize(1003, 900));
}

/// The badge button's sheet after "WARN+" and Copy.
QImage logsSheetShot(VexoLanguage language) {
    ShotSettings settings(language);
    QTemporaryDir folder;
    // The log folder is this function's temporary folder, which is removed when the function
    // returns, after the grab.
    auto logger = std::make_shared<VexoAppLogger>("VexoKesra", std::filesystem::path(folder.path().toStdString()), 1 << 20, 2,
                                                  VexoAppLogger::VersionProvider{}, VexoAppLogger::Environment{});
    writeSceneLog(*logger);
    VexoVersionAndLogsView::Environment environment;
    environment.clipboard = std::make_shared<VexoFakeClipboard>();
    VexoVersionAndLogsView panel("VexoKesra", shotVersion, logger, VexoProductPalette::deepEmerald, language, {}, [] {},
                                 environment);
    // Given the badge sheet's least size before it is shown, then filtered to warnings and above,
    // and copied to the fake clipboard, before it is grabbed at 720 × 760.
    panel.resize(VexoVersionBadgeButton::kSheetMinimumSize);
    panel.show();
    panel.selectMinimumLevel(VexoLogLevel::warn);
    panel.copyLogs();
    return grabWidget(panel, QSize(720, 760));
}

/// The badge with the compact feedback button, and the labelled pill, on a header's ground.
QImage buttonsShot(VexoLanguage language) {
    ShotSettings settings(language);
    VexoGroundBackground ground(VexoProductPalette::deepIndigo);
    // For right-to-left languages the header row is mirrored, so the buttons run from the right
    // and the stretch ends up on the left.
    ground.setLayoutDirection(language.isRTL() ? Qt::RightToLeft : Qt::LeftToRight);
    auto* layout = new QHBoxLayout(&ground);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(16);
    layout->addWidget(new VexoVersionBadgeButton("VexoKesra", shotVersion, nullptr, VexoProductPalette::deepIndigo, language,
                                                 true, true));
    layout->addWidget(new VexoVersionBadgeButton("VexoKesra", shotVersion, nullptr, VexoProductPalette::deepIndigo, language,
                                                 false, false));
    layout->addWidget(new VexoFeedbackButton("VexoKesra", shotVersion, VexoFeedbackKind::feature, language,
                                             VexoFeedbackButtonStyle::labeledPill, std::nullopt));
    layout->addStretch(1);
    return grabWidget(ground, QSize(460, 48));
}

// Nine shots for each language: six sheet scenes, the logs page, the logs sheet and the buttons,
// so 27 in all.
const ShotGroup feedbackShots([](ShotList& shots) {
    const std::vector<std::pair<SheetScene, std::string>> scenes{{SheetScene::empty, "empty"},
                                                                 {SheetScene::filled, "filled"},
                                                                 {SheetScene::longDetails, "long-details"},
                                                                 {SheetScene::error, "error"},
                                                                 {SheetScene::sending, "sending"},
                                                                 {SheetScene::receipt, "receipt"}};
    for (const VexoLanguage language : languages) {
        const std::string suffix = languageSuffix(language);
        for (const auto& [scene, name] : scenes) {
            shots.add("feedback/sheet-" + name + "-" + suffix, [scene, language] { return sheetShot(scene, language); });
        }
        shots.add("feedback/logs-page-laptop-" + suffix, [language] { return logsPageShot(language); });
        shots.add("feedback/logs-sheet-" + suffix, [language] { return logsSheetShot(language); });
        shots.add("feedback/buttons-" + suffix, [language] { return buttonsShot(language); });
    }
});

}  // namespace
