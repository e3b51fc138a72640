#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QSizeF>

#include "VexoKit/System/VexoScreenRect.hpp"
#include "VexoKit/UI/VexoScreenCoordinates.hpp"

class QWidget;

namespace vexo {

/// Shows, hides and toggles one frameless floating panel above other windows, hosting content
/// that is built afresh on every show. The panel is placed at an anchor frame's origin or centred
/// on the screen under the pointer (screen coordinates, y up); Escape hides it, and so does losing
/// the active state when `dismissOnResignKey` is set. `onDismiss` is called on every hide, also for
/// a panel that never showed. The panel is made on the first show and kept; main thread.
class VexoFloatingPanelController : public QObject {
public:
    /// One attached screen as placement sees it (screen coordinates, y up).
    struct Screen {
        VexoScreenRect frame;
        VexoScreenRect visibleFrame;
    };

    VexoFloatingPanelController(QSizeF size, bool dismissOnResignKey, std::function<void()> onDismiss = {},
                                QObject* parent = nullptr);
    ~VexoFloatingPanelController() override;

    /// The panel exists and is shown.
    bool isVisible() const;

    /// Builds the content (`content` returns a new widget, which the panel owns), sizes the panel,
    /// places it (the anchor frame's origin first; else centred on the active screen when asked;
    /// else where it was), raises it and makes it the active window.
    void show(bool centeredOnActiveScreen, std::optional<VexoScreenRect> anchorFrame,
              const std::function<QWidget*()>& content);
    /// Hides the panel (if it exists) and calls `onDismiss`.
    void hide();
    /// Hides a shown panel, else shows it with these arguments.
    void toggle(bool centeredOnActiveScreen, std::optional<VexoScreenRect> anchorFrame,
                const std::function<QWidget*()>& content);

    /// The panel's window, once shown (for hosts and tests).
    QWidget* panel() const;

    /// Where the pointer is (screen coordinates); the pointer's position by default.
    std::function<VexoScreenPoint()> pointerLocationProvider;
    /// The attached screens in the platform's order and the index of the main one; Qt's screens by
    /// default (the primary screen is the main one).
    std::function<std::vector<Screen>()> screensProvider;
    std::function<std::optional<std::size_t>()> mainScreenIndexProvider;

private:
    class Panel;
    friend class Panel;

    Panel* panelOrCreate();
    void resignedKey();

    QSizeF size_;
    bool dismissOnResignKey_;
    std::function<void()> onDismiss_;
    QPointer<Panel> panel_;
};

}  // namespace vexo
