#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>

#include "VexoKit/UI/VexoUnifiedHeaderBar.hpp"
#include "VexoKit/UI/VexoUnifiedTitlebar.hpp"
#include "VexoKit/UI/VexoUnifiedTitlebarMetrics.hpp"
#include "VexoKit/UI/VexoWindowDragArea.hpp"

namespace vexo {
namespace {

using Metrics = VexoUnifiedTitlebarMetrics;

TEST(VexoUnifiedTitlebarMetrics, CalculateAppliesTheFallbacksAndTheFullScreenRule) {
    struct Case {
        const char* name;
        double maxX, centre, bottom;
        bool fullScreen;
        Metrics expected;
    };
    const Case cases[] = {
        {"nothing measured", 0, 0, 0, false, {93, 26, 23, 37, false}},
        {"full screen, whatever the buttons", 67.5, 16, 32.5, true, {16, 26, 0, 16, true}},
        {"measured buttons", 67.5, 16, 32.5, false, {82, 16, 32.5, 47, false}},
        {"a negative edge counts as none", -4, -1, -2, false, {93, 26, 23, 37, false}},
        {"not a number counts as none", std::nan(""), std::nan(""), std::nan(""), false, {93, 26, 23, 37, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Metrics::calculate(c.maxX, c.centre, c.bottom, c.fullScreen, 16, 14, 14), c.expected) << c.name;
    }
    // The defaults a view reads outside any window are not the measuring fallback.
    EXPECT_EQ(Metrics::defaults(), (Metrics{93, 26, 33, 37, false}));
}

TEST(VexoUnifiedTitlebarMetrics, MeasureSkipsEmptyFramesAndTakesTheLastButtonsCentre) {
    const double height = 600;
    // Frames in window coordinates (y up): close, minimise, zoom 12 × 12 at the top-left.
    const Metrics::ButtonFrame close{7.5, 568, 19.5, 580};
    const Metrics::ButtonFrame minimise{27.5, 568, 39.5, 580};
    const Metrics::ButtonFrame zoom{47.5, 567.5, 67.5, 580};
    EXPECT_EQ(Metrics::measure({close, minimise, zoom}, height, false, 16, 14), (Metrics{82, 26.25, 32.5, 47, false}));
    // Zoom hidden: the minimise button's edge decides.
    EXPECT_EQ(Metrics::measure({close, minimise}, height, false, 16, 14).leadingClearance, 54);
    // A zero-size frame is ignored as if hidden.
    EXPECT_EQ(Metrics::measure({close, minimise, {47.5, 567.5, 47.5, 580}}, height, false, 16, 14).leadingClearance, 54);
    // The window manager's title bar: no button inside the window.
    EXPECT_EQ(Metrics::measure({}, height, false, 16, 14), (Metrics{93, 26, 23, 37, false}));
    EXPECT_EQ(Metrics::measure({close}, height, true, 16, 14), (Metrics{16, 26, 0, 16, true}));
}

TEST(VexoUnifiedTitlebar, PublishesItsWindowsMetricsOnlyWhenTheyChange) {
    QMainWindow window;
    auto* root = new QWidget();
    window.setCentralWidget(root);
    auto* child = new QLabel(root);
    // Outside any publisher: the defaults.
    QLabel orphan;
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(&orphan), Metrics::defaults());

    auto* titlebar = new VexoUnifiedTitlebar(root, VexoUnifiedTitlebarMode::unifiedHeader, 16, 14);
    QSignalSpy reports(titlebar, &VexoUnifiedTitlebar::metricsChanged);
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(child), (Metrics{93, 26, 23, 37, false}));
    window.resize(900, 640);
    window.show();
    QCoreApplication::processEvents();
    const int afterShow = static_cast<int>(reports.count());
    window.resize(1000, 700);  // the buttons do not move: nothing new
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.count(), afterShow);

    window.showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(child), (Metrics{16, 26, 0, 16, true}));
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_EQ(VexoUnifiedTitlebar::metricsFor(child), (Metrics{93, 26, 23, 37, false}));
    EXPECT_EQ(reports.count(), afterShow + 2);
}

/// A header row around content of a fixed height.
struct HeaderFixture {
    explicit HeaderFixture(double minHeight) {
        content->setMinimumSize(200, 30);
        content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header = new VexoUnifiedHeaderBar(content, minHeight, 16, 8, Qt::transparent, &host);
        host.resize(800, 200);
        header->resize(800, header->sizeHint().height());
    }
    QWidget host;
    QWidget* content = new QWidget();
    VexoUnifiedHeaderBar* header = nullptr;
};

