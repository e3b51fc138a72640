/*
 * Reads and writes the desktop clipboard through Qt. Every call first checks that a GUI
 * application is running. Without one, reads return an empty byte array or image and the text
 * write is skipped.
 */
#include "VexoKit/UI/Panels/VexoSystemClipboard.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vexo {

namespace {

QClipboard* clipboard() {
    // qobject_cast gives null when the application is a plain QCoreApplication or there is none,
    // so a console or test process gets no clipboard instead of reaching into the GUI one.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
    return QGuiApplication::clipboard();
}

}  // namespace

QByteArray VexoSystemClipboard::data(const QString& mimeType) const {
    QClipboard* board = clipboard();
    if (board == nullptr) return {};
    const QMimeData* mime = board->mimeData();
    // A format the clipboard does not hold gives an empty array.
    if (mime == nullptr || !mime->hasFormat(mimeType)) return {};
    return mime->data(mimeType);
}

QImage VexoSystemClipboard::image() const {
    QClipboard* board = clipboard();
    if (board == nullptr) return {};
    return board->image();
}

void VexoSystemClipboard::setPlainText(const QString& text) {
    QClipboard* board = clipboard();
    if (board == nullptr) return;
    board->clear();
    board->setText(text);
}

}  // namespace vexo
