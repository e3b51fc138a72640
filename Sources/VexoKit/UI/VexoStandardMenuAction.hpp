#pragma once

namespace vexo {

/// The standard commands a main menu sends to whatever has the focus (the responder chain of
/// other platforms): the focused text widget for the editing commands, the active window for the
/// window commands, the application for the rest. Main thread.
enum class VexoStandardMenuAction {
    undo,
    redo,
    cut,
    copy,
    paste,
    selectAll,
    hide,
    hideOtherApplications,
    unhideAllApplications,
    terminate,
    performMiniaturize,
    performClose,
    arrangeInFront,
};

struct VexoStandardMenuActions {
    /// Whether the command exists here at all. Hiding the other applications and showing them all
    /// has no counterpart on Linux desktops.
    static bool isAvailable(VexoStandardMenuAction action);
    /// Whether something would carry the command out now: an editing command needs a focused text
    /// widget that can (Copy needs a selection, Paste an editable field, Undo something to undo);
    /// Minimize and Close need an active window; a command that is not available, never.
    static bool canPerform(VexoStandardMenuAction action);
    /// Carries the command out when something can; otherwise nothing happens.
    static void perform(VexoStandardMenuAction action);
};

}  // namespace vexo
