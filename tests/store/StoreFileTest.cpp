/*
 * Checks what opening a store does with the file it finds: a sound one, an empty one, a foreign or
 * damaged one, one it may not write, or a path where no file can be. The tests prepare that file
 * with raw bytes, raw SQLite or an earlier store, open it through openStore, and compare the
 * values read, the messages logged and the files now lying in the folder. Taking the log also
 * empties it, so messages from the preparation are dropped before the open whose messages count.
 * Stores commit when they are destroyed, so many steps open one as a temporary that is closed
 * again by the end of the statement.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class StoreFileTest : public ::testing::Test {
protected:
    // Drops messages left by earlier tests, so that the counts below are of this test alone.
    void SetUp() override { cw::Log::take(); }

    // Files next to the store whose names start with "<store>.broken-".
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        // The prefix leaves out the store itself, its ".bak" backup and its "-journal".
        const std::string prefix = "store.db.broken-";
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) names.push_back(entry.path().string());
        }
        // Directory order is unspecified; sorted, a file comes directly before a companion whose
        // name is its own plus a suffix.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay above `path`, whose initializer uses it: members are initialized in the order they
    // are declared.
    TempFolder folder;
    std::string path = folder.file("store.db");
};

TEST_F(StoreFileTest, OtherConnectionsSeeAFrameWholeAndOnlyAtItsEnd) {
    auto writer = cw::openStore(path);
    auto reader = cw::openStore(path);
    writer->setInt("LevelDone1", 1);
    writer->endFrame();

    // One frame with a new string, a new integer and a removal: the reader must see none of the
    // three before endFrame() and all of them after it, while the writer sees its own changes at
    // once.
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

    // flush() commits too, without an end of frame: the reader still has 4 before it and 2 after.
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
    // Closing has to commit the open frame, as no endFrame() follows the last write. Without this
    // reset the assignment below would open the file a second time before the first store is gone.
    store.reset();

    store = cw::openStore(path);
    EXPECT_EQ(store->getInt("LastSelectedPart"), 3);
    EXPECT_EQ(store->getString("HintLevel5"), "HintA HintB");
    EXPECT_TRUE(cw::Log::take().empty());
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(StoreFileTest, AnEmptyFileBecomesAStore) {
    // SQLite takes a file of zero bytes for an empty database, so this one is filled in place:
    // nothing is logged and nothing is moved aside.
    writeBytes(path, "");
    cw::openStore(path)->setInt("HintPoints", 6);
    EXPECT_EQ(cw::openStore(path)->getInt("HintPoints"), 6);
    EXPECT_TRUE(cw::Log::take().empty());
    EXPECT_TRUE(asideFiles().empty());
}

// Builds a database behind the store's back, with just the tables and marks that `sql` gives it.
// It returns void because ASSERT_EQ leaves the function with a bare return.
void makeSqliteFile(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store whose second half is cut off, as a bad copy would leave it.
void makeTruncatedStore(const std::string& path) {
    {
        // The inner block closes the store first, so that all 3000 keys are in the file before it
        // is halved.
        auto store = cw::openStore(path);
        for (int i = 0; i < 3000; ++i) store->setString("key " + std::to_string(i), "value");
    }
    fs::resize_file(path, fs::file_size(path) / 2);
}

// One way to spoil the store's path: `make` puts a file there that openStore must refuse.
struct RefusedFile {
    const char* name;
    std::function<void(const std::string&)> make;
};

TEST_F(StoreFileTest, AFileThatIsNotOursIsMovedAsideAndReplaced) {
    const RefusedFile cases[] = {
        {"garbage", [](const std::string& p) { writeBytes(p, "not a database at all\n"); }},
        {"damaged header",
         [](const std::string& p) {
             // The 16 bytes are the text and its closing zero, which is the complete mark of a
             // SQLite file; the 0xff bytes after it make the rest of the header senseless. The
             // file thus passes a look at its first bytes but not a real read.
             writeBytes(p, std::string("SQLite format 3", 16) + std::string(200, '\xff'));
         }},
        {"foreign schema",
         [](const std::string& p) {
             // A sound SQLite database that belongs to some other program is refused like a broken
             // one, and its data must survive in the file moved aside.
             makeSqliteFile(p,
                            "CREATE TABLE scores(name TEXT, points INT); "
                            "INSERT INTO scores VALUES ('ann', 3);");
         }},
        {"our table without our marks",
         [](const std::string& p) {
             // The table name alone is not enough to make the file a store.
             makeSqliteFile(p, "CREATE TABLE entries(key TEXT PRIMARY KEY, int_value, text_value)");
         }},
        {"newer schema version",
         [](const std::string& p) {
             // A database with a higher schema version is moved aside as well, not opened and
             // rewritten under the older rules.
             makeSqliteFile(p,
                            "PRAGMA application_id = 1129796436; PRAGMA user_version = 2; "
                            "CREATE TABLE entries(key TEXT PRIMARY KEY, data BLOB)");
         }},
        {"truncated store", makeTruncatedStore},
    };
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with an empty folder, or the files moved aside by earlier cases would
        // be counted again.
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        c.make(path);
        // Making the file may itself open a store, so its messages are dropped here.
        cw::Log::take();
        // Read before the open, to prove later that the moved file is the same byte for byte.
        const std::string original = readBytes(path);

        auto store = cw::openStore(path);
        store->setInt("HintPoints", 6);
        store->endFrame();

        const std::vector<std::string> log = cw::Log::take();
        // One message for the whole event, and it names both the store and the place its old file
        // went to.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(path), std::string::npos) << log[0];
        const std::vector<std::string> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_NE(log[0].find(aside[0]), std::string::npos) << log[0];
        EXPECT_EQ(readBytes(aside[0]), original);

        store.reset();
        // The second open finds an ordinary store: the value is there and nothing more is logged.
        EXPECT_EQ(cw::openStore(path)->getInt("HintPoints"), 6);
        EXPECT_TRUE(cw::Log::take().empty());
    }
}

// A store of `count` keys ("key 0000" ...) and the 24 completion marks, closed.
void makeStore(const std::string& path, int count) {
    auto store = cw::openStore(path);
    for (int i = 0; i < count; ++i) {
        std::string key = std::to_string(i);
        // Pads to four digits, so 7 becomes "key 0007" and byte order is number order. `count`
        // must not exceed 10000: with a fifth digit the unsigned subtraction would wrap round to a
        // huge length.
        key.insert(0, 4 - key.size(), '0');
        store->setString("key " + key, "a saved board record of some length");
    }
    for (int level = 1; level <= 24; ++level) store->setInt("LevelDone" + std::to_string(level), 1);
}

// Overwrites one page of the file with garbage, as a bad sector or a bad copy would.
void breakPage(const std::string& path, int page) {
    // Opening for input as well as output keeps the existing bytes; output alone would empty the
    // file.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    // Pages count from 1 and are taken to be 4096 bytes long, so page 6 covers bytes 20480 to
    // 24575.
    file.seekp(static_cast<std::streamoff>(page - 1) * 4096);
    const std::string garbage(4096, '\x5a');
    file.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

// Reads one integer with plain SQLite and read-only, since openStore would treat the file as a
// starting game does and could change it or the files beside it. Gives -1 when the file does not
// open or has no such key.
int storedInt(const std::string& path, const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT int_value FROM entries WHERE key = ?1", -1, &statement,
                           nullptr);
        sqlite3_bind_text(statement, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

// Flips 64 bytes past the file header, spread over the file, the same ones every run.
void flipBytes(const std::string& path) {
    std::string bytes = readBytes(path);
    std::mt19937 random(64);
    // The first 4096 bytes are left out, so the header stays whole. The file must be longer than
    // that, or the range would be upside down.
    std::uniform_int_distribution<std::size_t> place(4096, bytes.size() - 1);
    // Inverts all eight bits of a byte; a place drawn twice would turn back to what it was.
    for (int i = 0; i < 64; ++i) bytes[place(random)] ^= '\xff';
    writeBytes(path, bytes);
}

TEST_F(StoreFileTest, ADamagedStoreGivesBackEveryKeyThatStillReads) {
    constexpr int kKeys = 1500, kMarks = 24;
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> make;
        int leastRecovered;
    };
    // The least counts are 1500 - 100 = 1400 for the lost page and 1524 * 9 / 10 = 1371 for the
    // flipped bytes, out of 1524 entries written.
    const Damage cases[] = {
        // One page of about forty records is lost; the rest reads from both ends.
        {"one page overwritten", [](const std::string& p) { breakPage(p, 6); }, kKeys - 100},
        // Pages between damaged ones are read one by one.
        {"64 bytes flipped", flipBytes, (kKeys + kMarks) * 9 / 10},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        makeStore(path, kKeys);
        c.make(path);
        cw::Log::take();
        const std::string damaged = readBytes(path);

        auto store = cw::openStore(path);
        const cw::StoreStatus status = store->status();  // read after the store closes
        EXPECT_EQ(status.kind, cw::StoreStatus::Kind::File);
        // makeStore opened the path only once, as a new store, so there is no backup and the
        // entries must come from the damaged file itself.
        EXPECT_FALSE(status.fromBackup);
        EXPECT_GE(status.recovered, c.leastRecovered) << status.summary();
        EXPECT_LE(status.recovered, kKeys + kMarks);
        // The reported number has to be the number of entries really in the store, not of those
        // tried.
        EXPECT_EQ(store->dump().size(), static_cast<std::size_t>(status.recovered));
        EXPECT_NE(status.notice().find(std::to_string(status.recovered) + " entries recovered"),
                  std::string::npos)
            << status.notice();

        const std::vector<std::string> log = cw::Log::take();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], status.summary());
        const std::vector<std::string> aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), damaged);

        // Once the first store is closed, a new open can show only what reached the file.
        store.reset();
        EXPECT_EQ(cw::openStore(path)->dump().size(), static_cast<std::size_t>(status.recovered))
            << "the salvage was written to the file";
    }
}

TEST_F(StoreFileTest, ABadPageLosesOnlyItsOwnKeys) {
    makeStore(path, 1500);
    breakPage(path, 6);
    auto store = cw::openStore(path);
    // The first and last numbered keys lie towards opposite ends of the key order, so reading must
    // get past the bad page and not stop at it. The marks are checked one by one because each
    // stands for a finished level.
    EXPECT_TRUE(store->has("key 0000"));
    EXPECT_TRUE(store->has("key 1499"));
    for (int level = 1; level <= 24; ++level)
        EXPECT_EQ(store->getInt("LevelDone" + std::to_string(level)), 1) << level;
}

TEST_F(StoreFileTest, EverySoundStartRotatesTheBackupAndAnUnreadableFileFallsBackToIt) {
    const std::string backup = path + ".bak";
    // Each such line is a complete start and end of a game. The first start makes the file and
    // leaves 1 in it; the second copies that 1 to the backup and then writes 2; the third copies
    // the 2 and writes 3. The backup is thus one session behind the store.
    cw::openStore(path)->setInt("HintPoints", 1);
    EXPECT_FALSE(fs::exists(backup)) << "a new store has nothing to back up";
    cw::openStore(path)->setInt("HintPoints", 2);
    EXPECT_EQ(storedInt(backup, "HintPoints"), 1) << "the store as this start found it";
    cw::openStore(path)->setInt("HintPoints", 3);
    EXPECT_EQ(storedInt(backup, "HintPoints"), 2);
    // No file under this second name may be left once the backup is in place.
    EXPECT_FALSE(fs::exists(backup + "-new"));

    writeBytes(path, "garbage where the store was");
    cw::Log::take();
    auto store = cw::openStore(path);
    EXPECT_TRUE(store->status().fromBackup);
    EXPECT_EQ(store->status().kind, cw::StoreStatus::Kind::File);
    // The 3 was only in the ruined file, so the restored store goes back to the 2 of the backup.
    EXPECT_EQ(store->getInt("HintPoints"), 2);
    EXPECT_NE(store->status().notice().find("backup"), std::string::npos);
    const std::vector<std::string> log = cw::Log::take();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(backup), std::string::npos) << log[0];
    // Even with a backup to fall back on, the unreadable file is kept.
    EXPECT_EQ(asideFiles().size(), 1u);
    store->setInt("HintPoints", 4);
    store.reset();
    EXPECT_EQ(cw::openStore(path)->getInt("HintPoints"), 4) << "the restored store is the file";
}

// Run in a child that cannot write: as root (who writes anywhere) it becomes nobody.
int asAnotherUser(const std::function<int()>& check) {
    // Giving up root cannot be undone within a process, so a child does it and the test keeps its
    // own rights. The child's answer comes back as its exit status: the result of `check`, 90 if
    // the switch of user failed, 99 if it did not exit normally.
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first: once the user is no longer root, setgid would be refused.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(StoreFileTest, AStoreThatCannotBeWrittenShowsItsProgressAndSaysItWillNotBeKept) {
    struct Case {
        const char* name;
        fs::perms file;
    };
    const Case cases[] = {
        {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"writable file in a folder that is not", fs::perms::all},
    };
    // Other users may list and enter the folder but not create files in it. SQLite puts its
    // journal beside the database, so even a file open to everyone cannot be changed by them.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        cw::openStore(path)->setInt("HintPoints", 9);
        fs::permissions(path, c.file);
        // Failed expectations would be recorded only in the child's copy of the test, so each
        // check returns a number of its own instead, and 0 means that all of them held.
        const int failed = asAnotherUser([&] {
            auto store = cw::openStore(path);
            const cw::StoreStatus& status = store->status();
            if (status.kind != cw::StoreStatus::Kind::ReadOnly) return 1;
            if (store->getInt("HintPoints") != 9) return 2;
            // Changes still count while the store is open, even past an end of frame, though they
            // cannot reach the file.
            store->setInt("HintPoints", 11);
            store->endFrame();
            if (store->getInt("HintPoints") != 11) return 3;
            if (status.notice().find("will not be kept") == std::string::npos) return 4;
            if (status.summary().find(path) == std::string::npos) return 5;
            return 0;
        });
        EXPECT_EQ(failed, 0);
        // Lets the parent open the file normally again; finding 9 and not 11 shows that the
        // child's change stayed out of it.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(cw::openStore(path)->getInt("HintPoints"), 9) << "nothing was written";
        // A file that cannot be written is not a broken one, so it must stay where it is.
        EXPECT_TRUE(asideFiles().empty());
    }
}

TEST_F(StoreFileTest, CompanionFilesGoAsideWithTheirDatabase) {
    writeBytes(path, "garbage");
    // SQLite finds a journal by its name alone, so one left behind would be taken for the journal
    // of the new store.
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
    // The names need not tell which file was moved first, so the contents are sorted before they
    // are compared.
    std::vector<std::string> contents = {readBytes(aside[0]), readBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(StoreFileTest, APlaceThatCannotHoldAFileGivesAWorkingMemoryStore) {
    writeBytes(folder.file("plain"), "a file, not a folder");
    // The three paths fail in different ways: a plain file used as a folder, a folder where the
    // file should be, and a parent folder that does not exist.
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
        EXPECT_EQ(store->status().kind, cw::StoreStatus::Kind::Memory);
        EXPECT_FALSE(store->status().notice().empty());

        // The store in memory takes writes and ends of frame like any other, and after its one
        // message it stays quiet.
        store->setString("HintLevel1", "HintA");
        store->endFrame();
        EXPECT_EQ(store->getString("HintLevel1"), "HintA");
        EXPECT_TRUE(cw::Log::take().empty());
    }
    // Whatever stood in the way must be left as it was, neither replaced nor moved aside nor
    // written into.
    EXPECT_EQ(readBytes(folder.file("plain")), "a file, not a folder");
    EXPECT_TRUE(fs::is_empty(folder.file("folder.db")));
}

}  // namespace
