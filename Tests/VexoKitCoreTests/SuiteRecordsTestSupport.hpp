#pragma once

// What the suite's live records in the tests carry: when they were written and who wrote them.

#include <unistd.h>

#include <cstdint>

#include "VexoKit/Utilities/Date.hpp"

namespace vexo::test {

/// The moment the tests' records are written at (readers are given a clock near it).
inline const Date kRecordNoon = *parseISO8601("2026-12-12T12:00:00Z");

/// This test program's process id: a sender that is alive.
inline const std::int32_t kSelfPID = static_cast<std::int32_t>(::getpid());

}  // namespace vexo::test
