/*
 * Integration tests for the feedback sheet. Each sheet is built through a fixture that injects a
 * fake clipboard, a fake image file dialog, a recording URL opener, a fixed clock and, optionally,
 * a scripted background runner. The fixture points the sheet at a loopback stub server and keeps
 * user defaults in a temporary folder. Tests drive the sheet with QTest clicks and key presses on
 * widgets found by object name, then check both the sheet's state object and the visible widgets.
 * They cover pasting and picking screenshots within the count and size limits, a background submit
 * that ends in a receipt, send errors, the growing details editor, closing, right-to-left layout,
 * and an upload that finishes after its sheet is gone.
 */
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "Support/LoopbackStubServer.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/UI/Panels/VexoFakeClipboard.hpp"
#include "VexoKit/UI/Panels/VexoFakeImageFileDialog.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackPasteboardReader.hpp"
#include "VexoKit/UI/Panels/VexoFeedbackSheet.hpp"
#include "VexoKit/UI/Panels/VexoProminentButton.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"
#include "VexoKitCoreTests/KitTestSupport.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackStubServer;
using test::StubRequest;
using test::StubResponse;

// The per-screenshot size limit as a size_t, used to build buffers and files just at and just over
// it.
constexpr std::size_t maxBytes = static_cast<std::size_t>(VexoFeedbackService::maxScreenshotBytes);

// Encodes an 8 by 6 image of one colour in the given Qt format, giving real image bytes for the
// fake clipboard. The colour lets a test tell the re-encoded images apart later.
QByteArray encoded(const char* format, QColor colour = Qt::red) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Joins each screenshot's filename and mime type with a space, so one vector comparison checks
// order, names and types together.
std::vector<std::string> names(const std::vector<VexoFeedbackScreenshot>& screenshots) {
    std::vector<std::string> out;
    for (const auto& screenshot : screenshots) out.push_back(screenshot.filename + " " + screenshot.mimeType);
    return out;
}

/// A sheet over scripted clipboard, open dialog and browser, a feedback site on 127.0.0.1, and the
/// process's language and user defaults in a temporary folder (interface language English).
class FeedbackSheetTest : public ::testing::Test {
protected:
    // Installs a fresh user defaults store under the temporary folder and makes English the
    // process language; the destructor puts the previous store back. folder_ is declared before
    // previousDefaults_, so it already exists when the body uses it.
    FeedbackSheetTest() : previousDefaults_(UserDefaults::standard()) {
        UserDefaults::setStandard(std::make_shared<UserDefaults>("sheet-test", folder_ / "defaults"));
        VexoLanguage::setCurrent(VexoLanguage::en);
    }
    ~FeedbackSheetTest() override { UserDefaults::setStandard(previousDefaults_); }

