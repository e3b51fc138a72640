#pragma once

#include <QWidget>

namespace vexo {

/// A capsule with a success or warning symbol and one line of text: black at 0.84 with a
/// 1-point `borderSubtle` edge and a soft shadow.
class VexoToastBanner : public QWidget {
public:
    static constexpr qreal kCalloutPoints = 12;  ///< the callout text style
    static constexpr qreal kIconSpacing = 8;
    static constexpr qreal kHorizontalPadding = 16;
    static constexpr qreal kVerticalPadding = 10;

    VexoToastBanner(const QString& message, bool isError, QWidget* parent = nullptr);

    QString message() const { return message_; }
    bool isError() const { return isError_; }
    /// "exclamationmark.triangle.fill" for an error, else "checkmark.circle.fill".
    QString symbolName() const;
    /// `warning` for an error, else `success`.
    QColor symbolColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int iconSize() const;

    QString message_;
    bool isError_;
};

}  // namespace vexo
