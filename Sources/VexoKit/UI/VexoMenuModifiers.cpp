/*
 * Translates the suite's modifier flags into Qt keyboard modifiers and key sequences.
 */
#include "VexoKit/UI/VexoMenuModifiers.hpp"

#include <QString>

namespace vexo {

Qt::KeyboardModifiers VexoMenuModifiers::qtModifiers() const {
    Qt::KeyboardModifiers result = Qt::NoModifier;
    if (command) result |= Qt::ControlModifier;
    if (option) result |= Qt::AltModifier;
    // control maps to Qt's Meta, which is the Super key on Linux.
    if (control) result |= Qt::MetaModifier;
    if (shift) result |= Qt::ShiftModifier;
    return result;
}

QKeySequence VexoMenuModifiers::keySequence(const std::string& keyEquivalent) const {
    const QString text = QString::fromStdString(keyEquivalent);
    if (text.isEmpty()) return {};
    // Qt names a printable key by its upper-case character (Key_H, Key_Comma).
    const auto key = static_cast<Qt::Key>(text.at(0).toUpper().unicode());
    return QKeySequence(QKeyCombination(qtModifiers(), key));
}

}  // namespace vexo
