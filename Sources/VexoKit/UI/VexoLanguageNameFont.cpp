/*
 * Picks a font that can draw a language's native name. The base font is used when the language has
 * no script entry or the base covers every character. Otherwise it tries the preferred Noto
 * family, then any installed family for that writing system. The chosen family is put ahead of the
 * base font's families, so other characters fall back as before.
 */
#include "VexoKit/UI/VexoLanguageNameFont.hpp"

#include <optional>

#include <QFontDatabase>
#include <QRawFont>

namespace vexo {

namespace {

QString nativeNameOf(VexoLanguage language) {
    const auto name = language.nativeName();
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

struct ScriptFamily {
    QFontDatabase::WritingSystem system;
    const char* preferred;
};

/// The languages whose names are written outside Latin, Greek and Cyrillic, with the Noto family
/// drawn for their script (fonts-noto-core, fonts-noto-cjk).
std::optional<ScriptFamily> scriptFamily(VexoLanguage language) {
    switch (language.value()) {
        case VexoLanguage::ar:
        case VexoLanguage::fa: return ScriptFamily{QFontDatabase::Arabic, "Noto Sans Arabic"};
        case VexoLanguage::he: return ScriptFamily{QFontDatabase::Hebrew, "Noto Sans Hebrew"};
        case VexoLanguage::hi: return ScriptFamily{QFontDatabase::Devanagari, "Noto Sans Devanagari"};
        case VexoLanguage::th: return ScriptFamily{QFontDatabase::Thai, "Noto Sans Thai"};
        case VexoLanguage::ja: return ScriptFamily{QFontDatabase::Japanese, "Noto Sans CJK JP"};
        case VexoLanguage::ko: return ScriptFamily{QFontDatabase::Korean, "Noto Sans CJK KR"};
        case VexoLanguage::zhHans: return ScriptFamily{QFontDatabase::SimplifiedChinese, "Noto Sans CJK SC"};
        case VexoLanguage::zhHant: return ScriptFamily{QFontDatabase::TraditionalChinese, "Noto Sans CJK TC"};
        default: return std::nullopt;
    }
}

bool familyCovers(const QString& family, const QString& text) {
    return QFontDatabase::hasFamily(family) && VexoLanguageNameFont::covers(QFont(family), text);
}

}  // namespace

bool VexoLanguageNameFont::covers(const QFont& font, const QString& text) {
    const QRawFont raw = QRawFont::fromFont(font);
    // A font that yields no valid raw font counts as not covering, so the search moves on to the
    // next family.
    if (!raw.isValid()) return false;
    // toUcs4 tests each character outside the Basic Multilingual Plane as one code point rather
    // than as two surrogates.
    for (const char32_t character : text.toUcs4()) {
        if (!raw.supportsCharacter(character)) return false;
    }
    return true;
}

QString VexoLanguageNameFont::family(VexoLanguage language, const QFont& base) {
    const QString name = nativeNameOf(language);
    const auto script = scriptFamily(language);
    // Languages without a script entry always keep the base family, whatever glyphs it lacks.
    if (!script || covers(base, name)) return base.family();
    const QString preferred = QString::fromLatin1(script->preferred);
    if (familyCovers(preferred, name)) return preferred;
    // Families are tried in the font database's order for the writing system, and the first that
    // covers the name wins.
    for (const QString& candidate : QFontDatabase::families(script->system)) {
        if (familyCovers(candidate, name)) return candidate;
    }
    // When no family covers the name, the base family is returned, and font() then returns the
    // base unchanged.
    return base.family();
}

QFont VexoLanguageNameFont::font(VexoLanguage language, const QFont& base) {
    const QString chosen = family(language, base);
    // Returning `base` itself lets callers compare it and skip setting a font.
    if (chosen == base.family()) return base;
    QStringList families{chosen};
    // An empty families() list falls back to family(). Duplicates are skipped, so a base of
    // ["Base"] and a choice of "Noto Sans Arabic" give ["Noto Sans Arabic", "Base"].
    for (const QString& own : base.families().isEmpty() ? QStringList{base.family()} : base.families()) {
        if (!families.contains(own)) families.push_back(own);
    }
    QFont font = base;
    font.setFamilies(families);
    return font;
}

}  // namespace vexo