    // Builds, sizes to 600 by 800 and shows a sheet wired to the fixture's fakes. When closable is
    // false the close action stays empty, which the last sheet test shows removes the close
    // button, Escape and Done.
    std::unique_ptr<VexoFeedbackSheet> makeSheet(VexoLanguage language = VexoLanguage::en, bool closable = true) {
        VexoFeedbackSheet::Environment environment;
        environment.session = session_;
        environment.clipboard = clipboard_;
        environment.fileDialog = dialog_;
        environment.openURL = [this](const std::string& url) { opened_.push_back(url); };
        // A fixed clock; its whole seconds name pasted files, giving clipboard-1773480930.png.
        environment.now = [] { return dateFromUnixSeconds(1'773'480'930.75); };
        // The environment's own runner is replaced only when a test has set runInBackground_
        // before calling makeSheet.
        if (runInBackground_) environment.runInBackground = runInBackground_;
        std::function<void()> onClose;
        if (closable) onClose = [this] { ++closes_; };
        auto sheet = std::make_unique<VexoFeedbackSheet>("VexoKesra", VexoAppVersion{"1.2.0", "103"},
                                                         VexoProductPalette::deepCobalt, language, site_.baseURL(),
                                                         onClose, environment);
        sheet->resize(600, 800);
        sheet->show();
        // Lets the sheet finish its first layout before tests measure or click.
        QCoreApplication::processEvents();
        return sheet;
    }

    // Returns the first child with that name that is not hidden, or nullptr, which tests use to
    // check that a part is absent. Events and deferred deletions are flushed first so that widgets
    // removed by a rebuild are gone.
    template <class W = QWidget>
    static W* find(QWidget& root, const char* name) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (W* widget : root.findChildren<W*>(name)) {
            if (!widget->isHidden()) return widget;
        }
        return nullptr;
    }
    // ASSERT_ inside a void helper only returns from the helper, so a missing button fails the
    // test while the caller goes on.
    static void click(QWidget& root, const char* name) {
        auto* button = find<QAbstractButton>(root, name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }
    // Counts the children with that name that are not hidden, after the same flushing as find.
    static int count(QWidget& root, const char* name) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (QWidget* widget : root.findChildren<QWidget*>(name)) n += widget->isHidden() ? 0 : 1;
        return n;
    }
    // Writes a file of the given size filled with 'x', so picking tests control size and extension
    // without real image content.
    std::filesystem::path file(const std::string& name, std::size_t bytes) {
        const auto path = folder_ / name;
        test::writeFile(path, std::string(bytes, 'x'));
        return path;
    }
    // Scripts the fake dialog's answer, with nullopt standing for a cancelled dialog, then presses
    // the choose button that shows it.
    void pick(VexoFeedbackSheet& sheet, std::optional<std::vector<std::filesystem::path>> files) {
        dialog_->choice = std::move(files);
        click(sheet, "chooseButton");
    }

    // The temporary folder is the first member, so it is destroyed last, after the defaults store
    // and the sheets' helpers have let go of it.
    test::TempDir folder_;
    std::shared_ptr<UserDefaults> previousDefaults_;
    LoopbackStubServer site_;
    std::shared_ptr<CurlHTTPSession> session_ = std::make_shared<CurlHTTPSession>();
    std::shared_ptr<VexoFakeClipboard> clipboard_ = std::make_shared<VexoFakeClipboard>();
    std::shared_ptr<VexoFakeImageFileDialog> dialog_ = std::make_shared<VexoFakeImageFileDialog>();
    // Stays empty unless a test assigns it before makeSheet.
    std::function<void(std::function<void()>)> runInBackground_;
    std::vector<std::string> opened_;
    int closes_ = 0;
};

TEST_F(FeedbackSheetTest, PasteTakesPNGThenTIFFThenAnyImageWithinTheLimits) {
    auto sheet = makeSheet(VexoLanguage::tr);
    auto& state = sheet->state();

    // Nothing on the clipboard: the hint in the sheet's language.
    click(*sheet, "pasteButton");
    // The hint follows the sheet's language, Turkish here, while the size and count errors below
    // follow the interface language.
    EXPECT_EQ(state.statusHint(), "Panoda görsel bulunamadı. Önce ekran görüntüsü alıp ardından Panodan Yapıştır'a tıklayın.");
    EXPECT_EQ(find<QLabel>(*sheet, "statusHint")->text().toStdString(), *state.statusHint());
    EXPECT_TRUE(state.screenshots().empty());

    clipboard_->dataByType["image/png"] = encoded("PNG");
    click(*sheet, "pasteButton");
    ASSERT_EQ(state.screenshots().size(), 1u);
    // The name comes from the clock's whole seconds and the stored bytes are the clipboard's PNG
    // data unchanged.
    EXPECT_EQ(state.screenshots()[0].filename, "clipboard-1773480930.png");
    EXPECT_EQ(state.screenshots()[0].mimeType, "image/png");
    EXPECT_EQ(state.screenshots()[0].data, encoded("PNG").toStdString());
    EXPECT_EQ(state.statusHint(), "Panodaki ekran görüntüsü eklendi.");
    EXPECT_EQ(count(*sheet, "screenshotTile"), 1);
    EXPECT_EQ(count(*sheet, "thumbnail"), 1);

    // Empty PNG data falls through to TIFF, then to any image; each is re-encoded as PNG.
    clipboard_->dataByType = {{"image/png", {}}, {"image/tiff", encoded("TIFF", Qt::blue)}};
    click(*sheet, "pasteButton");
    clipboard_->dataByType.clear();
    clipboard_->offeredImage = QImage(3, 3, QImage::Format_RGB32);
    clipboard_->offeredImage.fill(Qt::green);
    click(*sheet, "pasteButton");
    ASSERT_EQ(state.screenshots().size(), 3u);
    // Every stored screenshot starts with the PNG signature, including the one taken from TIFF and
    // the one from a plain image.
    for (const auto& screenshot : state.screenshots()) EXPECT_EQ(screenshot.data.substr(0, 4), "\x89PNG");
    // The second entry decodes to blue, so it holds the TIFF content and not another copy of the
    // first PNG.
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(state.screenshots()[1].data)).pixelColor(0, 0), QColor(Qt::blue));

    // Over the size limit: the error in the interface language; nothing added, the hint kept.
    clipboard_->offeredImage = {};
    // One byte over maxBytes.
    clipboard_->dataByType = {{"image/png", QByteArray(static_cast<qsizetype>(maxBytes + 1), 'p')}};
    click(*sheet, "pasteButton");
    EXPECT_EQ(state.errorMessage(), "Each screenshot must be smaller than 5 MB.");
    EXPECT_EQ(find<QLabel>(*sheet, "errorText")->text(), "Each screenshot must be smaller than 5 MB.");
    EXPECT_EQ(state.statusHint(), "Panodaki ekran görüntüsü eklendi.");
    EXPECT_EQ(state.screenshots().size(), 3u);

    // Exactly the limit is accepted (and clears the error first).
    clipboard_->dataByType = {{"image/png", QByteArray(static_cast<qsizetype>(maxBytes), 'p')}};
    click(*sheet, "pasteButton");
    EXPECT_FALSE(state.errorMessage());
    EXPECT_EQ(find(*sheet, "errorBanner"), nullptr);
    EXPECT_EQ(state.screenshots().size(), 4u);
    EXPECT_EQ(count(*sheet, "thumbnail"), 3);  // undecodable bytes: a tile without a picture
    // The same clipboard data is pasted again; duplicates are allowed, bringing the count to five.
    click(*sheet, "pasteButton");
    ASSERT_EQ(state.screenshots().size(), 5u);

    // With five attached the clipboard is not even read.
    const int reads = clipboard_->reads;
    click(*sheet, "pasteButton");
    // The unchanged read counter shows the limit is checked before the clipboard is touched.
    EXPECT_EQ(clipboard_->reads, reads);
    EXPECT_EQ(state.errorMessage(), "You can attach up to 5 screenshots.");
    EXPECT_EQ(state.statusHint(), "Panodaki ekran görüntüsü eklendi.");
    EXPECT_EQ(state.screenshots().size(), 5u);

    // Removing one keeps the others in order and leaves error and hint alone.
    const auto second = state.screenshots()[1].id;
    const auto before = state.screenshots();
    auto removes = sheet->findChildren<QAbstractButton*>("removeScreenshot");
    ASSERT_EQ(removes.size(), 5);
    // Clicking the first remove button found drops the first screenshot, as the new first id below
    // shows.
    QTest::mouseClick(removes[0], Qt::LeftButton, {}, removes[0]->rect().center());
    ASSERT_EQ(state.screenshots().size(), 4u);
    EXPECT_EQ(state.screenshots()[0].id, second);
    // Screenshots compare as whole values, so the last one is the same entry as before.
    EXPECT_EQ(state.screenshots()[3], before[4]);
    EXPECT_TRUE(state.errorMessage());
    EXPECT_EQ(count(*sheet, "screenshotTile"), 4);
}

