#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cw {

// The store on one SQLite connection. A frame's writes share one transaction, opened by the
// first write and committed by endFrame or flush; reads on this connection see them at once.
// The file is in WAL mode with synchronous=NORMAL: a commit survives a crash of the process
// without a sync per frame; a power cut can lose the last frames but never tears one.
class SqliteStore final : public Store {
public:
    // Why a file could not be opened as a store. Foreign files (another program's, another
    // version's) and Damaged ones (not a database, failing the quick check) are moved aside
    // and replaced; Unusable ones (no access, no space, read-only) are left alone.
    enum class Problem { None, Foreign, Damaged, Unusable };
    struct Opened {
        std::unique_ptr<SqliteStore> store;
        Problem problem = Problem::None;
        std::string reason;
        bool checked = false;  // an existing store of ours that passed the quick check
    };
    // Opens or creates the store at `path`, giving it our schema if the file is new or empty.
    // Refuses a file before writing anything of its own to it.
    static Opened open(const std::string& path);

    // One stored key as it reads from a file.
    struct Entry {
        std::string key;
        std::optional<std::int64_t> number;  // else the text
        std::string text;
    };
    struct Salvage {
        bool readable = false;  // the file has our table and its first rows read
        std::vector<Entry> entries;
    };
    // Every key that still reads from the file at `path`, opened read-only: a damaged part
    // stops a scan, so the keys are read from both ends.
    static Salvage salvage(const std::string& path);
    // Whether `path` is a store of ours that passes the quick check; only reads it.
    static bool isSound(const std::string& path);

    // Writes every entry and commits them.
    void restore(const std::vector<Entry>& entries);
    // Copies the store whole to `file` by SQLite's online backup, replacing it only once the
    // copy is complete. False (with a log line) if it could not.
    bool backUpTo(const std::string& file);
    void setStatus(StoreStatus status) { status_ = std::move(status); }

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int getInt(std::string_view key, int fallback) override;
    std::string getString(std::string_view key, std::string_view fallback) override;
    void setInt(std::string_view key, int value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool has(std::string_view key) override;
    void remove(std::string_view key) override;
    void flush() override;
    void endFrame() override;
    std::vector<std::pair<std::string, std::string>> dump() override;
    const StoreStatus& status() const override { return status_; }
    std::string takeNotice() override;

    struct CloseConnection {
        void operator()(sqlite3* db) const;
    };
    using Connection = std::unique_ptr<sqlite3, CloseConnection>;

private:
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    SqliteStore(Connection db, std::string path);
    bool prepareStatements();
    Statement prepare(const char* sql);
    bool findEntry(std::string_view key);
    void runWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key);
    void write(std::string_view key, std::optional<std::int64_t> number, std::string_view text);
    bool beginFrameTransaction();
    void commit();
    void logFailure(std::string_view action, std::string_view key);

    // Declared first so that it closes after every statement is finalized.
    Connection db_;
    std::string path_;
    Statement select_, upsert_, erase_, selectAll_, begin_, commit_, rollback_;
    StoreStatus status_;
    bool noticeTaken_ = false;
};

}  // namespace cw
