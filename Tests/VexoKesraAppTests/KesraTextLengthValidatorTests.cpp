#include <QLineEdit>
#include <QtTest>

#include <gtest/gtest.h>

#include "VexoKesraApp/Views/KesraTextLengthValidator.hpp"

namespace vexo {
namespace {

const QString cjk = QString::fromUtf8("\xE6\xBC\xA2");                       // 漢
const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");                 // 😀, two UTF-16 units
const QString flag = QString::fromUtf8("\xF0\x9F\x87\xB9\xF0\x9F\x87\xB7");  // 🇹🇷, four UTF-16 units

/// Types `text` a key at a time, as an input method hands over each character it composed.
void type(QLineEdit& field, const QString& text) {
    for (const QChar character : text) QTest::sendKeyEvent(QTest::Click, &field, Qt::Key_unknown, QString(character), {});
}

TEST(KesraTextLengthValidator, AFieldTakesCharactersAsTheUserSeesThemUpToTheLimit) {
    const struct {
        const char* what;
        QString start;
        /// The cursor before the text comes in; -1: at the end.
        int cursor;
        QString typed;
        QString pasted;
        QString expected;
    } cases[] = {
        {"typing ASCII stops at the limit", "", -1, "abcdef", "", "abcd"},
        {"typing CJK stops at the limit", "", -1, cjk + cjk + cjk + cjk + cjk, "", cjk + cjk + cjk + cjk},
        {"emoji count one each", "ab", -1, "", emoji + emoji + emoji, "ab" + emoji + emoji},
        {"a paste at the end is cut, never inside a flag", "a", -1, "", flag + flag + flag + flag,
         "a" + flag + flag + flag},
        {"a paste that fits stays whole", "a", -1, "", emoji + "b", "a" + emoji + "b"},
        {"an insertion inside a full field is refused", "abcd", 1, "x", "", "abcd"},
        {"an insertion inside that still fits is taken", "ab", 1, "x", "", "axb"},
        {"a paste inside that would not fit is refused whole", "abc", 0, "", "xy", "abc"},
    };
    for (const auto& c : cases) {
        QLineEdit field;
        KesraTextLengthValidator::install(field, TextLengthLimit{4});
        field.setText(c.start);
        field.setCursorPosition(c.cursor < 0 ? static_cast<int>(field.text().size()) : c.cursor);
        if (!c.typed.isEmpty()) type(field, c.typed);
        if (!c.pasted.isEmpty()) field.insert(c.pasted);
        EXPECT_EQ(field.text().toStdString(), c.expected.toStdString()) << c.what;
    }

    // Text set by the program is cut at the end too, and what the user typed is heard as edited.
    QLineEdit field;
    KesraTextLengthValidator::install(field, TextLengthLimit{4});
    QString edited;
    QObject::connect(&field, &QLineEdit::textEdited, [&](const QString& text) { edited = text; });
    field.setText(emoji + emoji + emoji + emoji + emoji);
    EXPECT_EQ(field.text(), emoji + emoji + emoji + emoji);
    field.clear();
    type(field, "abcdefg");
    EXPECT_EQ(edited, "abcd");
}

}  // namespace
}  // namespace vexo
