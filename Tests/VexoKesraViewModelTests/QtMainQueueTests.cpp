/*
 * Tests QtMainQueue against a real QCoreApplication. Jobs are posted from the test thread and from
 * a worker thread, some at once and some delayed, and one delayed job is cancelled. Once the event
 * loop runs, every job must run on the application's thread, in order of due time, with the
 * cancelled job skipped and no delayed job run early.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "VexoKesraApp/ViewModels/QtMainQueue.hpp"

namespace vexo {
namespace {

using namespace std::chrono_literals;

// Function-local statics create the single QCoreApplication on first use and keep argc and argv
// alive as long as it lives, as QCoreApplication requires.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "vexokesra-view-model-tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

TEST(QtMainQueue, RunsPostedAndDelayedJobsOnTheEventLoopsThread) {
    auto& app = application();
    QtMainQueue queue;
    std::vector<std::string> ran;
    std::vector<bool> onMainThread;
    auto note = [&](std::string what) {
        return [&, what] {
            ran.push_back(what);
            onMainThread.push_back(QThread::currentThread() == app.thread());
        };
    };

    QElapsedTimer elapsed;
    elapsed.start();
    // Due long after the job the thread delays by 40 ms, however late the thread gets to post it.
    queue.postAfter(1000ms, note("late"));
    auto cancelled = queue.postAfter(60ms, note("cancelled"));
    std::thread worker([&] {
        queue.post(note("from a thread"));
        queue.postAfter(40ms, note("delayed from a thread"));
    });
    worker.join();
    queue.post(note("second"));
    cancelled->cancel();
    EXPECT_TRUE(ran.empty());  // nothing runs until the loop does

    qint64 lateAt = -1;
    // Due 1 ms after "late", so it runs after it, records when it ran and stops the loop.
    queue.postAfter(1001ms, [&] {
        lateAt = elapsed.elapsed();
        app.quit();
    });
    // A 60 s guard stops the loop if the quitting job never runs, so a failure cannot hang the
    // test.
    QTimer::singleShot(60000, &app, [&] { app.quit(); });
    app.exec();

    // The two immediate posts run first, in the order posted, then the 40 ms job, then the 1000 ms
    // job; the cancelled 60 ms job never runs.
    EXPECT_EQ(ran, (std::vector<std::string>{"from a thread", "second", "delayed from a thread", "late"}));
    EXPECT_EQ(onMainThread, std::vector<bool>(ran.size(), true));
    EXPECT_GE(lateAt, 1000);
}

}  // namespace
}  // namespace vexo
