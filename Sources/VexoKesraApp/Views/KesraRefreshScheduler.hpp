#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vexo {

/// Turns a stream of change notifications into at most one refresh of a view per turn of the
/// event loop, and none while the view cannot be seen: a hidden view, or one in a minimised
/// window, keeps the request and refreshes when it is shown or restored. A sample changes the
/// view model's state several times in a row; the view redraws once for all of them.
///
/// Connect the model's change signal to `request`; call `flush` to refresh at once when a
/// request is pending (tests, screenshots).
class KesraRefreshScheduler : public QObject {
    Q_OBJECT

public:
    KesraRefreshScheduler(QWidget* owner, std::function<void()> refresh);

    bool isPending() const { return pending_; }

public slots:
    void request();
    /// Runs the pending refresh now, visible or not.
    void flush();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool canRefreshNow() const;
    void watchWindow();
    void postFlush();

    QWidget* owner_;
    QPointer<QWidget> watchedWindow_;
    std::function<void()> refresh_;
    bool pending_ = false;
    bool posted_ = false;
};

}  // namespace vexo
