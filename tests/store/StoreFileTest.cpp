#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { cw::Log::take(); }

    // Files next to the store whose names start with "<store>.broken-".
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        const std::string prefix = "store.db.broken-";
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) names.push_back(entry.path().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    std::string path = folder.file("store.db");
};

TEST_F(StoreFileTest, OtherConnectionsSeeAFrameWholeAndOnlyAtItsEnd) {
    auto writer = cw::openStore(path);
    auto reader = cw::openStore(path);
    writer->setInt("LevelDone1", 1);
    writer->endFrame();

    writer->setString("12 1x3", "record");
    writer->setInt("HintPoints", 4);
    writer->remove("LevelDone1");
    EXPECT_FALSE(reader->has("12 1x3"));
    EXPECT_FALSE(reader->has("HintPoints"));
    EXPECT_TRUE(reader->has("LevelDone1"));
    EXPECT_EQ(writer->getString("12 1x3"), "record");

    writer->endFrame();
    EXPECT_EQ(reader->getString("12 1x3"), "record");
    EXPECT_EQ(reader->getInt("HintPoints"), 4);
    EXPECT_FALSE(reader->has("LevelDone1"));

    writer->setInt("HintPoints", 2);
    EXPECT_EQ(reader->getInt("HintPoints"), 4);
    writer->flush();
    EXPECT_EQ(reader->getInt("HintPoints"), 2);
    EXPECT_TRUE(cw::Log::take().empty());
}

TEST_F(StoreFileTest, WritesSurviveReopeningIncludingAnUnfinishedFrame) {
    auto store = cw::openStore(path);
    store->setInt("LastSelectedPart", 3);
    store->endFrame();
    store->setString("HintLevel5", "HintA HintB");  // the game quits mid-frame
    store.reset();

    store = cw::openStore(path);
    EXPECT_EQ(store->getInt("LastSelectedPart"), 3);
    EXPECT_EQ(store->getString("HintLevel5"), "HintA HintB");
    EXPECT_TRUE(cw::Log::take().empty());
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(StoreFileTest, AnEmptyFileBecomesAStore) {
    writeBytes(path, "");
    cw::openStore(path)->setInt("HintPoints", 6);
    EXPECT_EQ(cw::openStore(path)->getInt("HintPoints"), 6);
    EXPECT_TRUE(cw::Log::take().empty());
    EXPECT_TRUE(asideFiles().empty());
}

void makeSqliteFile(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store whose second half is cut off, as a bad copy would leave it.
void makeTruncatedStore(const std::string& path) {
    {
        auto store = cw::openStore(path);
        for (int i = 0; i < 3000; ++i) store->setString("key " + std::to_string(i), "value");
    }
    fs::resize_file(path, fs::file_size(path) / 2);
}

struct RefusedFile {
    const char* name;
    std::function<void(const std::string&)> make;
};

TEST_F(StoreFileTest, AFileThatIsNotOursIsMovedAsideAndReplaced) {
    const RefusedFile cases[] = {
        {"garbage", [](const std::string& p) { writeBytes(p, "not a database at all\n"); }},
        {"damaged header",
         [](const std::string& p) {
             writeBytes(p, std::string("SQLite format 3", 16) + std::string(200, '\xff'));
         }},
        {"foreign schema",
         [](const std::string& p) {
             makeSqliteFile(p,
                            "CREATE TABLE scores(name TEXT, points INT); "
                            "INSERT INTO scores VALUES ('ann', 3);");
         }},
        {"our table without our marks",
         [](const std::string& p) {
             makeSqliteFile(p, "CREATE TABLE entries(key TEXT PRIMARY KEY, int_value, text_value)");
         }},
        {"newer schema version",
         [](const std::string& p) {
             makeSqliteFile(p,
                            "PRAGMA application_id = 1129795412; PRAGMA user_version = 2; "
                            "CREATE TABLE entries(key TEXT PRIMARY KEY, data BLOB)");
         }},
        {"truncated store", makeTruncatedStore},
    };
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        c.make(path);
        cw::Log::take();
        const std::string original = readBytes(path);

        auto store = cw::openStore(path);
        store->setInt("HintPoints", 6);
        store->endFrame();

        const std::vector<std::string> log = cw::Log::take();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
        const std::vector<std::string> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(log[0].find(aside[0]), std::string::npos) << log[0];
        EXPECT_EQ(readBytes(aside[0]), original);

        store.reset();
        EXPECT_EQ(cw::openStore(path)->getInt("HintPoints"), 6);
        EXPECT_TRUE(cw::Log::take().empty());
    }
}

TEST_F(StoreFileTest, CompanionFilesGoAsideWithTheirDatabase) {
    writeBytes(path, "garbage");
    writeBytes(path + "-journal", "stale journal");
    cw::openStore(path);
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);  // the file and its journal, under one name
    EXPECT_EQ(aside[0] + "-journal", aside[1]);
    EXPECT_EQ(readBytes(aside[1]), "stale journal");
    EXPECT_FALSE(fs::exists(path + "-journal"));
}

TEST_F(StoreFileTest, ASecondBrokenFileNeverReplacesTheFirst) {
    writeBytes(path, "first garbage");
    cw::openStore(path);
    writeBytes(path, "second garbage");
    cw::openStore(path);
    const std::vector<std::string> aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(StoreFileTest, APlaceThatCannotHoldAFileGivesAWorkingMemoryStore) {
    writeBytes(folder.file("plain"), "a file, not a folder");
    fs::create_directory(folder.file("folder.db"));
    // Paths that fail even for root, who may write to read-only folders.
    const std::string paths[] = {folder.file("plain/store.db"), folder.file("folder.db"),
                                 folder.file("missing/store.db")};
    for (const std::string& unusable : paths) {
        SCOPED_TRACE(unusable);
        auto store = cw::openStore(unusable);
        const std::vector<std::string> log = cw::Log::take();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(unusable), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("memory"), std::string::npos) << log[0];

        store->setString("HintLevel1", "HintA");
        store->endFrame();
        EXPECT_EQ(store->getString("HintLevel1"), "HintA");
        EXPECT_TRUE(cw::Log::take().empty());
    }
    EXPECT_EQ(readBytes(folder.file("plain")), "a file, not a folder");
    EXPECT_TRUE(fs::is_empty(folder.file("folder.db")));
}

}  // namespace
