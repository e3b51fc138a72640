/*
 * Tests the feedback service end to end. They cover the multipart upload it sends to a loopback
 * stub site through a real curl session, the order of its input checks, how it reads replies and
 * reports failures to send, and where its base URL comes from. They also cover the web form
 * address it builds and its helpers for slugs, system lines, app names and file sizes. The fixture
 * removes the base-URL environment variable, swaps the standard user defaults for a store in a
 * temporary folder and fixes the interface language to English. It restores the previous defaults
 * when each test ends, and uploads go to the stub's base URL unless a test passes another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/MachineFacts/FakeMachineFacts.hpp"
#include "Support/LoopbackStubServer.hpp"
#include "Support/RecordingHTTPSession.hpp"
#include "VexoKit/Cloud/CurlHTTPSession.hpp"
#include "VexoKit/Cloud/VexoFeedbackService.hpp"
#include "VexoKit/Utilities/UserDefaults.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackStubServer;
using test::ScopedEnv;
using test::StubRequest;
using test::StubResponse;

// Path under the base URL that uploads post to.
constexpr const char* uploadPath = "/api/v1/feedback";

// Each screenshot gets a fresh random id; only filename, type and bytes matter to the tests.
VexoFeedbackScreenshot shot(std::string filename, std::string mimeType, std::string data) {
    return {UUID::random(), std::move(filename), std::move(mimeType), std::move(data)};
}

/// A feedback site on 127.0.0.1, the process's settings for the site out of the way, and the
/// interface language fixed to English for the error texts.
class FeedbackServiceTest : public ::testing::Test {
protected:
    // An empty value removes the variable for the fixture's lifetime, so only each test's own
    // settings steer the base URL.
    FeedbackServiceTest() : noVariable_("MORVANE_FEEDBACK_BASE_URL", std::nullopt) {
        previousDefaults_ = UserDefaults::standard();
        UserDefaults::setStandard(std::make_shared<UserDefaults>("feedback-test", folder_ / "defaults"));
        VexoLanguage::setCurrent(VexoLanguage::en);
    }
    // Puts back the defaults store that was active before, so later tests see none of this test's
    // settings.
    ~FeedbackServiceTest() override { UserDefaults::setStandard(previousDefaults_); }

    // The email's surrounding spaces and line break test trimming; screenshots start empty.
    struct Report {
        std::string appName = "VexoKesra";
        VexoAppVersion version{"1.2.0", "103"};
        VexoFeedbackKind kind = VexoFeedbackKind::bug;
        std::string email = "  ada@example.org \n";
        std::string senderName = "Ada";
        std::string subject = "Fan curve resets";
        std::string message = "The custom fan curve resets after sleep.";
        std::vector<VexoFeedbackScreenshot> screenshots;
        VexoLanguage language = VexoLanguage::en;
    };

    VexoFeedbackReceipt submit(const Report& report) {
        return VexoFeedbackService::submit(report.appName, report.version, report.kind, report.email,
                                           report.senderName, report.subject, report.message, report.screenshots,
                                           report.language, site_.baseURL(), session_);
    }
    // Returns the error the upload throws. If nothing is thrown, it records a test failure and
    // returns an invalidEndpoint error so the caller's checks still run and fail.
    VexoFeedbackError failure(const Report& report) {
        try {
            submit(report);
        } catch (const VexoFeedbackError& error) {
            return error;
        }
        ADD_FAILURE() << "the upload did not fail";
        return VexoFeedbackError::invalidEndpoint();
    }

    // Declared first, so the folder exists before the constructor body builds the defaults store
    // inside it.
    test::TempDir folder_;
    ScopedEnv noVariable_;
    std::shared_ptr<UserDefaults> previousDefaults_;
    LoopbackStubServer site_;
    CurlHTTPSession session_;
};

TEST_F(FeedbackServiceTest, SendsTheExactMultipartFormWithItsHeadersInOrder) {
    site_.route("POST", uploadPath, StubResponse::json(201, R"({"reference_code":"FB-42","attachments_count":2})"));
    Report report;
    // A sender name of only spaces leaves the sender_name field out of the form.
    report.senderName = "  ";  // left out
    // The quotes and line break in the first filename must be dropped from its part header; the
    // length argument keeps the NUL bytes in the image data.
    report.screenshots = {shot("shot \"one\"\r\n.png", "image/png", std::string("\x89PNG\r\n\x1a\n\0\1", 10)),
                          shot("photo.JPG", "image/jpeg", "jpegbytes")};
    const auto receipt = submit(report);
    // The reply carries no message, so the receipt gets the thank-you text in the report's
    // language.
    EXPECT_EQ(receipt, (VexoFeedbackReceipt{"FB-42", 2, "Thank you! Your feedback has been received."}));

    const auto requests = site_.requests();
    ASSERT_EQ(requests.size(), 1u);
    const StubRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, uploadPath);

    const auto contentType = request.header("Content-Type").value_or("");
    std::smatch match;
    // The boundary is a fixed prefix and an upper-case UUID: 13 plus 36 characters give the 49
    // checked below.
    const std::regex form("multipart/form-data; boundary=(VexoFeedback-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})");
    ASSERT_TRUE(std::regex_match(contentType, match, form)) << contentType;
    const std::string boundary = match[1];
    EXPECT_EQ(boundary.size(), 49u);
    EXPECT_EQ(request.header("Accept"), "application/json");
    EXPECT_EQ(request.header("User-Agent"), "Morvane/VexoKesra VexoKit");
    // Index of the first header with that name, used to check that the three headers come in
    // order.
    const auto position = [&](std::string_view name) {
        return std::find_if(request.headers.begin(), request.headers.end(),
                            [&](const auto& h) { return h.first == name; }) -
               request.headers.begin();
    };
    EXPECT_LT(position("Content-Type"), position("Accept"));
    EXPECT_LT(position("Accept"), position("User-Agent"));

    const auto part = [&](std::string_view name, std::string_view value) {
        return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + std::string(name) + "\"\r\n\r\n" +
               std::string(value) + "\r\n";
    };
    // Fields come in a fixed order, each as its own part. The email is trimmed, only the version
    // string is sent without the build number, the first filename loses its quotes and line break,
    // and the closing boundary ends in two dashes and CRLF.
    const std::string expected =
        part("type", "bug") + part("program_slug", "vexokesra") + part("program_name", "VexoKesra") +
        part("email", "ada@example.org") + part("subject", "Fan curve resets") +
        part("message", "The custom fan curve resets after sleep.") + part("app_version", "1.2.0") +
        part("os_info", VexoFeedbackService::currentOSDescription()) + part("locale", "en") +
        part("source", "desktop_app") + "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"shot one.png\"\r\n"
        "Content-Type: image/png\r\n\r\n" +
        std::string("\x89PNG\r\n\x1a\n\0\1", 10) + "\r\n--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"screenshots[]\"; filename=\"photo.JPG\"\r\n"
        "Content-Type: image/jpeg\r\n\r\njpegbytes\r\n--" +
        boundary + "--\r\n";
    EXPECT_EQ(request.body, expected);
}

// An empty name and an empty version string leave program_name and app_version out; the build
// number alone is not sent.
TEST_F(FeedbackServiceTest, FieldsFollowTheKindTheSubjectRuleAndLeaveEmptyValuesOut) {
    site_.route("POST", uploadPath, StubResponse::json(200, "{}"));
    Report report;
    report.appName = "";
    report.version = {"", "7"};
    report.kind = VexoFeedbackKind::newApp;
    // After trimming, this subject has two characters and is replaced, while the three-character
    // one below is kept.
    report.subject = " ab ";
    report.language = VexoLanguage::tr;
    submit(report);

    // This name has no letters or digits, so its slug is empty: program_slug is left out while
    // program_name keeps the raw text.
    report.appName = "*** ***";
    report.kind = VexoFeedbackKind::feature;
    report.subject = " abc ";
    submit(report);

    const auto requests = site_.requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto names = [](const std::string& body) {
        std::vector<std::string> out;
        // Matches only plain fields, whose name is followed by a blank line, and takes each value
        // up to the next CR.
        const std::regex name("name=\"([^\"]+)\"\r\n\r\n([^\r]*)\r\n");
        for (std::sregex_iterator it(body.begin(), body.end(), name), end; it != end; ++it)
            out.push_back((*it)[1].str() + "=" + (*it)[2].str());
        return out;
    };
    const std::string os = VexoFeedbackService::currentOSDescription();
    // A new-app idea always carries the slug "new_app"; the short subject becomes the name, an em
    // dash and the kind's title in the upload's language.
    EXPECT_EQ(names(requests[0].body),
              (std::vector<std::string>{"type=new_app", "program_slug=new_app", "email=ada@example.org",
                                        "sender_name=Ada", "subject= — Yeni Program Fikri",
                                        "message=The custom fan curve resets after sleep.", "os_info=" + os,
                                        "locale=tr", "source=desktop_app"}));
    EXPECT_EQ(names(requests[1].body),
              (std::vector<std::string>{"type=feature", "program_name=*** ***", "email=ada@example.org",
                                        "sender_name=Ada", "subject=abc",
                                        "message=The custom fan curve resets after sleep.", "os_info=" + os,
                                        "locale=tr", "source=desktop_app"}));
    // The User-Agent carries the raw application name, not the slug.
    EXPECT_EQ(requests[1].header("User-Agent"), "Morvane/*** *** VexoKit");
}

TEST_F(FeedbackServiceTest, ValidatesInOrderBeforeSendingAnything) {
    // A screenshot of exactly maxScreenshotBytes is accepted; one byte more is refused.
    const std::string ok = std::string(VexoFeedbackService::maxScreenshotBytes, 'x');
    const std::string over = ok + "x";
    struct Case {
        std::string email;
        std::string message;
        std::vector<std::string> sizes;
        std::optional<VexoFeedbackError::Kind> failure;
        std::string english;
    };
    // Checks run email, message, screenshot count, then each screenshot's size, and the first
    // failure wins. The empty-email case also has six oversized screenshots and still reports the
    // email, and the six-screenshot case reports the count though one is oversized. An email
    // failing for lack of a dot or with a dot at its end is refused. The message is trimmed and
    // must keep 10 characters, so " 012345678 " with 9 fails.
    const std::vector<Case> cases{
        {"a@b.c", "0123456789", {}, std::nullopt, ""},
        {" a.b@c \n", "  0123456789  ", {}, std::nullopt, ""},  // "." before "@" passes too
        {"ab@cd", "0123456789", {}, VexoFeedbackError::Kind::invalidEmail, "Please enter a valid email address."},
        {"a@b.", "0123456789", {}, VexoFeedbackError::Kind::invalidEmail, "Please enter a valid email address."},
        {"", "", {over, over, over, over, over, over}, VexoFeedbackError::Kind::invalidEmail,
         "Please enter a valid email address."},
        {"a@b.c", " 012345678 ", {}, VexoFeedbackError::Kind::messageTooShort,
         "Please write a bit more detail (at least 10 characters)."},
        {"a@b.c", "çççççççççç", {}, std::nullopt, ""},  // characters, not bytes
        {"a@b.c", "0123456789", {"1", "2", "3", "4", "5", over}, VexoFeedbackError::Kind::tooManyScreenshots,
         "You can attach up to 5 screenshots."},
        {"a@b.c", "0123456789", {ok, "2", ok}, std::nullopt, ""},
        {"a@b.c", "0123456789", {"1", over, "3"}, VexoFeedbackError::Kind::screenshotTooLarge,
         "Each screenshot must be smaller than 5 MB."},
    };
    site_.route("POST", uploadPath, StubResponse::json(200, "{}"));
    std::size_t sent = 0;
    for (const auto& c : cases) {
        Report report;
        report.email = c.email;
        report.message = c.message;
        for (const auto& bytes : c.sizes) report.screenshots.push_back(shot("s.png", "image/png", bytes));
        if (!c.failure) {
            EXPECT_NO_THROW(submit(report)) << c.email << " / " << c.message;
            EXPECT_EQ(site_.requestCount(), ++sent);
            continue;
        }
        const auto error = failure(report);
        EXPECT_EQ(error.kind(), *c.failure) << c.email << " / " << c.message;
        EXPECT_EQ(error.description(VexoLanguage::en), c.english);
        // With no language given, the description follows the current language, which the fixture
        // set to English.
        EXPECT_EQ(error.description(), c.english);
        // The request count stays where it was, so a failed check sends nothing.
        EXPECT_EQ(site_.requestCount(), sent) << "nothing is sent after a failed check";
    }
    // Turkish texts, with the given limit filled in.
    EXPECT_EQ(VexoFeedbackError::tooManyScreenshots(5).description(VexoLanguage::tr),
              "En fazla 5 ekran görüntüsü ekleyebilirsiniz.");
    EXPECT_EQ(VexoFeedbackError::screenshotTooLarge(5).description(VexoLanguage::tr),
              "Her ekran görüntüsü en fazla 5 MB olabilir.");
    EXPECT_EQ(VexoFeedbackError::invalidEmail().description(VexoLanguage::tr),
              "Lütfen geçerli bir e-posta adresi girin.");
}

TEST_F(FeedbackServiceTest, ReadsAcceptedAndRejectedReplies) {
    struct Case {
        StubResponse reply;
        VexoLanguage language;
        std::optional<VexoFeedbackReceipt> receipt;
        std::string rejection;
    };
    // Any 2xx status is accepted. A missing, non-JSON or non-object body gives the default
    // receipt: reference VEXO-FB-OK, one attachment and the thank-you text in the report's
    // language. A wrongly typed field also falls back, but an empty message string is kept as
    // given. A rejection shows the server's message when it is non-empty and otherwise "HTTP" and
    // the status, the same text in every language.
    const std::vector<Case> cases{
        {StubResponse::text(200, ""), VexoLanguage::en,
         VexoFeedbackReceipt{"VEXO-FB-OK", 1, "Thank you! Your feedback has been received."}, ""},
        {StubResponse::text(204, "not json"), VexoLanguage::tr,
         VexoFeedbackReceipt{"VEXO-FB-OK", 1, "Teşekkürler! Geri bildiriminiz bize ulaştı."}, ""},
        {StubResponse::json(200, R"([1,2])"), VexoLanguage::en,
         VexoFeedbackReceipt{"VEXO-FB-OK", 1, "Thank you! Your feedback has been received."}, ""},
        {StubResponse::json(202, R"({"reference_code":7,"attachments_count":"3","message":""})"), VexoLanguage::en,
         VexoFeedbackReceipt{"VEXO-FB-OK", 1, ""}, ""},
        {StubResponse::json(201, R"({"reference_code":"FB-9","attachments_count":0,"message":"Got it"})"),
         VexoLanguage::en, VexoFeedbackReceipt{"FB-9", 0, "Got it"}, ""},
        {StubResponse::json(413, R"({"message":"Too big for us"})"), VexoLanguage::en, std::nullopt, "Too big for us"},
        {StubResponse::json(413, R"({"message":""})"), VexoLanguage::en, std::nullopt, "HTTP 413"},
        {StubResponse::text(413, "<html>nope</html>"), VexoLanguage::en, std::nullopt, "HTTP 413"},
        {StubResponse::json(500, R"({"error":"x"})"), VexoLanguage::en, std::nullopt, "HTTP 500"},
    };
    for (const auto& c : cases) {
        site_.route("POST", uploadPath, c.reply);
        Report report;
        report.language = c.language;
        // Each upload carries one screenshot, the same count as the default receipt's.
        report.screenshots = {shot("a.png", "image/png", "png")};
        if (c.receipt) {
            EXPECT_EQ(submit(report), *c.receipt) << c.reply.status << " " << c.reply.body;
            continue;
        }
        const auto error = failure(report);
        EXPECT_EQ(error.kind(), VexoFeedbackError::Kind::serverRejected);
        EXPECT_EQ(error.description(VexoLanguage::en), c.rejection);
        EXPECT_EQ(error.description(VexoLanguage::tr), c.rejection);
    }
}

TEST_F(FeedbackServiceTest, NoReplyAndUnsendableRequestsAreNetworkFailures) {
    // The stub closes the connection without answering. The description names the site's domain
    // and points to the browser form, in both languages.
    site_.route("POST", uploadPath, StubResponse::closeWithoutReply());
    const auto dropped = failure({});
    EXPECT_EQ(dropped.kind(), VexoFeedbackError::Kind::networkFailure);
    EXPECT_EQ(dropped.description(VexoLanguage::en).rfind("Could not reach morvane.invalid (", 0), 0u)
        << dropped.description(VexoLanguage::en);
    EXPECT_NE(dropped.description(VexoLanguage::en).find("). You can open the feedback page in your browser instead."),
              std::string::npos);
    EXPECT_EQ(dropped.description(VexoLanguage::tr).rfind("morvane.invalid adresine ulaşılamadı (", 0), 0u);

    // A line break in the application's name would split the User-Agent header: the request is
    // refused before anything is sent, and the refusal is reported.
    site_.route("POST", uploadPath, StubResponse::json(200, "{}"));
    Report injected;
    // The CR LF pair in the name would start a new header line.
    injected.appName = "Vexo\r\nX-Injected: 1";
    const auto refused = failure(injected);
    EXPECT_EQ(refused.kind(), VexoFeedbackError::Kind::networkFailure);
    EXPECT_EQ(refused.detail(), "A request header holds a line break.");
    // The count stays at one, so the refused request never left.
    EXPECT_EQ(site_.requestCount(), 1u);  // only the dropped one above

    // A token cancelled before the call makes the upload end as a network failure too.
    HTTPCancellation cancelled;
    cancelled.cancel();
    Report report;
    try {
        VexoFeedbackService::submit(report.appName, report.version, report.kind, report.email, report.senderName,
                                    report.subject, report.message, {}, report.language, site_.baseURL(), session_,
                                    &cancelled);
        ADD_FAILURE() << "a cancelled upload succeeded";
    } catch (const VexoFeedbackError& error) {
        EXPECT_EQ(error.kind(), VexoFeedbackError::Kind::networkFailure);
    }
}

TEST_F(FeedbackServiceTest, ResolvesTheBaseURLAndRejectsForeignSchemesFromOutside) {
    // A non-blank argument wins. It is trimmed and loses trailing slashes, and it is taken even
    // when nothing but slashes is left, which gives an empty base.
    const std::string builtIn(VexoFeedbackService::defaultBaseURL);
    EXPECT_EQ(VexoFeedbackService::siteDomain(), "morvane.invalid");
    EXPECT_EQ(VexoFeedbackService::resolvedBaseURL(std::nullopt), builtIn);
    EXPECT_EQ(VexoFeedbackService::resolvedBaseURL(" \n "), builtIn);
    EXPECT_EQ(VexoFeedbackService::resolvedBaseURL("  https://override.example/ \n"), "https://override.example");
    EXPECT_EQ(VexoFeedbackService::resolvedBaseURL("///"), "");  // only slashes: the empty base

    // The defaults entry is used when there is no argument and no variable, trimmed and with every
    // trailing slash removed.
    UserDefaults::standard()->set("com.morvane.feedbackBaseURL", " https://defaults.example// ");
    EXPECT_EQ(VexoFeedbackService::resolvedBaseURL(std::nullopt), "https://defaults.example");
    {
        // The variable comes before the defaults entry but after a non-blank argument.
        ScopedEnv variable("MORVANE_FEEDBACK_BASE_URL", " http://127.0.0.1:8080/ ");
        EXPECT_EQ(VexoFeedbackService::resolvedBaseURL("  "), "http://127.0.0.1:8080");
        EXPECT_EQ(VexoFeedbackService::resolvedBaseURL("https://override.example"), "https://override.example");
    }
    {
        // A blank variable counts as unset, so the defaults entry is used again.
        ScopedEnv blank("MORVANE_FEEDBACK_BASE_URL", "   ");
        EXPECT_EQ(VexoFeedbackService::resolvedBaseURL(std::nullopt), "https://defaults.example");
    }
    // From outside the program only web addresses count; anything else gives the built-in site.
    for (const char* foreign : {"file:///etc/passwd", "javascript:alert(1)", "ftp://files.example", "///",
                                "https://", "not a url"}) {
        {
            ScopedEnv variable("MORVANE_FEEDBACK_BASE_URL", foreign);
            EXPECT_EQ(VexoFeedbackService::resolvedBaseURL(std::nullopt), builtIn) << foreign;
        }
        UserDefaults::standard()->set("com.morvane.feedbackBaseURL", foreign);
        EXPECT_EQ(VexoFeedbackService::resolvedBaseURL(std::nullopt), builtIn) << foreign;
    }
    // Clears the entry so the upload below follows the variable.
    UserDefaults::standard()->remove("com.morvane.feedbackBaseURL");

    // Without an override the upload goes to the resolved site; an empty base is no endpoint.
    site_.route("POST", uploadPath, StubResponse::json(200, "{}"));
    {
        // The trailing slash is stripped, so the upload reaches the stub's path.
        ScopedEnv variable("MORVANE_FEEDBACK_BASE_URL", site_.baseURL() + "/");
        Report report;
        VexoFeedbackService::submit(report.appName, report.version, report.kind, report.email, report.senderName,
                                    report.subject, report.message, {}, report.language, std::nullopt, session_);
        EXPECT_EQ(site_.requestCount(), 1u);
    }
    Report report;
    try {
        // An argument of only slashes resolves to an empty base, which is refused as
        // invalidEndpoint before anything is sent.
        VexoFeedbackService::submit(report.appName, report.version, report.kind, report.email, report.senderName,
                                    report.subject, report.message, {}, report.language, "///", session_);
        ADD_FAILURE() << "an empty base was accepted";
    } catch (const VexoFeedbackError& error) {
        EXPECT_EQ(error.kind(), VexoFeedbackError::Kind::invalidEndpoint);
        EXPECT_EQ(error.description(VexoLanguage::en), "Feedback server address could not be resolved.");
    }
}

TEST_F(FeedbackServiceTest, BuildsAndOpensTheWebFormAddress) {
    const std::string os = VexoFeedbackService::currentOSDescription();
    // Percent-encodes the system line the way the expected URLs do: letters, digits and the listed
    // marks stay, and every other byte becomes %XX in upper-case hex.
    std::string encodedOS;
    for (const char c : os) {
        const bool plain = std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~:/@!$'()*,;").find(c) != std::string_view::npos;
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned char>(c));
        encodedOS += plain ? std::string(1, c) : std::string(escape);
    }
    const VexoAppVersion version{"1.2.0", "103"};
    const std::string base = "https://site.example";
    // A trailing slash on the base is dropped. Turkish uses its own page path, and other languages
    // use their locale code and "feedback". The app parameter is the slug, and the build number is
    // not sent.
    EXPECT_EQ(VexoFeedbackService::webFeedbackURL("VexoKesra", version, VexoFeedbackKind::bug, VexoLanguage::tr, base + "/"),
              base + "/tr/geri-bildirim?type=bug&source=desktop_app&os=" + encodedOS + "&app=vexokesra&version=1.2.0");
    // The version is encoded, so "2.0 beta" becomes "2.0%20beta".
    EXPECT_EQ(VexoFeedbackService::webFeedbackURL("My App 2", {"2.0 beta", ""}, VexoFeedbackKind::newApp,
                                                  VexoLanguage::ptBR, base),
              base + "/pt-BR/feedback?type=new_app&source=desktop_app&os=" + encodedOS + "&app=myapp2&version=2.0%20beta");
    // A name with no slug and an empty version string leave app and version out of the query.
    EXPECT_EQ(VexoFeedbackService::webFeedbackURL("—", {"", "1"}, VexoFeedbackKind::general, VexoLanguage::zhHans, base),
              base + "/zh-Hans/feedback?type=general&source=desktop_app&os=" + encodedOS);
    // Without a base, the built-in site is used.
    EXPECT_EQ(VexoFeedbackService::webFeedbackURL("VexoKesra", version, VexoFeedbackKind::bug, VexoLanguage::en,
                                                  std::nullopt),
              std::string(VexoFeedbackService::defaultBaseURL) + "/en/feedback?type=bug&source=desktop_app&os=" +
                  encodedOS + "&app=vexokesra&version=1.2.0");
    // A base of only slashes gives no address at all.
    EXPECT_FALSE(VexoFeedbackService::webFeedbackURL("VexoKesra", version, VexoFeedbackKind::bug, VexoLanguage::en, "///"));

    std::vector<std::string> opened;
    const auto open = [&](const std::string& url) { opened.push_back(url); };
    // The address goes to the opener only when there is one and it is a web address, so the
    // slash-only and file bases open nothing.
    VexoFeedbackService::openInBrowser("VexoKesra", version, VexoFeedbackKind::feature, VexoLanguage::de, base, open);
    VexoFeedbackService::openInBrowser("VexoKesra", version, VexoFeedbackKind::feature, VexoLanguage::de, "///", open);
    VexoFeedbackService::openInBrowser("VexoKesra", version, VexoFeedbackKind::feature, VexoLanguage::de,
                                       "file:///tmp", open);
    ASSERT_EQ(opened.size(), 1u);  // no address, and no web address, open nothing
    EXPECT_EQ(opened[0].rfind(base + "/de/feedback?type=feature&", 0), 0u);
}

TEST(FeedbackService, SlugsOSLinesNamesAndSizes) {
    // Letters are lower-cased, non-ASCII ones included, and digits kept, while spaces,
    // punctuation, dashes and underscores are dropped; a name with nothing left gives an empty
    // slug.
    for (const auto& [name, slug] : std::vector<std::pair<std::string, std::string>>{
             {"My App 2", "myapp2"}, {"VexoKesra", "vexokesra"}, {"Çalışma Ağı!", "çalışmaağı"},
             {"Ünlü-Ψ_3½", "ünlüψ3½"}, {"!!! ---", ""}, {"", ""}, {"e\xCC\x81t\xC3\xA9", "e\xCC\x81t\xC3\xA9"}}) {
        EXPECT_EQ(VexoFeedbackService::normalizedAppSlug(name), slug) << name;
    }

    struct OSCase {
        std::map<std::string, std::string, std::less<>> strings;
        std::string os;
        std::string expected;
    };
    // The system line is the trimmed OS version and a processor label in parentheses. A brand
    // string loses its line break. A vendor-prefixed model on aarch64, and a brand string with
    // that prefix even with a NUL and more bytes after it, give a silicon label; otherwise the
    // machine name is used. With no facts and a blank version the line is just "Linux".
    const std::vector<OSCase> systems{
        {{{"machdep.cpu.brand_string", "Intel(R) Core(TM) i7-1165G7 @ 2.80GHz\n"}, {"hw.machine", "x86_64"}},
         "Debian GNU/Linux 12", "Debian GNU/Linux 12 (Intel(R) Core(TM) i7-1165G7 @ 2.80GHz)"},
        {{{"hw.model", "Apple MacBook Air (M2, 2022)"}, {"hw.machine", "aarch64"}}, "Fedora Linux Asahi Remix 40",
         "Fedora Linux Asahi Remix 40 (Apple Silicon)"},
        {{{"machdep.cpu.brand_string", std::string("Apple M1\0junk", 13)}}, "Ubuntu 24.04", "Ubuntu 24.04 (Apple Silicon)"},
        {{{"hw.model", "Apple thing"}, {"hw.machine", "x86_64"}}, "Arch Linux", "Arch Linux (x86_64)"},
        {{{"hw.model", "Raspberry Pi 4"}, {"hw.machine", "aarch64"}}, "Debian GNU/Linux 12", "Debian GNU/Linux 12 (aarch64)"},
        {{}, "  ", "Linux"},
    };
    for (const auto& c : systems) {
        platform::FakeMachineFacts facts;
        facts.strings = c.strings;
        facts.osVersion = c.os;
        EXPECT_EQ(VexoFeedbackService::osDescription(facts), c.expected);
    }
    // The real machine's line is not empty.
    EXPECT_FALSE(VexoFeedbackService::currentOSDescription().empty());

    VexoBundle bundle;
    // A blank display name is skipped for the trimmed bundle name, and the fallback is not used.
    bundle.infoDictionary = {{"CFBundleDisplayName", "  \n"}, {"CFBundleName", " VexoKesra "}};
    EXPECT_EQ(VexoFeedbackService::resolvedCurrentAppName(bundle, " Fallback "), "VexoKesra");
    // A display name that is not a string, with no bundle name, gives the process's short
    // invocation name rather than the fallback.
    bundle.infoDictionary = {{"CFBundleDisplayName", 12}};
    EXPECT_EQ(VexoFeedbackService::resolvedCurrentAppName(bundle, "x"), program_invocation_short_name);

    // Sizes step by 1000, with "Zero KB" for 0 and the singular "byte" for 1. 999,600 bytes rounds
    // to 1000 KB and so moves up to "1 MB", while 999,400 stays "999 KB". The cases show one
    // decimal in MB and two in GB.
    for (const auto& [bytes, text] : std::vector<std::pair<std::int64_t, std::string>>{
             {0, "Zero KB"}, {1, "1 byte"}, {999, "999 bytes"}, {1000, "1 KB"}, {14'400, "14 KB"},
             {999'400, "999 KB"}, {999'600, "1 MB"}, {1'500'000, "1.5 MB"}, {5'242'880, "5.2 MB"},
             {2'250'000'000, "2.25 GB"}}) {
        EXPECT_EQ(VexoFeedbackScreenshot::fileSizeText(bytes), text) << bytes;
    }
    // formattedSize gives the same text for the screenshot's byte count: 2048 bytes round to 2 KB.
    EXPECT_EQ(VexoFeedbackScreenshot({UUID::random(), "a", "image/png", std::string(2048, 'x')}).formattedSize(), "2 KB");
}

}  // namespace
}  // namespace vexo
