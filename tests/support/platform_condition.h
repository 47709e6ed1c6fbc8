#pragma once
// Tests that only make sense on one system say so where they start: on the
// other they are reported as skipped, with the reason.

#include <gtest/gtest.h>

#ifdef _WIN32
#define SKIP_UNLESS_LINUX(reason) GTEST_SKIP() << "Linux only: " << (reason)
#else
#define SKIP_UNLESS_LINUX(reason) static_cast<void>(0)
#endif
