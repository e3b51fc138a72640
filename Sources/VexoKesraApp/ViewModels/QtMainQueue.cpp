#include "VexoKesraApp/ViewModels/QtMainQueue.hpp"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace vexo {

QtMainQueue::QtMainQueue() : context_(new QObject) {
    if (auto* app = QCoreApplication::instance()) context_->moveToThread(app->thread());
}

QtMainQueue::~QtMainQueue() {
    // Jobs and timers still waiting for the context are discarded with it.
    if (context_->thread() == QThread::currentThread()) {
        delete context_;
    } else {
        context_->deleteLater();
    }
}

void QtMainQueue::post(std::function<void()> job) {
    QMetaObject::invokeMethod(context_, [job = std::move(job)] {
        if (job) job();
    }, Qt::QueuedConnection);
}

std::shared_ptr<MainQueue::WorkItem> QtMainQueue::postAfter(std::chrono::nanoseconds delay,
                                                           std::function<void()> job) {
    auto item = std::make_shared<WorkItem>();
    // Rounded up to whole milliseconds, so a job never runs before its time.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, std::chrono::nanoseconds::zero()));
    QObject* context = context_;
    // The timer is started on the main thread, whichever thread schedules the job.
    post([context, item, milliseconds, job = std::move(job)]() mutable {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, [item, job = std::move(job)] {
            if (!item->isCancelled() && job) job();
        });
    });
    return item;
}

}  // namespace vexo
