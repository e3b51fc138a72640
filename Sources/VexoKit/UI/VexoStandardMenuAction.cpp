/*
 * Carries out the standard menu commands under Qt. Window commands act on visible top-level
 * windows or the active window, terminate quits the application, and editing commands go to a
 * responder found by walking up from the focus widget. canPerform and perform each run that search
 * themselves, so at perform time the target is found and checked again before its slot is invoked
 * by name.
 */
#include "VexoKit/UI/VexoStandardMenuAction.hpp"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

namespace vexo {
namespace {

// Qt's text widgets share these no-argument slot names for the editing commands. Every other
// command has none, which makes editingResponder stop at once.
const char* slotName(VexoStandardMenuAction action) {
    switch (action) {
        case VexoStandardMenuAction::undo:
            return "undo";
        case VexoStandardMenuAction::redo:
            return "redo";
        case VexoStandardMenuAction::cut:
            return "cut";
        case VexoStandardMenuAction::copy:
            return "copy";
        case VexoStandardMenuAction::paste:
            return "paste";
        case VexoStandardMenuAction::selectAll:
            return "selectAll";
        default:
            return nullptr;
    }
}

/// What a text widget answers for an editing command.
template <class TextEdit>
bool textEditCan(const TextEdit& edit, VexoStandardMenuAction action) {
    // Serves QTextEdit and QPlainTextEdit alike. Paste checks only that the field is editable, not
    // the clipboard, and select all needs a non-empty document.
    const bool selection = edit.textCursor().hasSelection();
    switch (action) {
        case VexoStandardMenuAction::undo:
            return !edit.isReadOnly() && edit.document()->isUndoAvailable();
        case VexoStandardMenuAction::redo:
            return !edit.isReadOnly() && edit.document()->isRedoAvailable();
        case VexoStandardMenuAction::cut:
            return !edit.isReadOnly() && selection;
        case VexoStandardMenuAction::copy:
            return selection;
        case VexoStandardMenuAction::paste:
            return !edit.isReadOnly();
        case VexoStandardMenuAction::selectAll:
            return !edit.document()->isEmpty();
        default:
            return false;
    }
}

bool lineEditCan(const QLineEdit& edit, VexoStandardMenuAction action) {
    // Password and no-echo fields never allow cut or copy. Undo, paste and select all still follow
    // the field.
    const bool plain = edit.echoMode() == QLineEdit::Normal;
    switch (action) {
        case VexoStandardMenuAction::undo:
            return !edit.isReadOnly() && edit.isUndoAvailable();
        case VexoStandardMenuAction::redo:
            return !edit.isReadOnly() && edit.isRedoAvailable();
        case VexoStandardMenuAction::cut:
            return !edit.isReadOnly() && plain && edit.hasSelectedText();
        case VexoStandardMenuAction::copy:
            return plain && edit.hasSelectedText();
        case VexoStandardMenuAction::paste:
            return !edit.isReadOnly();
        case VexoStandardMenuAction::selectAll:
            return !edit.text().isEmpty();
        default:
            return false;
    }
}

/// The first widget from the focus upwards that answers the editing command, and whether it can.
QWidget* editingResponder(VexoStandardMenuAction action, bool& can) {
    const char* slot = slotName(action);
    can = false;
    if (slot == nullptr) return nullptr;
    const QByteArray signature = QByteArray(slot) + "()";
    // The walk stops after the window itself, because a widget that isWindow ends the chain. A
    // parent window therefore never answers for a dialog.
    for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // The first text widget met decides, even when it cannot act. It is returned with can
        // false instead of handing the command on to an ancestor.
        if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
            can = lineEditCan(*line, action);
            return w;
        }
        if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
            can = textEditCan(*text, action);
            return w;
        }
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
            can = textEditCan(*plain, action);
            return w;
        }
        // An editable combo answers through its line edit, which also receives the slot call. A
        // non-editable combo falls through to the generic check.
        if (const auto* combo = qobject_cast<const QComboBox*>(w); combo != nullptr && combo->lineEdit() != nullptr) {
            can = lineEditCan(*combo->lineEdit(), action);
            return combo->lineEdit();
        }
        // Any other widget with a matching no-argument method, such as "copy()", counts as able
        // without further checks.
        if (w->metaObject()->indexOfMethod(signature.constData()) >= 0) {
            can = true;
            return w;
        }
    }
    return nullptr;
}

bool isOrdinaryWindow(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    // Only visible top-level windows and dialogs count; tool windows, popups and hidden windows
    // are left out.
    return w->isWindow() && w->isVisible() && (type == Qt::Window || type == Qt::Dialog);
}

}  // namespace

bool VexoStandardMenuActions::isAvailable(VexoStandardMenuAction action) {
    return action != VexoStandardMenuAction::hideOtherApplications &&
           action != VexoStandardMenuAction::unhideAllApplications;
}

bool VexoStandardMenuActions::canPerform(VexoStandardMenuAction action) {
    if (!isAvailable(action)) return false;
    switch (action) {
        case VexoStandardMenuAction::hide:
        case VexoStandardMenuAction::arrangeInFront: {
            // hide and arrangeInFront need at least one ordinary window.
            const auto windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) { return isOrdinaryWindow(w); });
        }
        case VexoStandardMenuAction::terminate:
            return true;
        case VexoStandardMenuAction::performMiniaturize:
        case VexoStandardMenuAction::performClose:
            return QApplication::activeWindow() != nullptr;
        default: {
            bool can = false;
            editingResponder(action, can);
            return can;
        }
    }
}

void VexoStandardMenuActions::perform(VexoStandardMenuAction action) {
    switch (action) {
        case VexoStandardMenuAction::hide:
            // hide minimizes every ordinary window; the application as a whole is not hidden.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (isOrdinaryWindow(w)) w->showMinimized();
            }
            return;
        case VexoStandardMenuAction::arrangeInFront:
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (isOrdinaryWindow(w)) w->raise();
            }
            return;
        // These two never pass canPerform and do nothing here.
        case VexoStandardMenuAction::hideOtherApplications:
        case VexoStandardMenuAction::unhideAllApplications:
            return;
        case VexoStandardMenuAction::terminate:
            // Asks the event loop to exit once control returns to it.
            QCoreApplication::quit();
            return;
        case VexoStandardMenuAction::performMiniaturize:
            if (QWidget* w = QApplication::activeWindow()) w->showMinimized();
            return;
        case VexoStandardMenuAction::performClose:
            if (QWidget* w = QApplication::activeWindow()) w->close();
            return;
        default: {
            bool can = false;
            QWidget* responder = editingResponder(action, can);
            // The slot is invoked by name on the widget found now, and only when that widget can
            // perform the command. A search that finds nothing does nothing.
            if (responder != nullptr && can) QMetaObject::invokeMethod(responder, slotName(action));
            return;
        }
    }
}

}  // namespace vexo
