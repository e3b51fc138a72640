#pragma once

#include <QWidget>

namespace vexo {

/// The small capsule that shows the application's version: "v" + short version, and with
/// `showBuild` " (" + build + ")", in 10-point semibold monospaced `textSecondary` on `surface2`
/// with a 1-point `borderSubtle` edge.
class VexoVersionBadge : public QWidget {
public:
    static constexpr qreal kHorizontalPadding = 7;
    static constexpr qreal kVerticalPadding = 2.5;

    VexoVersionBadge(const QString& shortVersion, const QString& buildNumber, bool showBuild, QWidget* parent = nullptr);

    static QString text(const QString& shortVersion, const QString& buildNumber, bool showBuild);
    QString text() const { return text_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

}  // namespace vexo