TEST_F(FeedbackSheetTest, PickKeepsOrderMimeTableAndLimitsAndNeverReadsAnOversizedFile) {
    auto sheet = makeSheet();
    auto& state = sheet->state();
    // A folder named like a PNG, which cannot be read as a file.
    std::filesystem::create_directories(folder_ / "a-folder.png");
    pick(*sheet, std::vector<std::filesystem::path>{file("one.JPG", 10), file("empty.png", 0), folder_ / "a-folder.png",
                                                    folder_ / "missing.png", file("two.jpe", 10), file("three.WebP", 10),
                                                    file("four.gif", 10)});
    // Extensions match regardless of case. .jpe gets image/png, the type an extension outside the
    // table receives here. The empty file, the folder and the missing path leave no entries.
    EXPECT_EQ(names(state.screenshots()), (std::vector<std::string>{"one.JPG image/jpeg", "two.jpe image/png",
                                                                    "three.WebP image/webp", "four.gif image/gif"}));
    EXPECT_FALSE(state.errorMessage());  // unreadable and empty files are skipped silently
    // The fake dialog counts how often it was shown: once per pick.
    EXPECT_EQ(dialog_->runs, 1);

    // A cancelled dialog changes nothing but the error it cleared.
    state.setErrorMessage("old");
    pick(*sheet, std::nullopt);
    EXPECT_FALSE(state.errorMessage());
    EXPECT_EQ(state.screenshots().size(), 4u);

    // Five at most: the fifth is added, then the rest stop with the too-many text.
    pick(*sheet, std::vector<std::filesystem::path>{file("five.jpeg", maxBytes), file("six.png", 10)});
    EXPECT_EQ(state.screenshots().size(), 5u);
    EXPECT_EQ(state.screenshots()[4].filename, "five.jpeg");
    EXPECT_EQ(state.screenshots()[4].data.size(), maxBytes);
    EXPECT_EQ(state.errorMessage(), "You can attach up to 5 screenshots.");

    // With three attached, four picked: the first two are added, the last two ignored.
    auto again = makeSheet();
    pick(*again, std::vector<std::filesystem::path>{file("a.png", 1), file("b.png", 2), file("c.png", 3)});
    // Three plus four would be seven, so d and e fill the two free places and f and g are dropped
    // with the count error.
    pick(*again, std::vector<std::filesystem::path>{file("d.png", 4), file("e.png", 5), file("f.png", 6), file("g.png", 7)});
    EXPECT_EQ(names(again->state().screenshots()),
              (std::vector<std::string>{"a.png image/png", "b.png image/png", "c.png image/png", "d.png image/png",
                                        "e.png image/png"}));
    EXPECT_EQ(again->state().errorMessage(), "You can attach up to 5 screenshots.");

    // An oversized file among small ones is skipped with its text; the small ones are added. A
    // file of gigabytes is judged by its size alone: not a byte of it is read (the kernel tells
    // of every read of the file).
    auto third = makeSheet(VexoLanguage::tr);
    const auto huge = folder_ / "huge.png";
    test::writeFile(huge, "");
    // Grows an empty file to 6 GiB (6 << 30 bytes) without writing its content.
    std::filesystem::resize_file(huge, std::uintmax_t{6} << 30);
    // inotify queues an IN_ACCESS event for each read of the watched file. The nonblocking
    // descriptor makes the later read return at once instead of waiting.
    const int reads = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(reads, 0);
    ASSERT_GE(::inotify_add_watch(reads, huge.c_str(), IN_ACCESS), 0);
    pick(*third, std::vector<std::filesystem::path>{file("small1.png", 5), huge, file("over.png", maxBytes + 1),
                                                    file("small2.gif", 5)});
    // Room for one event plus its optional name, aligned as the event structure needs.
    alignas(inotify_event) char event[sizeof(inotify_event) + 256];
    // A nonblocking read fails only when no event is queued, so a negative result means no read of
    // the huge file took place.
    EXPECT_LT(::read(reads, event, sizeof event), 0) << "the huge file was read";
    ::close(reads);
    EXPECT_EQ(names(third->state().screenshots()),
              (std::vector<std::string>{"small1.png image/png", "small2.gif image/gif"}));
    // The interface language (English) chooses the oversized text, not the sheet's Turkish.
    EXPECT_EQ(third->state().errorMessage(), "Each screenshot must be smaller than 5 MB.");
    // Picking files leaves the status hint unset.
    EXPECT_FALSE(third->state().statusHint());
}

