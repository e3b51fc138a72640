/*
 * Checks the flow layout's measuring, placing and widget-layout paths against one set of numbers:
 * three children 40 wide, 8 points between items and 5 between rows. The static sizeThatFits and
 * placements are tested on bare sizes, then a VexoFlowLayout holding real widgets must give the
 * same answers through sizeHint, heightForWidth and setGeometry.
 */
#include <limits>
#include <optional>

#include <QtTest>
#include <QWidget>

#include "Support/QtTestRegistry.hpp"
#include "VexoKit/Design/VexoFlowLayout.hpp"

using namespace vexo;

namespace {

// Turns a braced list into the vector placements takes, so a case fits on one line.
std::vector<QSizeF> sizes(std::initializer_list<QSizeF> list) { return list; }

}  // namespace

class FlowLayoutTests : public QObject {
    Q_OBJECT
private slots:
    void sizeThatFits_data() {
        QTest::addColumn<QList<QSizeF>>("children");
        QTest::addColumn<double>("proposed");  // NaN: no proposal
        QTest::addColumn<QSizeF>("expected");
        const double none = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QList<QSizeF> three{{40, 20}, {40, 30}, {40, 10}};
        // With no children the width is the proposal itself, or 0 without one. Three children in
        // one row are 40 + 8 + 40 + 8 + 40 = 136 wide and as tall as the tallest, 30.
        QTest::newRow("no children, finite") << QList<QSizeF>{} << 120.0 << QSizeF(120, 0);
        QTest::newRow("no children, none") << QList<QSizeF>{} << none << QSizeF(0, 0);
        QTest::newRow("none: one row") << three << none << QSizeF(136, 30);
        QTest::newRow("infinite: one row") << three << inf << QSizeF(136, 30);
        // In 100, 40 + 8 + 40 = 88 fits but another 8 + 40 reaches 136, so the third wraps: rows
        // of 30 and 10 plus the 5-point gap give 45.
        QTest::newRow("3 x 40 in 100") << three << 100.0 << QSizeF(100, 30 + 5 + 10);
        QTest::newRow("exactly fits") << three << 136.0 << QSizeF(136, 30);
        QTest::newRow("width 0: a row each") << three << 0.0 << QSizeF(0, 20 + 5 + 30 + 5 + 10);
        // The 300-wide child shares a row with neither neighbour, and the reported width stays the
        // proposed 100, not 300.
        QTest::newRow("wide child alone") << QList<QSizeF>{{10, 10}, {300, 12}, {10, 14}} << 100.0
                                          << QSizeF(100, 10 + 5 + 12 + 5 + 14);
    }
    void sizeThatFits() {
        QFETCH(QList<QSizeF>, children);
        QFETCH(double, proposed);
        QFETCH(QSizeF, expected);
        const std::vector<QSizeF> list(children.begin(), children.end());
        // NaN never equals itself, so isnan is what maps the marker to no proposal.
        const std::optional<qreal> proposal = std::isnan(proposed) ? std::nullopt : std::optional<qreal>(proposed);
        QCOMPARE(VexoFlowLayout::sizeThatFits(list, proposal, 8, 5), expected);
    }

    void placementAllowsHalfAPointBeforeWrapping() {
        const auto three = sizes({{40, 20}, {40, 30}, {40, 10}});
        // 3 x 40 in 100: the first two share the top row, the third starts the second.
        QCOMPARE(VexoFlowLayout::placements(three, QRectF(10, 20, 100, 200), 8, 5),
                 (std::vector<QPointF>{{10, 20}, {58, 20}, {10, 55}}));
        // A rectangle as wide as the measured content never breaks a row sizing kept whole,
        // nor one half a point short of it.
        QCOMPARE(VexoFlowLayout::placements(three, QRectF(0, 0, 135.5, 50), 8, 5),
                 (std::vector<QPointF>{{0, 0}, {48, 0}, {96, 0}}));
        // 135.4 is more than half a point short of 136, so the third child wraps to y = 30 + 5 =
        // 35.
        QCOMPARE(VexoFlowLayout::placements(three, QRectF(0, 0, 135.4, 50), 8, 5),
                 (std::vector<QPointF>{{0, 0}, {48, 0}, {0, 35}}));
        // The first child of a row never wraps, even when wider than the rectangle.
        QCOMPARE(VexoFlowLayout::placements(sizes({{300, 10}, {300, 10}}), QRectF(0, 0, 100, 50), 8, 5),
                 (std::vector<QPointF>{{0, 0}, {0, 15}}));
        QVERIFY(VexoFlowLayout::placements({}, QRectF(0, 0, 100, 50), 8, 5).empty());
    }

    void layoutPlacesWidgetsAtTheirIdealSizes() {
        QWidget host;
        auto* layout = new VexoFlowLayout(8, 5, &host);
        QList<QWidget*> children;
        for (int i = 0; i < 3; ++i) {
            auto* child = new QWidget;
            child->setFixedSize(40, 20);
            layout->addWidget(child);
            children << child;
        }
        // All three are 20 high, so at width 100 the wrap gives 20 + 5 + 20 = 45 and the third
        // child lands at y 25.
        QCOMPARE(layout->sizeHint(), QSize(136, 20));
        QCOMPARE(layout->heightForWidth(100), 45);
        layout->setGeometry(QRect(0, 0, 100, 45));
        QCOMPARE(children[0]->geometry(), QRect(0, 0, 40, 20));
        QCOMPARE(children[1]->geometry(), QRect(48, 0, 40, 20));
        QCOMPARE(children[2]->geometry(), QRect(0, 25, 40, 20));
    }
};

VEXO_QT_TEST(FlowLayoutTests)
#include "FlowLayoutTests.moc"
