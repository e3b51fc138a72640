#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QObject>

#include "VexoKesraApp/HUD/FrontmostApplicationSource.hpp"

class QSocketNotifier;

namespace vexo {

class X11Connection;

/// The frontmost application of an X11 desktop: the owner of the root window's
/// `_NET_ACTIVE_WINDOW`, named and identified by the class of that window's WM_CLASS, with its
/// `_NET_WM_PID`. Observing watches the root window's property changes on a connection of its
/// own, read on the main thread as its socket becomes readable; an activation is reported when
/// the active window belongs to another application than the last one reported (a window
/// switch inside one application, or no active window at all, reports nothing). Without a
/// display nothing is frontmost and nothing is reported.
class X11FrontmostApplicationSource final : public QObject, public FrontmostApplicationSource {
    Q_OBJECT

public:
    explicit X11FrontmostApplicationSource(std::optional<std::string> display = std::nullopt, QObject* parent = nullptr);
    ~X11FrontmostApplicationSource() override;

    std::optional<Application> frontmostApplication() override;
    void startObserving(std::function<void(const Application&)> activated) override;
    void stopObserving() override;

private:
    std::optional<Application> read(X11Connection& connection);
    void drainEvents();

    std::optional<std::string> display_;
    std::unique_ptr<X11Connection> queries_;
    std::unique_ptr<X11Connection> watcher_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void(const Application&)> activated_;
    std::optional<Application> lastReported_;
};

}  // namespace vexo
