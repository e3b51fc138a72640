/*
 * Tests the service that sends stop, continue, terminate and kill signals to a process and refuses
 * protected targets. isProtected takes a pid, a name and a process table. perform checks that
 * first and throws ProcessControlError when the target is protected or the signal fails. Later
 * tests start a real sleeping child through SleepChild and read its state letter to see each
 * signal's effect. awaitState waits until the letter does or does not match.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "Platform/ProcessTable/FakeProcessTable.hpp"
#include "Platform/ProcessTable/LinuxProcessTable.hpp"
#include "VexoKesraCore/Services/ProcessControlService.hpp"
#include "VexoKesraCoreTests/SleepChild.hpp"

extern char** environ;

namespace vexo {
namespace {

using test::awaitState;
using test::processState;
using test::SleepChild;

// Raw names must match the action names exactly, including case, so "kill" and "Suspend" give
// nullopt.
TEST(ProcessControlService, ActionsMapToTheNamedSignals) {
    EXPECT_EQ(signalNumber(ProcessControlAction::suspend), SIGSTOP);
    EXPECT_EQ(signalNumber(ProcessControlAction::resume), SIGCONT);
    EXPECT_EQ(signalNumber(ProcessControlAction::terminate), SIGTERM);
    EXPECT_EQ(signalNumber(ProcessControlAction::forceKill), SIGKILL);
    EXPECT_EQ(enumFromRaw<ProcessControlAction>("forceKill"), ProcessControlAction::forceKill);
    EXPECT_EQ(enumFromRaw<ProcessControlAction>("kill"), std::nullopt);
    EXPECT_EQ(enumFromRaw<ProcessControlAction>("Suspend"), std::nullopt);
}

// Any pid of 1 or below, and the test's own pid, is protected whatever the name. Names match
// exactly and by case, so "windowserver", "systemd-journald" and an empty name pass, as does pid 2
// with an ordinary name.
TEST(ProcessControlService, GuardsLowIdentifiersItselfAndTheProtectedNames) {
    struct Case {
        std::int32_t pid;
        const char* name;
        bool isProtected;
    };
    const std::int32_t self = static_cast<std::int32_t>(::getpid());
    const Case cases[] = {
        {0, "bash", true},
        {1, "init", true},
        {-1, "bash", true},
        {INT32_MIN, "bash", true},
        {self, "anything", true},
        {40000, "kernel_task", true},
        {40000, "launchd", true},
        {40000, "WindowServer", true},
        {40000, "loginwindow", true},
        {40000, "systemd", true},
        {40000, "UserEventAgent", true},
        {40000, "coreaudiod", true},
        {40000, "bluetoothd", true},
        {40000, "windowserver", false},
        {40000, "systemd-journald", false},
        {40000, "", false},
        {2, "bash", false},
    };
    // The table reports no kernel threads, so only the pid and name rules decide.
    platform::FakeProcessTable processes;  // no kernel threads
    for (const auto& c : cases) {
        EXPECT_EQ(ProcessControlService::isProtected(c.pid, c.name, processes), c.isProtected)
            << c.pid << " " << c.name;
    }
}

TEST(ProcessControlService, KernelThreadsAreProtected) {
    // Process 42 of the fixture is a kernel worker (PF_KTHREAD in its flags); 300 and 1 are not.
    platform::LinuxProcessTable processes(platform::SysRoot(std::string(VEXO_FIXTURES_DIR) + "/linux-processes"));
    EXPECT_TRUE(ProcessControlService::isProtected(42, "kworker/0:1-events", processes));
    EXPECT_FALSE(ProcessControlService::isProtected(300, "Web Content", processes));
    EXPECT_FALSE(ProcessControlService::isProtected(7, "gone", processes));  // no such process: the kernel answers
    // perform refuses the kernel thread for both suspend and forceKill with the protected-process
    // error.
    for (const auto action : {ProcessControlAction::suspend, ProcessControlAction::forceKill}) {
        try {
            ProcessControlService::perform(action, 42, "kworker/0:1-events", processes);
            ADD_FAILURE() << "a kernel thread was signalled";
        } catch (const ProcessControlError& error) {
            EXPECT_EQ(error.description(), "Protected system process cannot be signaled: kworker/0:1-events");
        }
    }
}

// The child is given the protected name "launchd". The refusal must therefore come from the name
// alone, and the real child shows whether a signal got through.
TEST(ProcessControlService, ProtectedTargetsAreRefusedBeforeAnySignal) {
    platform::LinuxProcessTable processes;
    SleepChild child;
    ASSERT_GT(child.pid(), 0);
    const std::int32_t self = static_cast<std::int32_t>(::getpid());
    for (const auto& [pid, name] : std::vector<std::pair<std::int32_t, std::string>>{
             {1, "init"}, {0, "bash"}, {-1, "bash"}, {self, "VexoKesraCoreTests"}, {child.pid(), "launchd"}}) {
        try {
            ProcessControlService::perform(ProcessControlAction::suspend, pid, name, processes);
            ADD_FAILURE() << "no error for " << pid;
        } catch (const ProcessControlError& error) {
            EXPECT_EQ(error, ProcessControlError::protectedSystemProcess(name));
            EXPECT_EQ(error.description(), "Protected system process cannot be signaled: " + name);
        }
    }
    // The child carries a protected name, so it was left running.
    EXPECT_NE(processState(child.pid()), 'T');
}

TEST(ProcessControlService, FreezesResumesAndKillsARealChild) {
    platform::LinuxProcessTable processes;
    SleepChild child;
    ASSERT_GT(child.pid(), 0);
    const std::int32_t pid = child.pid();

    // A stopped state may not show at once, so the test waits for 'T' rather than reading the
    // state a single time.
    ProcessControlService::perform(ProcessControlAction::suspend, pid, "sleep", processes);
    EXPECT_TRUE(awaitState(pid, 'T', true)) << processState(pid);
    ProcessControlService::perform(ProcessControlAction::resume, pid, "sleep", processes);
    EXPECT_TRUE(awaitState(pid, 'T', false)) << processState(pid);
    // Resuming a process that is not stopped is no error.
    EXPECT_NO_THROW(ProcessControlService::perform(ProcessControlAction::resume, pid, "sleep", processes));

    ProcessControlService::perform(ProcessControlAction::forceKill, pid, "sleep", processes);
    // Waiting reaps the killed child. Until then its pid still exists as a zombie, and a signal to
    // it would not fail.
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    // The process is gone: the system's refusal comes back with its error number and message.
    try {
        // The pid now names no process, so signalling fails with ESRCH. The error carries the pid
        // and the strerror text.
        ProcessControlService::perform(ProcessControlAction::resume, pid, "sleep", processes);
        ADD_FAILURE() << "no error for a reaped process";
    } catch (const ProcessControlError& error) {
        EXPECT_EQ(error, ProcessControlError::signalFailed(pid, ESRCH));
        EXPECT_EQ(error.description(), "Failed to signal PID " + std::to_string(pid) + ": " + std::strerror(ESRCH));
    }
}

TEST(ProcessControlService, TerminateSendsSIGTERM) {
    platform::LinuxProcessTable processes;
    SleepChild child;
    ASSERT_GT(child.pid(), 0);
    // The wait status must show that the child died by SIGTERM, not SIGKILL.
    ProcessControlService::perform(ProcessControlAction::terminate, child.pid(), "sleep", processes);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
}  // namespace vexo
