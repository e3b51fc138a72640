/*
 * Puts plain text on the desktop clipboard through Qt, clearing it first, and does nothing when
 * the running application object is not a GUI one.
 */
#include "VexoKesraApp/ViewModels/QtKesraClipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace vexo {

void QtKesraClipboard::setPlainText(const std::string& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
}

}  // namespace vexo
