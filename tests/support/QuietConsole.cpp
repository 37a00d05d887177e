// The tests assert on log lines through captures; the console stays quiet unless STRATA_TEST_LOG is set.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/log/Log.h"

namespace {
class QuietConsole : public ::testing::Environment {
public:
    void SetUp() override { engine::Log::instance().setConsoleEnabled(std::getenv("STRATA_TEST_LOG") != nullptr); }
};
[[maybe_unused]] ::testing::Environment* const quiet = ::testing::AddGlobalTestEnvironment(new QuietConsole);
}  // namespace
