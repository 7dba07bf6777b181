// The test program's session scripts (tests/testapp/sessions) run through the loader on the
// headless host, as the X11 tests run the same program on a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kProgram = std::string(MORVANE_BINARY_DIR) + "/tests/testapp/testapp";
const std::string kSessions = std::string(MORVANE_SOURCE_DIR) + "/tests/testapp/sessions/";

int RunSession(const std::string& script)
{
    std::string command = "'" + kProgram + "' --session '" + script + "' 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TestAppSessions, EveryScriptPasses)
{
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram;
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSessions)) {
        if (entry.path().extension() != ".session") continue;
        ++scripts;
        EXPECT_EQ(RunSession(entry.path().string()), 0) << entry.path();
    }
    EXPECT_GE(scripts, 2);
}

TEST(TestAppSessions, AFailedCheckEndsTheRunWithStatusOne)
{
    std::string script =
        std::filesystem::temp_directory_path() / ("testapp_fail_" + std::to_string(::getpid()) + ".session");
    std::ofstream(script) << "key Ctrl+G\ncheck menu \"USER Test\" 203 enabled\n";
    EXPECT_EQ(RunSession(script), 1);
    std::filesystem::remove(script);
}

}  // namespace