TEST_F(FeedbackSheetTest, SubmitRunsOffTheMainThreadThenShowsTheReceiptAndStartsOver) {
    // The reply comes after 300 ms, leaving time to check the busy state while the request is in
    // flight.
    site_.route("POST", "/api/v1/feedback",
                StubResponse::json(201, R"({"reference_code":"FB-1","attachments_count":1})").after(300ms));
    auto sheet = makeSheet(VexoLanguage::en);
    auto& state = sheet->state();
    // A new sheet starts on the feature topic.
    EXPECT_EQ(state.kind(), VexoFeedbackKind::feature);
    click(*sheet, "topic.bug");
    EXPECT_EQ(state.kind(), VexoFeedbackKind::bug);
    // Spaces typed around the address stay in state; the request body below shows the address sent
    // trimmed.
    QTest::keyClicks(find<QLineEdit>(*sheet, "emailField"), " ada@example.org ");
    QTest::keyClicks(find<QLineEdit>(*sheet, "nameField"), "Ada");
    QTest::keyClicks(find<QLineEdit>(*sheet, "subjectField"), "Fan curve");
    QTest::keyClicks(find<QPlainTextEdit>(*sheet, "messageEditor"), "Resets after sleep.");
    EXPECT_EQ(state.email(), " ada@example.org ");  // kept as typed
    EXPECT_EQ(state.message(), "Resets after sleep.");
    clipboard_->dataByType["image/png"] = encoded("PNG");
    click(*sheet, "pasteButton");

    click(*sheet, "sendButton");
    auto* send = find<VexoProminentButton>(*sheet, "sendButton");
    EXPECT_TRUE(state.isSubmitting());
    EXPECT_FALSE(send->isEnabled());
    EXPECT_TRUE(send->isBusy());
    EXPECT_EQ(send->text(), "Sending…");
    // The other controls still work; the upload under way keeps what it took.
    click(*sheet, "pasteButton");
    // The second paste joins the form, yet the request already in flight carries only one
    // screenshot, as attachments_count and the body show.
    EXPECT_EQ(state.screenshots().size(), 2u);
    click(*sheet, "sendButton");  // disabled: no second upload

    // QTRY polls while running the event loop, which lets the background result come back to the
    // main thread.
    QTRY_VERIFY_WITH_TIMEOUT(state.receipt().has_value(), 5000);
    EXPECT_FALSE(state.isSubmitting());
    // The reply has no message, yet the receipt holds the English thank-you text.
    EXPECT_EQ(*state.receipt(), (VexoFeedbackReceipt{"FB-1", 1, "Thank you! Your feedback has been received."}));
    ASSERT_EQ(site_.requestCount(), 1u);
    const std::string body = site_.requests()[0].body;
    // Multipart fields are matched together with their CRLF framing, so a field name must be
    // followed by exactly this value.
    EXPECT_NE(body.find("name=\"type\"\r\n\r\nbug\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"email\"\r\n\r\nada@example.org\r\n"), std::string::npos);
    EXPECT_NE(body.find("name=\"subject\"\r\n\r\nFan curve\r\n"), std::string::npos);
    EXPECT_EQ(body.find("screenshots[]"), body.rfind("screenshots[]"));  // one screenshot went

    // The receipt card replaces the composer.
    EXPECT_EQ(find(*sheet, "composer"), nullptr);
    ASSERT_NE(find(*sheet, "receiptCard"), nullptr);
    EXPECT_EQ(find<QLabel>(*sheet, "referenceChip")->text(), "Reference: FB-1");
    EXPECT_EQ(find<QLabel>(*sheet, "attachmentsText")->text(), QStringLiteral("\U0001F4F8 1"));
    EXPECT_EQ(find<QLabel>(*sheet, "receiptMessage")->text(), "Thank you! Your feedback has been received.");
    // Done calls the close action once; the sheet itself stays, so start over can be pressed next.
    click(*sheet, "doneButton");
    EXPECT_EQ(closes_, 1);

    // Start over clears the receipt, subject, message and screenshots but keeps the topic, email,
    // name and the last status hint, and the rebuilt fields show the same values.
    click(*sheet, "startOverButton");
    EXPECT_FALSE(state.receipt());
    EXPECT_TRUE(state.subject().empty());
    EXPECT_TRUE(state.message().empty());
    EXPECT_TRUE(state.screenshots().empty());
    EXPECT_EQ(state.kind(), VexoFeedbackKind::bug);
    EXPECT_EQ(state.email(), " ada@example.org ");
    EXPECT_EQ(state.senderName(), "Ada");
    EXPECT_EQ(state.statusHint(), "Screenshot pasted from clipboard.");
    EXPECT_NE(find(*sheet, "composer"), nullptr);
    EXPECT_EQ(find<QLineEdit>(*sheet, "subjectField")->text(), "");
    EXPECT_EQ(find<QPlainTextEdit>(*sheet, "messageEditor")->toPlainText(), "");
    EXPECT_EQ(find<QLineEdit>(*sheet, "emailField")->text(), " ada@example.org ");
    EXPECT_EQ(count(*sheet, "screenshotTile"), 0);
}

