/*
 * Exercises VexoVisionServices text recognition, feature prints and image alignment. These run
 * both against the Linux engine, on pages rendered with Leptonica, and against FakeVisionEngine,
 * whose queued answers and recorded requests expose the order of passes. renderedPage draws lines
 * of text, saves them as PNG and reads the file back into an RGBA BitmapImage, so the recognizer
 * sees real glyph pixels. The fake-engine test pins a three-pass fallback: the chosen level with
 * the device left to the engine, then the chosen level on a listed CPU device, then the fast
 * level, with the last pass's error rethrown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <leptonica/allheaders.h>

#include <string>
#include <vector>

#include "KitTestSupport.hpp"
#include "Platform/VisionEngine/FakeVisionEngine.hpp"
#include "Platform/VisionEngine/LinuxVisionEngine.hpp"
#include "VexoKit/Vision/VexoVisionServices.hpp"

namespace vexo {
namespace {

using platform::BitmapImage;
using platform::FakeVisionEngine;
using platform::VisionEngine;
using platform::VisionError;
using Level = VisionEngine::RecognitionLevel;
using testing::ElementsAre;
using testing::HasSubstr;

/// Draws `lines` in black on a white page with Leptonica's built-in font, writes the page as a
/// PNG and reads that file back as the bitmap the services get.
BitmapImage renderedPage(const std::filesystem::path& png, const std::vector<std::string>& lines) {
    // Each line gets a 90-pixel band and the page has one spare band. With two lines the page is
    // 1400 by 270, and the lines are placed at y 90 and 180.
    constexpr int width = 1400;
    constexpr int lineHeight = 90;
    PIX* page = pixCreate(width, lineHeight * (static_cast<int>(lines.size()) + 1), 32);
    // pixSetAll sets every bit, which on a 32-bit page gives white.
    pixSetAll(page);
    L_BMF* font = bmfCreate(nullptr, 20);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // On a 32-bit page, 0x00000000 draws black. x is 40 and y follows the band.
        pixSetTextline(page, font, lines[i].c_str(), 0x00000000, 40, lineHeight * (static_cast<int>(i) + 1), nullptr,
                       nullptr);
    }
    bmfDestroy(&font);
    pixWrite(png.c_str(), page, IFF_PNG);
    pixDestroy(&page);

    BitmapImage image;
    PIX* read = pixRead(png.c_str());
    // If the file can't be read, an empty image comes back, and the caller's isValid assertion
    // catches it.
    if (read == nullptr) return image;
    // Converting to 32 bits lets pixGetRGBPixel read the image whatever depth it came back from
    // the file in.
    PIX* rgb = pixConvertTo32(read);
    image.width = static_cast<int>(pixGetWidth(rgb));
    image.height = static_cast<int>(pixGetHeight(rgb));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            l_int32 r = 0;
            l_int32 g = 0;
            l_int32 b = 0;
            pixGetRGBPixel(rgb, x, y, &r, &g, &b);
            // Pixels are appended row by row in RGBA order with alpha fixed at 255, so rgba ends
            // up width * height * 4 bytes long.
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                 static_cast<std::uint8_t>(b), 255});
        }
    }
    pixDestroy(&rgb);
    pixDestroy(&read);
    return image;
}

TEST(VexoVisionServices, ReadsTheLinesOfARenderedPage) {
    test::TempDir dir;
    const auto image = renderedPage(dir / "page.png", {"Fan speed 2400 RPM", "Battery health 97 percent"});
    ASSERT_TRUE(image.isValid());

    // The accurate and fast levels must both read the same two lines.
    for (const bool accurate : {true, false}) {
        const auto result = VexoVisionServices::recognizeText(image, {"en-US"}, accurate);
        EXPECT_EQ(result.fullText(), "Fan speed 2400 RPM\nBattery health 97 percent") << "accurate " << accurate;
        ASSERT_EQ(result.lines.size(), 2u);
        // Normalised boxes with the origin at the lower left: the first line is the upper one.
        const auto& first = result.lines[0].boundingBox;
        const auto& second = result.lines[1].boundingBox;
        EXPECT_GT(first.y, second.y);
        for (const auto& line : result.lines) {
            // Confidence must lie in (0.5, 1]. Boxes are normalised, so x + width and y + height
            // stay within 1.
            EXPECT_GT(line.confidence, 0.5f);
            EXPECT_LE(line.confidence, 1.0f);
            EXPECT_GT(line.boundingBox.x, 0.0);
            EXPECT_GT(line.boundingBox.width, 0.2);
            EXPECT_LE(line.boundingBox.x + line.boundingBox.width, 1.0);
            EXPECT_GT(line.boundingBox.y, 0.0);
            EXPECT_LE(line.boundingBox.y + line.boundingBox.height, 1.0);
        }
    }
}

TEST(VexoVisionServices, FindsNoLinesOnABlankPage) {
    test::TempDir dir;
    const auto image = renderedPage(dir / "blank.png", {});
    // A blank page yields no lines and an empty full text, even with "zz" among the requested
    // languages.
    const auto result = VexoVisionServices::recognizeText(image, {"tr", "zz"}, true);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.fullText(), "");
}

TEST(VexoVisionServices, FailsOnAnImageWithoutPixels) {
    try {
        // An empty BitmapImage has no pixels, so the service throws codeInvalidImage in the engine
        // domain.
        VexoVisionServices::recognizeText(BitmapImage{}, {"en"}, true);
        FAIL() << "recognised text in nothing";
    } catch (const VisionError& error) {
        EXPECT_EQ(error.domain(), VisionError::engineDomain);
        EXPECT_EQ(error.code(), VisionError::codeInvalidImage);
    }
}

TEST(VexoVisionServices, FailsWithoutLanguageData) {
    test::TempDir dir;
    // The engine is given an empty temp directory as its data location, so the error must name
    // "eng", the data name that "en" maps to.
    platform::LinuxVisionEngine engine(dir.path());
    const auto image = renderedPage(dir / "page.png", {"text"});
    try {
        VexoVisionServices::recognizeText(image, {"en"}, true, engine);
        FAIL() << "recognised text without language data";
    } catch (const VisionError& error) {
        EXPECT_EQ(error.code(), VisionError::codeEngineUnavailable);
        EXPECT_THAT(error.description(), HasSubstr("\"eng\""));
    }
}

TEST(VexoVisionServices, NamesTesseractLanguageData) {
    // Codes are matched without regard to case. Chinese maps to simplified or traditional by
    // script or region. Three-letter names and existing data names pass through unchanged. One
    // letter, unknown codes, path-like input and the empty string give an empty name.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"en", "eng"},
        {"en-US", "eng"},
        {"EN-gb", "eng"},
        {"tr", "tur"},
        {"pt-BR", "por"},
        {"zh-Hans", "chi_sim"},
        {"zh-Hant-TW", "chi_tra"},
        {"zh-TW", "chi_tra"},
        {"zh-CN", "chi_sim"},
        {"nb", "nor"},
        {"deu", "deu"},
        {"chi_sim", "chi_sim"},
        {"enx", "enx"},
        {"e", ""},
        {"xx-YY", ""},
        {"../eng", ""},
        {"", ""},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(platform::LinuxVisionEngine::dataName(code), name) << code;
}

VisionEngine::TextObservation observation(std::string text, double y) {
    // Every observation shares one box shape at height y and confidence 0.75, so only the order of
    // the results and the text tell them apart.
    return {{0.1, y, 0.5, 0.1}, VisionEngine::TextCandidate{std::move(text), 0.75f}};
}

VisionError passError(int code) {
    // Pass errors differ only in their code, so a test can tell which pass's error reached the
    // caller.
    return VisionError(VisionError::engineDomain, code, "pass failed");
}

TEST(VexoVisionServices, TriesTheChosenLevelThenTheCPUThenTheFastLevel) {
    const VisionEngine::ComputeDevice gpu{"gpu", false};
    const VisionEngine::ComputeDevice cpu{"cpu", true};
    const BitmapImage image{1, 1, {0, 0, 0, 255}};

    // The first pass fails: the CPU pass at the accurate level gives the result.
    FakeVisionEngine engine;
    engine.computeDevices = {gpu, cpu};
    // One answer is used per pass. The second answer includes an observation with no candidate,
    // and the result drops it, leaving only "top" and "bottom".
    engine.textAnswers = {{{}, passError(3)},
                          {{observation("top", 0.8), {{0, 0, 0, 0}, std::nullopt}, observation("bottom", 0.2)}, {}}};
    const auto result = VexoVisionServices::recognizeText(image, {"en", "tr"}, true, engine);
    EXPECT_EQ(result.fullText(), "top\nbottom");
    EXPECT_EQ(result.lines[0], (VexoOCRLine{"top", {0.1, 0.8, 0.5, 0.1}, 0.75f}));
    ASSERT_EQ(engine.textRequests.size(), 2u);
    const auto& first = engine.textRequests[0];
    EXPECT_EQ(first.recognitionLevel, Level::accurate);
    EXPECT_TRUE(first.usesLanguageCorrection);
    EXPECT_TRUE(first.automaticallyDetectsLanguage);
    EXPECT_THAT(first.recognitionLanguages, ElementsAre("en", "tr"));
    // The first pass leaves the device choice to the engine. Only the retry pins the device listed
    // as "cpu".
    EXPECT_EQ(first.mainStageDevice, std::nullopt);
    EXPECT_EQ(engine.textRequests[1].recognitionLevel, Level::accurate);
    EXPECT_EQ(engine.textRequests[1].mainStageDevice, cpu);

    // All three fail: the third pass's error reaches the caller; fast and CPU-only run twice
    // when fast was chosen, and a machine without a CPU device leaves the device to the engine.
    FakeVisionEngine failing;
    failing.computeDevices = {gpu};
    failing.textAnswers = {{{}, passError(1)}, {{}, passError(2)}, {{}, passError(3)}};
    try {
        VexoVisionServices::recognizeText(image, {}, false, failing);
        FAIL() << "three failed passes gave a result";
    } catch (const VisionError& error) {
        EXPECT_EQ(error.code(), 3);
    }
    ASSERT_EQ(failing.textRequests.size(), 3u);
    for (const auto& request : failing.textRequests) {
        EXPECT_EQ(request.recognitionLevel, Level::fast);
        EXPECT_EQ(request.mainStageDevice, std::nullopt);
    }

    // The accurate level falls back to the fast one in the last pass.
    FakeVisionEngine lastChance;
    lastChance.computeDevices = {cpu};
    // Two failures and then a success: the result comes from the third pass, which runs on the
    // listed CPU device.
    lastChance.textAnswers = {{{}, passError(1)}, {{}, passError(2)}, {{observation("fast", 0.5)}, {}}};
    EXPECT_EQ(VexoVisionServices::recognizeText(image, {"en"}, true, lastChance).fullText(), "fast");
    ASSERT_EQ(lastChance.textRequests.size(), 3u);
    EXPECT_EQ(lastChance.textRequests[2].recognitionLevel, Level::fast);
    EXPECT_EQ(lastChance.textRequests[2].mainStageDevice, cpu);
}

TEST(VexoVisionServices, FeaturePrintFailsWhenTheEngineDeliversNone) {
    test::TempDir dir;
    const auto image = renderedPage(dir / "page.png", {"text"});
    try {
        // With no engine passed, no print is delivered, and the service reports this in its own
        // domain with code 1.
        VexoVisionServices::featurePrint(image);
        FAIL() << "a feature print without an engine";
    } catch (const VisionError& error) {
        EXPECT_EQ(error.domain(), "VexoVisionServices");
        EXPECT_EQ(error.code(), 1);
        EXPECT_EQ(error.description(), "Could not compute image feature print.");
    }

    FakeVisionEngine engine;
    // Only the first queued print is returned.
    engine.featurePrints = {{{0.5f, 0.25f}}, {{1.0f}}};
    EXPECT_EQ(VexoVisionServices::featurePrint(image, engine).elements, (std::vector<float>{0.5f, 0.25f}));
}

TEST(VexoVisionServices, TranslationalOffsetIsZeroWhenNothingIsFound) {
    const BitmapImage image{1, 1, {0, 0, 0, 255}};
    // With no engine passed, nothing is found and the offset defaults to (0, 0).
    EXPECT_EQ(VexoVisionServices::translationalOffset(image, image), (std::array<double, 2>{0.0, 0.0}));

    FakeVisionEngine engine;
    // The first queued alignment is returned as the x and y offset.
    engine.alignments = {{12.5, -3.0}, {1.0, 1.0}};
    EXPECT_EQ(VexoVisionServices::translationalOffset(image, image, engine), (std::array<double, 2>{12.5, -3.0}));
}

}  // namespace
}  // namespace vexo
