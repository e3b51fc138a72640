#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QLabel;

namespace vexo {

/// A symbol followed by a title in one font and colour, as a labelled icon reads (mirrored when
/// the layout runs right to left): the symbol at the title's size, 5 points before it. A
/// wrapping label breaks its title over lines when its row leaves it too little room, the
/// symbol beside the first line.
class VexoSymbolLabel : public QWidget {
public:
    VexoSymbolLabel(const QString& symbolName, const QString& title, const QFont& font, const QColor& color,
                    bool wraps = false, QWidget* parent = nullptr);

    QString symbolName() const { return symbolName_; }
    QString title() const;
    void setTitle(const QString& title);

private:
    QString symbolName_;
    QLabel* title_;
};

}  // namespace vexo