TEST_F(FeedbackSheetTest, TheDetailsEditorIsAtLeast105PointsAndGrowsWithItsText) {
    auto sheet = makeSheet();
    QWidget* frame = find(*sheet, "messageFrame");
    auto* editor = find<QPlainTextEdit>(*sheet, "messageEditor");
    ASSERT_NE(frame, nullptr);
    // The editor itself is 105 points, padded 6 on every side inside its frame.
    const auto expectMinimum = [&] {
        // 105 for the editor plus 6 of padding above and below gives the frame's 117.
        EXPECT_EQ(editor->height(), 105);
        EXPECT_EQ(frame->height(), 117);
        EXPECT_EQ(editor->mapTo(frame, QPoint(0, 0)), QPoint(6, 6));
    };
    expectMinimum();
    QTest::keyClicks(editor, "One line.");
    expectMinimum();
    // Twelve lines: taller than the minimum, every line shown without scrolling the editor.
    for (int line = 0; line < 11; ++line) QTest::keyClicks(editor, "\rAnother line.");
    // Polled because the frame grows after the text change is laid out, not during the key press.
    QTRY_VERIFY_WITH_TIMEOUT(frame->height() > 117, 2000);
    EXPECT_EQ(frame->height(), frame->sizeHint().height());
    // The frame is its own size hint and the editor fills it minus the 12 points of padding.
    EXPECT_EQ(editor->height(), frame->height() - 12);
    // A scroll range of zero means every line fits without scrolling.
    EXPECT_EQ(editor->verticalScrollBar()->maximum(), 0);
    // Emptied again: back to the minimum.
    editor->clear();
    QTRY_COMPARE_WITH_TIMEOUT(frame->height(), 117, 2000);
    expectMinimum();
}

