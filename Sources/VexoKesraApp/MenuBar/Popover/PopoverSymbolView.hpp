#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace vexo {

/// A system symbol drawn as text of `points` would show it, in one colour.
class PopoverSymbolView : public QWidget {
public:
    PopoverSymbolView(double points, QWidget* parent = nullptr);

    void set(const QString& symbolName, const QColor& color);
    const QString& symbolName() const { return symbolName_; }
    QColor color() const { return color_; }

    /// The side of a symbol next to text of `points`.
    static int sideFor(double points);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double points_;
    QString symbolName_;
    QColor color_;
};

}  // namespace vexo
