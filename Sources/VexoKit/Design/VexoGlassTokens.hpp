#pragma once

#include <QColor>

namespace vexo {

/// The thirteen fixed colours of the glass look. Each is made once, on first use, and shared.
struct VexoGlassTokens {
    static const QColor& surface1();      ///< white 0.06: glass card fill
    static const QColor& surface2();      ///< white 0.10: inactive glass button, input field
    static const QColor& surface3();      ///< white 0.16: active glass button
    static const QColor& borderSubtle();  ///< white 0.14: default 1-point border
    static const QColor& borderStrong();  ///< white 0.28: active glass button border
    static const QColor& textPrimary();   ///< white 0.96
    static const QColor& textSecondary(); ///< white 0.72
    static const QColor& textMuted();     ///< white 0.50
    static const QColor& success();       ///< (62, 230, 168)
    static const QColor& warning();       ///< (255, 184, 77)
    static const QColor& danger();        ///< (255, 100, 124)
    static const QColor& accentViolet();  ///< (169, 139, 255)
    static const QColor& accentCyan();    ///< (56, 232, 255)
};

}  // namespace vexo
