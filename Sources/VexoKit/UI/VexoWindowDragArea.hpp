#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QWidget>

class QMouseEvent;

namespace vexo {

/// What a double click on a window's title area does.
enum class VexoTitlebarDoubleClickAction { minimize, none, zoom };

/// An area that moves its window like a title bar: a press starts a window move with the pointer,
/// and a double click follows the user's setting for title-bar double clicks. Presses reach it
/// whether or not the window is active.
class VexoWindowDragArea : public QWidget {
public:
    /// Reads the user's title-bar double-click setting afresh: "Minimize", "None", anything else
    /// (or nothing) maximises. The default reads "AppleActionOnDoubleClick" from the standard
    /// user defaults; tests and hosts may replace it.
    static std::function<std::optional<std::string>()>& doubleClickSetting();

    /// "Minimize" minimises, "None" does nothing, every other value (lower-case "minimize" and a
    /// missing value included) zooms. Exact and case-sensitive.
    static VexoTitlebarDoubleClickAction actionFor(const std::optional<std::string>& setting);

    /// Carries out `action` on `window`: minimise, nothing, or maximise (restore when maximised).
    static void perform(VexoTitlebarDoubleClickAction action, QWidget& window);

    /// The press rules on behalf of any widget: a left press moves `widget`'s window with the
    /// pointer; a double click acts on it as the setting says and starts no move. True when the
    /// event was taken.
    static bool handleMouseEvent(QWidget& widget, QMouseEvent& event);

    explicit VexoWindowDragArea(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace vexo
