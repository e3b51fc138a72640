#pragma once

#include <QFont>
#include <QString>

#include "VexoKit/Localization/VexoLanguage.hpp"

namespace vexo {

/// The font a language's own name is drawn in where languages are listed ("हिन्दी (Hindi)",
/// "ไทย (Thai)", "日本語 (Japanese)"). The interface font has Latin, Greek and Cyrillic only; left to
/// it, Qt shapes the spaces and brackets beside a Devanagari name with the interface font under the
/// Devanagari script and complains that the font lacks it. A name the given font has every
/// character of keeps that font; any other is drawn in a family of its script that has them all
/// (Noto's for the script first, then any installed family of the script), with the given font's
/// families behind it for the English part. Without such a family the given font stays.
struct VexoLanguageNameFont {
    /// The family `language`'s own name is drawn in over `base`.
    static QString family(VexoLanguage language, const QFont& base);
    /// `base` with that family in front of its own.
    static QFont font(VexoLanguage language, const QFont& base);
    /// True when `font` has a glyph for every character of `text`.
    static bool covers(const QFont& font, const QString& text);
};

}  // namespace vexo
