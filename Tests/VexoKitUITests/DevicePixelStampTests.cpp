#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>

#include "Support/QtTestRegistry.hpp"
#include "VexoKit/Design/VexoGlassShape.hpp"
#include "VexoKit/UI/DevicePixelStamp.hpp"

using namespace vexo;

namespace {

/// A backdrop with a gradient, so that a translucent shape blends into a different colour at every
/// pixel.
QImage backdrop(double ratio) {
    QImage image(QSize(96, 64) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 96, 64);
    gradient.setColorAt(0, QColor(20, 40, 70));
    gradient.setColorAt(1, QColor(200, 90, 140, 180));
    image.fill(Qt::transparent);
    painter.fillRect(QRectF(0, 0, 96, 64), gradient);
    return image;
}

/// A translucent rounded fill and an antialiased ring, each one layer.
void paintShape(QPainter& painter, const QRectF& rect, int shape) {
    if (shape == 0) {
        VexoGlassShape::fill(painter, rect, 6.5, QColor(255, 255, 255, 28));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(255, 255, 255, 28), 5.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect.adjusted(2.75, 2.75, -2.75, -2.75));
}

/// The picture of `shape` at `rect` on a backdrop, drawn directly or through a stamp.
QImage paintedShape(double ratio, const QTransform& world, int shape, const QRectF& rect, const QByteArray* stampKey,
                    int* drawn = nullptr) {
    QImage image = backdrop(ratio);
    QPainter painter(&image);
    painter.setTransform(world);
    painter.setClipRect(QRectF(0, 0, 90, 60));
    if (!stampKey) {
        painter.save();
        paintShape(painter, rect, shape);
        painter.restore();
        return image;
    }
    DevicePixelStamp::paint(painter, rect, *stampKey, [&](QPainter& stamp) {
        if (drawn) ++*drawn;
        paintShape(stamp, rect, shape);
    });
    return image;
}

}  // namespace

class DevicePixelStampTests : public QObject {
    Q_OBJECT
private slots:
    void aStampedShapeHasTheVeryPixelsOfADirectDrawing_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QTransform>("world");
        QTest::addColumn<int>("shape");
        // How often the shape is drawn for two places a whole device pixel apart: once when the
        // second copies the first one's picture, twice when the painter cannot take a copy.
        QTest::addColumn<int>("drawings");
        const QTransform shifted = QTransform::fromTranslate(3.25, 7.5);
        const QTransform scaled = QTransform::fromTranslate(1.3, 0.6).scale(1.35, 1.35);
        const QTransform rotated = QTransform::fromTranslate(20, 4).rotate(12);
        for (int shape : {0, 1}) {
            const QByteArray name = shape == 0 ? "fill" : "ring";
            QTest::newRow(name + " on whole pixels") << 1.0 << QTransform() << shape << 1;
            QTest::newRow(name + " within a pixel") << 1.0 << shifted << shape << 1;
            QTest::newRow(name + " on a 2x device") << 2.0 << shifted << shape << 1;
            for (const double ratio : {1.25, 1.5, 1.75}) {
                QTest::newRow(name + " on a " + QByteArray::number(ratio) + "x device") << ratio << shifted << shape << 1;
            }
            QTest::newRow(name + " scaled") << 1.0 << scaled << shape << 2;
            QTest::newRow(name + " rotated") << 1.0 << rotated << shape << 2;
        }
    }
    void aStampedShapeHasTheVeryPixelsOfADirectDrawing() {
        QFETCH(double, ratio);
        QFETCH(QTransform, world);
        QFETCH(int, shape);
        QFETCH(int, drawings);
        const QByteArray key = QByteArray("test-shape/") + QTest::currentDataTag();
        // The scaled row's second place is a whole pixel away only up to rounding: it may be drawn
        // again, and must look the same either way.
        const double step = 8 / (ratio * world.m11());
        int drawn = 0;
        for (const QPointF place : {QPointF(10.4, 8.3), QPointF(10.4 + step, 8.3 + step / 2)}) {
            const QRectF rect(place, QSizeF(40, 30));
            QCOMPARE(paintedShape(ratio, world, shape, rect, &key, &drawn),
                     paintedShape(ratio, world, shape, rect, nullptr));
        }
        if (world.m11() == 1.0 || world.type() > QTransform::TxScale) QCOMPARE(drawn, drawings);
    }
};

VEXO_QT_TEST(DevicePixelStampTests)
#include "DevicePixelStampTests.moc"
