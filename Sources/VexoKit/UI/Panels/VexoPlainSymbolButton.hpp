#pragma once

#include <QAbstractButton>
#include <QColor>

namespace vexo {

/// A button that is only a symbol (no chrome) of `side` points in one colour; it dims while
/// pressed. Its accessible name and help are the caller's.
class VexoPlainSymbolButton : public QAbstractButton {
public:
    VexoPlainSymbolButton(const QString& symbolName, int side, const QColor& color, QWidget* parent = nullptr);

    QString symbolName() const { return symbolName_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbolName_;
    int side_;
    QColor color_;
};

}  // namespace vexo
