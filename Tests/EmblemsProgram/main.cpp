// vexokit-emblems --out DIR [--all]: draws the contact sheet of every suite emblem and the brand
// mark in its three styles into DIR/emblems.png; with --all also one PNG per emblem and style.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>

#include "VexoKit/Design/Emblems/VexoEmblemRenderer.hpp"
#include "VexoKit/Design/Emblems/VexoEmblemTone.hpp"
#include "VexoKit/Design/VexoBrandMark.hpp"

using namespace vexo;

namespace {

constexpr int flatSide = 40;

/// The emblem on the flat tone, as a light theme would draw it.
void drawFlat(QPainter& painter, VexoAppIdentity identity, QPointF topLeft, double side) {
    painter.save();
    painter.translate(topLeft);
    const double s = side * 0.88 / 60;
    painter.translate(side / 2, side / 2);
    painter.scale(s, s);
    painter.translate(-50, -50);
    VexoEmblemRenderer::drawFlatEmblem(identity, painter,
                                       VexoEmblemTone::flatLight(QColor(52, 64, 96), QColor(124, 92, 255)));
    painter.restore();
}

void drawLabel(QPainter& painter, const QRectF& rect, const QString& text, const QColor& color) {
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, Qt::AlignCenter, text);
}

int cellSide(int glassSide) {
    return glassSide + flatSide + 14;
}

/// The emblems in a grid on a dark ground: each on white glass (its bitmap spans exactly the
/// visible square, outlined faintly), beside it on a flat light tone, with its position and id.
QImage contactSheet(const std::vector<VexoAppIdentity>& identities, int glassSide, int columns, int extraHeight) {
    const int cell = cellSide(glassSide);
    const int rows = (static_cast<int>(identities.size()) + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell + extraHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, sheet.width(), sheet.height());
    ground.setColorAt(0, QColor(28, 24, 58));
    ground.setColorAt(1, QColor(12, 34, 52));
    painter.fillRect(sheet.rect(), ground);
    for (std::size_t i = 0; i < identities.size(); ++i) {
        const VexoAppIdentity identity = identities[i];
        const QPointF origin((static_cast<int>(i) % columns) * cell, (static_cast<int>(i) / columns) * cell);
        const QRectF glassRect(origin.x() + 6, origin.y() + 6, glassSide, glassSide);
        painter.setPen(QColor(255, 255, 255, 28));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(glassRect.adjusted(-0.5, -0.5, 0.5, 0.5));
        painter.drawImage(glassRect, VexoEmblemRenderer::bitmap(identity, glassSide));
        const QRectF flatRect(glassRect.right() + 4, origin.y() + 6, flatSide, flatSide);
        painter.fillRect(flatRect, QColor(246, 247, 250));
        drawFlat(painter, identity, flatRect.topLeft(), flatSide);
        drawLabel(painter, QRectF(origin.x(), origin.y() + glassSide + 10, cell, 16),
                  QString::number(position(identity)) + " " + QString::fromLatin1(rawValue(identity).data()),
                  QColor(255, 255, 255, 210));
    }
    return sheet;
}

bool writeFile(const std::filesystem::path& path, const QByteArray& data) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    bool all = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--all") == 0) {
            all = true;
        } else {
            std::fprintf(stderr, "usage: vexokit-emblems --out DIR [--all]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: vexokit-emblems --out DIR [--all]\n");
        return 2;
    }
    // Only PNG files come out: draw offscreen, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int markRowHeight = 170;
    std::error_code error;
    std::filesystem::create_directories(out, error);

    const auto identities = allCases<VexoAppIdentity>();
    const std::vector<VexoAppIdentity> everything(identities.begin(), identities.end());
    QImage sheet = contactSheet(everything, 96, 10, markRowHeight);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    const int rows = (static_cast<int>(everything.size()) + 9) / 10;
    const int cell = cellSide(96);
    const struct {
        const char* name;
        VexoBrandMarkStyle style;
    } marks[] = {{"app-vexokesra", VexoBrandMarkStyle::app(VexoAppIdentity::vexoKesra)},
                 {"current-app", VexoBrandMarkStyle::currentApp()},
                 {"morvel-suite", VexoBrandMarkStyle::morvelSuite()}};
    const double markY = rows * cell + 10;
    for (int m = 0; m < 3; ++m) {
        const QRectF big(20 + m * 300, markY, 128, 128);
        VexoBrandMark::paint(painter, big, 128, marks[m].style, currentAppIdentity());
        const QRectF small(160 + m * 300, markY + 48, 32, 32);
        VexoBrandMark::paint(painter, small, 32, marks[m].style, currentAppIdentity());
        drawLabel(painter, QRectF(big.x(), markY + 132, 260, 16), QString::fromLatin1(marks[m].name),
                  QColor(255, 255, 255, 210));
    }
    painter.end();
    const QString sheetPath = QString::fromStdString((out / "emblems.png").string());
    if (!sheet.save(sheetPath)) {
        std::fprintf(stderr, "could not write %s\n", sheetPath.toLocal8Bit().constData());
        return 1;
    }

    if (all) {
        // Larger sheets per artwork group, to look at the details.
        const struct {
            const char* name;
            int first, last;
        } groups[] = {{"productivity", 0, 26}, {"media", 27, 42}, {"systemnet", 43, 75}};
        for (const auto& group : groups) {
            const std::vector<VexoAppIdentity> members(everything.begin() + group.first,
                                                       everything.begin() + group.last + 1);
            const QString path =
                QString::fromStdString((out / (std::string("emblems-") + group.name + ".png")).string());
            if (!contactSheet(members, 200, 6, 0).save(path)) return 1;
        }
        for (auto identity : identities) {
            const std::string name = std::string(rawValue(identity)) + ".png";
            if (!writeFile(out / name, VexoEmblemRenderer::pngData(identity, 256))) return 1;
        }
        for (const auto& mark : marks) {
            QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter markPainter(&image);
            VexoBrandMark::paint(markPainter, QRectF(image.rect()), 256, mark.style, currentAppIdentity());
            markPainter.end();
            if (!image.save(QString::fromStdString((out / (std::string("brandmark-") + mark.name + ".png")).string()))) {
                return 1;
            }
        }
    }
    return 0;
}
