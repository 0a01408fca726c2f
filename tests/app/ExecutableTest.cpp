/*
 * Runs the built game as a process of its own through the shell and checks its exit status,
 * standard output and standard error.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "tests/app/HeadlessRun.h"

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game executable itself: `--headless` anywhere on the line, the script on stdin.
TEST(Executable, RunsAHeadlessScriptAndReportsABadLine) {
    TempFolder folder;
    // The temporary stream closes at the end of this statement, so the script is complete before
    // the game starts.
    std::ofstream(folder.file("script.txt")) << "tap @Marker\ndump scene\nfly away\ndump log\n";
    const std::string command = std::string(CELLWORK_EXECUTABLE) + " --content " +
                                CELLWORK_APP_FIXTURES + " --headless --scene Plain < " +
                                folder.file("script.txt") + " > " + folder.file("out") + " 2> " +
                                folder.file("err");
    const int status = std::system(command.c_str());
    // WEXITSTATUS has a meaning only if the process exited normally.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);

    const std::string out = readFile(folder.file("out"));
    // The bad third line stops the script before "dump log", so the scene is the one line written.
    // The store's notice goes to standard error and leaves the output parseable as JSON.
    ASSERT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    const auto scene = nlohmann::json::parse(out);
    EXPECT_EQ(scene["scene"], "Plain");
    EXPECT_EQ(scene["objects"][1]["x"], 1.5);
    EXPECT_EQ(readFile(folder.file("err")),
              "cellwork: store: in memory, nothing is kept\nline 3: unknown command \"fly\"\n");
}

}  // namespace