TEST(VexoUnifiedHeaderBar, InsetsItsContentAfterTheWindowButtonsAndKeepsItsMinimumHeight) {
    HeaderFixture tall(52);
    EXPECT_EQ(tall.header->sizeHint().height(), 52);
    HeaderFixture low(40);
    EXPECT_EQ(low.header->sizeHint().height(), 46);  // 30 + 8 + 8
    low.host.show();
    QCoreApplication::processEvents();
    // Outside a unified-title-bar window: the default clearance of 93 points, on the leading edge.
    EXPECT_EQ(low.content->x(), 93);
    low.host.setLayoutDirection(Qt::RightToLeft);
    QCoreApplication::processEvents();
    EXPECT_EQ(low.content->x(), 16);
    EXPECT_EQ(low.header->width() - low.content->geometry().right() - 1, 93);

    // In a full-screen window with the Studio's leading 16, the inset is 16.
    QMainWindow window;
    auto* root = new QWidget();
    window.setCentralWidget(root);
    new VexoUnifiedTitlebar(root, VexoUnifiedTitlebarMode::unifiedHeader, 16, 14);
    auto* content = new QWidget();
    content->setMinimumSize(200, 30);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* header = new VexoUnifiedHeaderBar(content, 52, 16, 8, Qt::transparent, root);
    header->resize(800, 52);
    window.showFullScreen();
    QCoreApplication::processEvents();
    header->resize(801, 52);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->metrics().leadingClearance, 16);
    EXPECT_EQ(content->x(), 16);

    EXPECT_EQ(VexoUnifiedHeaderBar::sidebarTopInset(Metrics::defaults(), 8), 45);
    EXPECT_EQ(VexoUnifiedHeaderBar::sidebarTopInset(Metrics::calculate(0, 0, 0, true, 16, 14, 14), 8), 24);
}

TEST(VexoWindowDragArea, DoubleClickFollowsTheTitleBarSettingExactly) {
    using Action = VexoTitlebarDoubleClickAction;
    const std::pair<std::optional<std::string>, Action> cases[] = {
        {"Minimize", Action::minimize}, {"None", Action::none},          {"Maximize", Action::zoom},
        {std::nullopt, Action::zoom},   {"minimize", Action::zoom},      {"", Action::zoom},
        {"none", Action::zoom},         {"Fill", Action::zoom},
    };
    for (const auto& [setting, expected] : cases) {
        EXPECT_EQ(VexoWindowDragArea::actionFor(setting), expected) << setting.value_or("(missing)");
    }
}

/// Replaces the title-bar setting for one test.
class ScopedDoubleClickSetting {
public:
    explicit ScopedDoubleClickSetting(std::optional<std::string> value) : saved_(VexoWindowDragArea::doubleClickSetting()) {
        VexoWindowDragArea::doubleClickSetting() = [value] { return value; };
    }
    ~ScopedDoubleClickSetting() { VexoWindowDragArea::doubleClickSetting() = saved_; }

private:
    std::function<std::optional<std::string>()> saved_;
};

TEST(VexoWindowDragArea, ADoubleClickOnTheHeadersEmptyAreaActsOnTheWindowAndButtonsKeepTheirClicks) {
    QWidget window;
    window.resize(700, 300);
    auto* content = new QWidget();
    auto* layout = new QHBoxLayout(content);
    auto* button = new QPushButton("Go", content);
    layout->addWidget(button);
    layout->addStretch(1);
    auto* header = new VexoUnifiedHeaderBar(content, 52, 16, 8, Qt::transparent, &window);
    header->setGeometry(0, 0, 700, 52);
    window.show();
    QCoreApplication::processEvents();

    {
        ScopedDoubleClickSetting setting("None");
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(40, 26));
        EXPECT_FALSE(window.isMinimized());
        EXPECT_FALSE(window.isMaximized());
    }
    {
        ScopedDoubleClickSetting setting(std::nullopt);
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(40, 26));
        EXPECT_TRUE(window.isMaximized());
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(40, 26));
        EXPECT_FALSE(window.isMaximized());
    }
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    {
        ScopedDoubleClickSetting setting("Minimize");
        QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(40, 26));
        EXPECT_TRUE(window.isMinimized());
    }
}

}  // namespace
}  // namespace vexo
