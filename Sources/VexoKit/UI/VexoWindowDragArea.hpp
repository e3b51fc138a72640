#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QPointF>
#include <QWidget>

class QMouseEvent;
class QWindow;

namespace vexo {

/// What a double click on a window's title area does.
enum class VexoTitlebarDoubleClickAction { minimize, none, zoom };

/// An area that moves its window like a title bar: the window follows the pointer while the left
/// button is held down on it, and a double click follows the user's setting for title-bar double
/// clicks. Presses reach it whether or not the window is active.
class VexoWindowDragArea : public QWidget {
public:
    /// One press that may become a window move. The window manager's move starts only once the
    /// pointer has travelled the platform's drag distance (`QStyleHints::startDragDistance`) with
    /// the left button down, and then lasts until the button is released; a press released before
    /// that (a click, a tap on a touchpad) leaves the window where it is, so a following click
    /// still reaches the window and can make a double click.
    class MoveGesture {
    public:
        /// Takes a left press (a double click counts as a press), the moves while it is held and
        /// its release; true when the event was taken. Other events are left alone.
        bool handle(QWidget& widget, QEvent& event);
        bool isPressed() const { return origin_.has_value(); }

        /// Told each time the gesture hands a move to the window manager, with whether the move
        /// started.
        std::function<void(bool started)> onMoveStarted;

    private:
        /// Where the press began, in global coordinates; none outside a press.
        std::optional<QPointF> origin_;
    };

    /// Reads the user's title-bar double-click setting afresh: "Minimize", "None", anything else
    /// (or nothing) maximises. The default reads "AppleActionOnDoubleClick" from the standard
    /// user defaults; tests and hosts may replace it.
    static std::function<std::optional<std::string>()>& doubleClickSetting();

    /// Starts the window manager's move of `window` with the pointer; true when it started. The
    /// default asks the platform (`QWindow::startSystemMove`); tests may replace it.
    static std::function<bool(QWindow& window)>& systemMove();

    /// "Minimize" minimises, "None" does nothing, every other value (lower-case "minimize" and a
    /// missing value included) zooms. Exact and case-sensitive.
    static VexoTitlebarDoubleClickAction actionFor(const std::optional<std::string>& setting);

    /// Carries out `action` on `window`: minimise, nothing, or maximise (restore when maximised).
    static void perform(VexoTitlebarDoubleClickAction action, QWidget& window);

    /// The title-bar rules on behalf of any widget, for any event it receives: a left press and
    /// its moves go to `gesture`, which moves `widget`'s window once the pointer has travelled the
    /// drag distance; a double click acts on the window as the setting says and starts no move.
    /// True when the event was a mouse event and was taken.
    static bool handleMouseEvent(QWidget& widget, QEvent& event, MoveGesture& gesture);

    explicit VexoWindowDragArea(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    MoveGesture gesture_;
};

}  // namespace vexo
