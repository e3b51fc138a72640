#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace vexo {

/// Icons for the system symbol names (`symbolName`) the data model and the views use. Each name
/// is drawn from the kit's own small SVG set when it has one, else from the freedesktop icon
/// theme entry the table gives it, else as a painted placeholder. Every picture is a template:
/// it is drawn in the one colour asked for.
class VexoSymbolIcons {
public:
    enum class Source { bundled, theme, painted };

    /// True when the name has a row in the table.
    static bool isKnown(const QString& symbolName);
    /// The freedesktop theme icon name for a symbol; empty when the theme has no fitting icon.
    static QString themeName(const QString& symbolName);
    /// Where `pixmap` takes the picture from on this machine.
    static Source source(const QString& symbolName);
    /// The symbol, `size` × `size` device-independent pixels, in `color`.
    static QPixmap pixmap(const QString& symbolName, int size, const QColor& color, qreal devicePixelRatio = 1.0);
    /// Every name of the table, in table order.
    static QStringList knownNames();
};

}  // namespace vexo
