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
class MonitorWorkAreas;

/// The application's screens (`QGuiApplication::screens()`, the primary one first) with their
/// geometry and usable area converted to y-up coordinates. Linux screens report no camera
/// housing, so the safe area is always empty. Screens carry no system number here, so a screen's
/// key is its name (the output name, such as "HDMI-1"), as for a screen without number. A screen's
/// visible frame is what the desktop says of its monitor (`workAreas`), else its available
/// geometry; under a compositor that keeps its bars from the X screen's work area (`placement`,
/// sway), it also leaves out what the compositor says its bars take. A change of what the desktop
/// says counts as a change of the screens.
class QtHUDScreens final : public QObject, public HUDScreens {
    Q_OBJECT

public:
    explicit QtHUDScreens(std::shared_ptr<HUDCompositorPlacement> placement = nullptr,
                          std::shared_ptr<MonitorWorkAreas> workAreas = nullptr, QObject* parent = nullptr);
    ~QtHUDScreens() override;

    std::vector<Screen> screens() override;
    void setChangeHandler(std::function<void()> handler) override;

    /// The screens' names in the same order, as the view model lists them for the HUD's screen
    /// choice (an empty name for a screen without one).
    static std::vector<std::string> screenNames();

private:
    void watch(QScreen* screen);
    void scheduleChange();

    std::shared_ptr<HUDCompositorPlacement> placement_;
    std::shared_ptr<MonitorWorkAreas> workAreas_;
    std::function<void()> handler_;
    bool changePosted_ = false;
};

}  // namespace vexo
