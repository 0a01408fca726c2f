/*
 * Kills a writing process at a random moment and checks that the store file left behind holds one
 * whole frame. A forked child commits numbered frames as fast as it can and tells each number
 * through shared memory; the parent waits for progress, kills the child and examines the file. All
 * rounds use the same file, so a later child carries on from the frame its predecessor left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kBoardKeys = 63;
// Far more frames than a round lasts; only stops a child whose parent has gone.
constexpr int kFrameCap = 1'000'000;

// Index 0 gives "7 1x3" and index 62 gives "7 7x11", so the 63 keys are seven columns by nine rows
// without a repeat.
std::string boardKey(int index) {
    return "7 " + std::to_string(index % 7 + 1) + "x" + std::to_string(index / 7 + 3);
}

std::string frameValue(int frame) {
    return "frame " + std::to_string(frame);
}

// Each frame rewrites the whole board and flips one key between present and removed, so a
// half-committed frame shows as mixed values or a key out of step with "Frame".
[[noreturn]] void writeFramesUntilKilled(const std::string& path, std::atomic<int>& committed) {
    auto store = cw::openStore(path);
    for (int frame = store->getInt("Frame") + 1; frame < kFrameCap; ++frame) {
        for (int i = 0; i < kBoardKeys; ++i) store->setString(boardKey(i), frameValue(frame));
        if (frame % 2 == 1) {
            store->setInt("OddFrame", 1);
        } else {
            store->remove("OddFrame");
        }
        store->setInt("Frame", frame);
        store->endFrame();
        // Raised only after endFrame() returns, so the counter may trail the file by one frame but
        // never leads it.
        committed.store(frame);
    }
    // Leaves without running the destructors and exit handlers copied from the parent, whose test
    // is still going on.
    _exit(0);
}

std::string integrityVerdict(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Without the create flag a missing file is an error, not a new empty database that would pass
    // the check.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        verdict = sqlite3_step(statement) == SQLITE_ROW
                      ? reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))
                      : sqlite3_errmsg(db);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

// Returns the frame the store holds, after checking that it holds all of that frame.
int checkWholeFrame(const std::string& path) {
    // Has to come before openStore, which would move a damaged file aside and hide the damage.
    EXPECT_EQ(integrityVerdict(path), "ok");
    auto store = cw::openStore(path);
    EXPECT_TRUE(cw::Log::take().empty());
    // A store without "Frame" gives -1, and since no key holds "frame -1" the board check then
    // fails.
    const int frame = store->getInt("Frame", -1);
    std::vector<std::string> outOfStep;
    for (int i = 0; i < kBoardKeys; ++i) {
        if (store->getString(boardKey(i)) != frameValue(frame)) outOfStep.push_back(boardKey(i));
    }
    EXPECT_TRUE(outOfStep.empty()) << outOfStep.size() << " board keys not of frame " << frame;
    EXPECT_EQ(store->has("OddFrame"), frame % 2 == 1);
    return frame;
}

bool waitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

// The one place parent and child both see: the last frame the child has committed.
class SharedCounter {
public:
    // An anonymous shared mapping stays common to both processes after fork(), where ordinary
    // memory would be copied; it must therefore exist before the first fork.
    SharedCounter()
        : memory_(mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_ANONYMOUS, -1, 0)) {
        if (memory_ == MAP_FAILED) throw std::runtime_error("mmap failed");
        counter_ = new (memory_) std::atomic<int>(0);
    }
    ~SharedCounter() { munmap(memory_, sizeof(std::atomic<int>)); }
    SharedCounter(const SharedCounter&) = delete;
    SharedCounter& operator=(const SharedCounter&) = delete;
    std::atomic<int>& operator*() { return *counter_; }

private:
    void* memory_;
    std::atomic<int>* counter_;
};

TEST(StoreCrashTest, AKilledWriterLeavesTheLastCommittedFrameWhole) {
    TempFolder folder;
    const std::string path = folder.file("store.db");
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killDelayMicros(0, 20000);
    SharedCounter committed;

    int stored = 0;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) writeFramesUntilKilled(path, *committed);

        // The counter equals `stored` when a round begins, so only a frame committed by this
        // round's child ends the wait.
        const bool started = waitFor([&] { return (*committed).load() > stored; });
        std::this_thread::sleep_for(std::chrono::microseconds(killDelayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Asserted only after the kill and waitpid, so that a failure here leaves no child
        // running.
        ASSERT_TRUE(started) << "the writer committed no frame";
        ASSERT_TRUE(WIFSIGNALED(status));

        // The child may die between its commit and telling us about it.
        const int lastTold = (*committed).load();
        stored = checkWholeFrame(path);
        // With frame 41 told, the file may hold 41 or 42; a lower number would mean a lost commit.
        EXPECT_TRUE(stored == lastTold || stored == lastTold + 1)
            << "store holds frame " << stored << ", last commit told " << lastTold;
        (*committed).store(stored);
    }
}

}  // namespace
