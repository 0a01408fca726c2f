/*
 * Checks the store as a table of keys that each hold one integer or one string: what reads give
 * for a missing key or the other type, how removal and replacement work, and how the contents are
 * listed. The fixture opens a new file for each test; writes go through the store and are read
 * back on the same connection, and some tests close and reopen it to see what the file kept. Raw
 * SQLite serves only to plant values that setInt cannot write. The last test leaves the fixture
 * aside and opens stores in memory.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>

#include "platform/core/Log.h"
#include "platform/store/Store.h"
#include "tests/support/TempFolder.h"

namespace {

// A store on a real file, as the game runs it; reads here never pass an end of frame, so every
// check is also a check that the connection sees its own pending writes.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        cw::Log::take();
        store = cw::openStore(path);
    }
    void reopen() {
        // The old store has to go first: a plain assignment would open the new one while the old
        // still held its uncommitted writes.
        store.reset();
        store = cw::openStore(path);
    }

    // The order matters both ways: `path` is built from `folder`, and `store`, declared last, is
    // destroyed first, so the file is closed before the folder object goes.
    TempFolder folder;
    std::string path = folder.file("store.db");
    std::unique_ptr<cw::Store> store;
};

// One sequence of writes to the key "k" and what the three reads must give afterwards. No case
// stores the number 7 or the text "none", so a fallback cannot be mistaken for a stored value.
struct TypeCase {
    const char* name;
    std::function<void(cw::Store&)> write;
    bool has;
    int asInt;           // read with fallback 7
    std::string asText;  // read with fallback "none"
};

TEST_F(StoreTest, KeyHoldsOneTypeAndOtherReadsGiveTheFallback) {
    const TypeCase cases[] = {
        {"missing", [](cw::Store&) {}, false, 7, "none"},
        {"int", [](cw::Store& s) { s.setInt("k", 42); }, true, 42, "none"},
        {"zero is not missing", [](cw::Store& s) { s.setInt("k", 0); }, true, 0, "none"},
        {"int min", [](cw::Store& s) { s.setInt("k", INT_MIN); }, true, INT_MIN, "none"},
        {"int max", [](cw::Store& s) { s.setInt("k", INT_MAX); }, true, INT_MAX, "none"},
        {"string", [](cw::Store& s) { s.setString("k", "Red"); }, true, 7, "Red"},
        {"digits stay a string", [](cw::Store& s) { s.setString("k", "42"); }, true, 7, "42"},
        {"empty string is not missing", [](cw::Store& s) { s.setString("k", ""); }, true, 7, ""},
        {"empty view is an empty string",
         [](cw::Store& s) { s.setString("k", std::string_view()); }, true, 7, ""},
        {"string replaces int",
         [](cw::Store& s) {
             // The new string must also clear the old integer: getInt has to give the fallback 7,
             // not the 5 written first.
             s.setInt("k", 5);
             s.setString("k", "five");
         },
         true, 7, "five"},
        {"int replaces string",
         [](cw::Store& s) {
             // The same the other way round: after the integer, getString gives "none" and no
             // longer "five".
             s.setString("k", "five");
             s.setInt("k", 5);
         },
         true, 5, "none"},
        {"removed int",
         [](cw::Store& s) {
             s.setInt("k", 5);
             s.remove("k");
         },
         false, 7, "none"},
        {"removed string",
         [](cw::Store& s) {
             s.setString("k", "five");
             s.remove("k");
         },
         false, 7, "none"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so the key is cleared first; for the opening case this
        // removes a key that was never there.
        store->remove("k");
        c.write(*store);
        EXPECT_EQ(store->has("k"), c.has);
        EXPECT_EQ(store->getInt("k", 7), c.asInt);
        EXPECT_EQ(store->getString("k", "none"), c.asText);
    }
    EXPECT_TRUE(cw::Log::take().empty());
}

// Another program (or an older build) may have stored integers wider than an int.
TEST_F(StoreTest, WideStoredIntegersReadAsTheNearestInt) {
    // Closes the store, which has created the table by now, so that the plain connection can write
    // to the file without meeting its lock.
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Both wide values would look harmless if cut to 32 bits: 4294967296 would read as 0 and
    // -4294967297 as -1. The third is exactly INT_MAX and must come through unchanged.
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO entries (key, int_value) VALUES ('high', 4294967296), "
                           "('low', -4294967297), ('just', 2147483647)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
    store = cw::openStore(path);
    EXPECT_EQ(store->getInt("high"), INT_MAX);
    EXPECT_EQ(store->getInt("low"), INT_MIN);
    EXPECT_EQ(store->getInt("just"), INT_MAX);
    // Only getInt narrows the number; dump() gives it in full. "high" comes first because it sorts
    // before "just" and "low".
    EXPECT_EQ(store->dump()[0], (std::pair<std::string, std::string>{"high", "4294967296"}));
}

TEST_F(StoreTest, DefaultFallbacksAreZeroAndEmpty) {
    store->setString("text", "x");
    store->setInt("number", 3);
    EXPECT_EQ(store->getInt("missing"), 0);
    EXPECT_EQ(store->getString("missing"), "");
    // A key of the other type gives the same default as a missing one, so only has() can tell the
    // two apart.
    EXPECT_EQ(store->getInt("text"), 0);
    EXPECT_EQ(store->getString("number"), "");
}

TEST_F(StoreTest, RemovingAMissingKeyLeavesTheRestAlone) {
    store->setInt("HintPoints", 6);
    store->endFrame();
    // The removal gets a frame of its own, so that ending a frame in which nothing was changed is
    // tried as well.
    store->remove("LevelDone12");
    store->endFrame();
    EXPECT_EQ(store->dump(),
              (std::vector<std::pair<std::string, std::string>>{{"HintPoints", "6"}}));
    EXPECT_TRUE(cw::Log::take().empty());
}

TEST_F(StoreTest, DumpListsEveryKeySortedByBytesWithValuesAsText) {
    store->setString("b", "two words");
    store->setInt("a", -3);
    store->setInt("B", 1);
    store->setString("ä", "umlaut");  // UTF-8 bytes sort after ASCII
    store->setString("12 3x4", "");
    store->setInt("gone", 1);
    store->remove("gone");
    // By bytes, digits come before capitals and capitals before small letters, so "B" stands ahead
    // of "a", which a dictionary order would turn round. The empty string is listed too, while the
    // removed key is not.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"12 3x4", ""}, {"B", "1"}, {"a", "-3"}, {"b", "two words"}, {"ä", "umlaut"}};
    EXPECT_EQ(store->dump(), expected);
    store->endFrame();
    // The same list must come back from the file, so neither order nor values depend on writes
    // still pending.
    reopen();
    EXPECT_EQ(store->dump(), expected);
}

// Text that would break or rewrite SQL if it were ever spliced into a statement.
TEST_F(StoreTest, KeysAndValuesAreDataNotSql) {
    // Besides quotes and whole statements, the keys include a parameter name, wildcard characters,
    // the empty string, text beyond ASCII and control characters. Each must come back unchanged
    // and match only itself.
    const std::pair<std::string, std::string> entries[] = {
        {"it's", "Robert'); DROP TABLE entries; --"},
        {"\"quoted\"", "a \"b\" 'c'"},
        {"x; DELETE FROM entries; --", "; ;"},
        {"?1", "?2"},
        {"%_*", "NULL"},
        {"", "empty key"},
        {"Zelle ✓ 日本語 🧩", "Ünïcödé ✓ 🧩"},
        {"line\nbreak\ttab", "\r\n"},
    };
    // Everything is written before anything is read, so an entry that damaged or replaced an
    // earlier one would show up below.
    for (const auto& [key, value] : entries) store->setString(key, value);
    store->endFrame();
    reopen();
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(store->has(key));
        EXPECT_EQ(store->getString(key, "missing"), value);
    }
    // Equal counts show that no two keys were merged and that no extra entry appeared.
    EXPECT_EQ(store->dump().size(), std::size(entries));
    EXPECT_TRUE(cw::Log::take().empty());
}

TEST(MemoryStoreTest, EveryOpenIsFresh) {
    // The name stands for a private store in memory, not for a file. The second is opened before
    // the write and the third after its commit, with the first still open, and neither may see the
    // value.
    auto first = cw::openStore(":memory:");
    auto second = cw::openStore(":memory:");
    first->setInt("HintPoints", 6);
    first->endFrame();
    EXPECT_EQ(first->getInt("HintPoints"), 6);
    EXPECT_FALSE(second->has("HintPoints"));
    EXPECT_FALSE(cw::openStore(":memory:")->has("HintPoints"));
}

}  // namespace
