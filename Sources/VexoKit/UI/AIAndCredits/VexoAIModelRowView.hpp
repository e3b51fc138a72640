#pragma once

#include <vector>

#include <QAbstractButton>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace vexo {

/// One model of the card's browser, painted as one button: the name with its badges, the vendor
/// and the check mark of the configured model on the head line, the summary over at most two
/// lines, and the chips (price class, memory or size, abilities) flowing below. The whole rounded
/// rectangle is the tap area. Its height follows from its content and width alone, so a list can
/// place rows it has not built yet.
class VexoAIModelRowView : public QAbstractButton {
public:
    struct Capsule {
        QString text;
        QColor tint;
        bool operator==(const Capsule&) const = default;
    };
    struct Content {
        QString name;
        QString vendor;
        /// Empty: no summary line.
        QString summary;
        /// "Recommended", "Ready on Mac".
        std::vector<Capsule> badges;
        std::vector<Capsule> chips;
        bool selected = false;
        QColor accent;
        bool operator==(const Content&) const = default;
    };

    explicit VexoAIModelRowView(Content content, QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);

    /// The row's height at `width`, the same for a row built or not.
    static int heightFor(const Content& content, int width);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return heightFor(content_, width); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Where each part goes in a row of `width`, left to right; the height is the row's.
    struct Geometry {
        QRectF name;
        std::vector<QRectF> badges;
        QRectF vendor;
        QRectF check;
        QStringList summaryLines;
        QRectF summary;
        std::vector<QRectF> chips;
        qreal height = 0;
    };
    static Geometry geometry(const Content& content, qreal width);

    Content content_;
    /// The geometry last painted with and the width it holds for (-1: none).
    Geometry painted_;
    int paintedWidth_ = -1;
};

}  // namespace vexo