TEST_F(FeedbackSheetTest, AFailedSendKeepsTheFormAndTheNextSendClearsTheError) {
    // A 413 reply with an empty message, delayed 200 ms.
    site_.route("POST", "/api/v1/feedback", StubResponse::json(413, R"({"message":""})").after(200ms));
    auto sheet = makeSheet();
    auto& state = sheet->state();
    QTest::keyClicks(find<QLineEdit>(*sheet, "emailField"), "ada@example");
    QTest::keyClicks(find<QPlainTextEdit>(*sheet, "messageEditor"), "Resets after sleep.");
    clipboard_->dataByType["image/png"] = encoded("PNG");
    click(*sheet, "pasteButton");
    click(*sheet, "sendButton");
    // 'ada@example' is refused before any request goes out, as the zero request count below shows,
    // while the message and screenshot stay.
    QTRY_VERIFY_WITH_TIMEOUT(!state.isSubmitting(), 5000);
    EXPECT_EQ(state.errorMessage(), "Please enter a valid email address.");
    ASSERT_NE(find(*sheet, "errorBanner"), nullptr);
    EXPECT_EQ(find<QLabel>(*sheet, "errorText")->text(), "Please enter a valid email address.");
    EXPECT_EQ(state.message(), "Resets after sleep.");
    EXPECT_EQ(state.screenshots().size(), 1u);
    EXPECT_EQ(site_.requestCount(), 0u);

    QTest::keyClicks(find<QLineEdit>(*sheet, "emailField"), ".org");
    click(*sheet, "sendButton");
    EXPECT_FALSE(state.errorMessage());  // cleared at once
    EXPECT_EQ(find(*sheet, "errorBanner"), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(!state.isSubmitting(), 5000);
    // With an empty server message, the error falls back to the status code text.
    EXPECT_EQ(state.errorMessage(), "HTTP 413");
    EXPECT_FALSE(state.receipt());
    // The address is stored without the surrounding text change; typing ".org" completed it in
    // place.
    EXPECT_EQ(state.email(), "ada@example.org");
    // After a failed send, the button drops its busy label and shows the idle send text again.
    EXPECT_EQ(find<VexoProminentButton>(*sheet, "sendButton")->text(), "Send Feedback");
}

TEST_F(FeedbackSheetTest, BrowserCloseControlsAndDirection) {
    auto sheet = makeSheet(VexoLanguage::tr);
    // The new_app topic sets kind newApp and type=new_app in the browser address.
    click(*sheet, "topic.new_app");
    click(*sheet, "openInBrowserButton");
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].rfind(site_.baseURL() + "/tr/geri-bildirim?type=new_app&source=desktop_app&os=", 0), 0u);
    EXPECT_EQ(sheet->state().kind(), VexoFeedbackKind::newApp);
    EXPECT_EQ(find<QLabel>(*sheet, "versionText")->text(), "VexoKesra v1.2.0");
    EXPECT_EQ(find<VexoProminentButton>(*sheet, "sendButton")->text(), "Geri Bildirimi Gönder");

    click(*sheet, "closeButton");
    EXPECT_EQ(closes_, 1);
    // Escape pressed inside a field also calls the close action.
    QTest::keyClick(find<QLineEdit>(*sheet, "emailField"), Qt::Key_Escape);
    EXPECT_EQ(closes_, 2);
    EXPECT_EQ(sheet->layoutDirection(), Qt::LeftToRight);
    EXPECT_GE(sheet->minimumWidth(), VexoFeedbackSheet::kMinimumWidth);
    EXPECT_GE(sheet->minimumHeight(), VexoFeedbackSheet::kMinimumHeight);

    // Without a close action: no close button, no Escape, no "Done".
    auto open = makeSheet(VexoLanguage::en, false);
    EXPECT_EQ(find(*open, "closeButton"), nullptr);
    QTest::keyClick(find<QLineEdit>(*open, "emailField"), Qt::Key_Escape);
    EXPECT_EQ(closes_, 2);
    // Setting the receipt directly switches the sheet to its receipt view.
    open->state().setReceipt(VexoFeedbackReceipt{"R", 0, "ok"});
    EXPECT_EQ(find(*open, "doneButton"), nullptr);
    EXPECT_NE(find(*open, "startOverButton"), nullptr);
    EXPECT_EQ(find(*open, "attachmentsText"), nullptr);  // no attachments: the reference alone

    // Right to left: the close button at the left, the send button at the left end of its row.
    auto arabic = makeSheet(VexoLanguage::ar);
    // Arabic flips the whole sheet to right-to-left, so the layout below mirrors the English one.
    EXPECT_EQ(arabic->layoutDirection(), Qt::RightToLeft);
    // The x position of a named widget in the sheet's own coordinates, so positions from different
    // rows compare directly.
    const auto x = [&](const char* name) { return find(*arabic, name)->mapTo(arabic.get(), QPoint(0, 0)).x(); };
    EXPECT_LT(x("closeButton"), x("brandMark"));
    EXPECT_LT(x("sendButton"), x("versionText"));
    EXPECT_LT(x("versionText"), x("openInBrowserButton"));
}

TEST_F(FeedbackSheetTest, AnUploadOutlivesItsSheet) {
    site_.route("POST", "/api/v1/feedback", StubResponse::json(200, "{}"));
    std::vector<std::function<void()>> jobs;
    // Background jobs are queued instead of run, so the test decides when the upload happens.
    runInBackground_ = [&](std::function<void()> job) { jobs.push_back(std::move(job)); };
    auto sheet = makeSheet();
    sheet->state().setEmail("ada@example.org");
    sheet->state().setMessage("Resets after sleep.");
    // Calls submit directly, without the button, after setting the fields in state.
    sheet->submitFeedback();
    ASSERT_EQ(jobs.size(), 1u);
    sheet.reset();  // closed while the upload waits
    // Runs the queued upload on another thread after the sheet has been destroyed.
    std::thread worker(jobs[0]);
    worker.join();
    // Delivers anything the job posted back to the main thread and runs deferred deletions, with
    // no sheet left to receive them.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The upload still reached the server even though its sheet was gone.
    EXPECT_EQ(site_.requestCount(), 1u);
}

}  // namespace
}  // namespace vexo
