#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

class QScreen;

#include "VexoKesraApp/HUD/HUDScreens.hpp"

namespace vexo {

class HUDCompositorPlacement;

/// The application's screens (`QGuiApplication::screens()`, the primary one first) with their
/// geometry and available geometry converted to y-up coordinates. Linux screens report no
/// camera housing, so the safe area is always empty. Screens carry no system number here, so a
/// screen's key is its name (the output name, such as "HDMI-1"), as for a screen without number.
/// Under a compositor that keeps its bars from the X screen's work area (`placement`, sway), a
/// screen's visible frame also leaves out what the compositor says its bars take.
class QtHUDScreens final : public QObject, public HUDScreens {
    Q_OBJECT

public:
    explicit QtHUDScreens(std::shared_ptr<HUDCompositorPlacement> placement = nullptr, QObject* parent = nullptr);

    std::vector<Screen> screens() override;
    void setChangeHandler(std::function<void()> handler) override;

    /// The screens' names in the same order, as the view model lists them for the HUD's screen
    /// choice (an empty name for a screen without one).
    static std::vector<std::string> screenNames();

private:
    void watch(QScreen* screen);
    void scheduleChange();

    std::shared_ptr<HUDCompositorPlacement> placement_;
    std::function<void()> handler_;
    bool changePosted_ = false;
};

}  // namespace vexo
