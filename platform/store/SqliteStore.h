#pragma once
#include <memory>
#include <string>
#include <string_view>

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
    // Why a file could not be opened as a store: NotOurs files are moved aside and replaced,
    // Unusable ones (no access, no space) are left alone.
    enum class Problem { None, NotOurs, Unusable };
    struct Opened {
        std::unique_ptr<SqliteStore> store;
        Problem problem = Problem::None;
        std::string reason;
    };
    // Opens or creates the store at `path`, giving it our schema if the file is new or empty.
    // Refuses a file before writing anything of its own to it.
    static Opened open(const std::string& path);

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

private:
    struct CloseConnection {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, CloseConnection>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    SqliteStore(Connection db, std::string path);
    bool prepareStatements();
    Statement prepare(const char* sql);
    bool findEntry(std::string_view key);
    void runWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key);
    bool beginFrameTransaction();
    void commit();
    void logFailure(std::string_view action, std::string_view key);

    // Declared first so that it closes after every statement is finalized.
    Connection db_;
    std::string path_;
    Statement select_, upsert_, erase_, selectAll_, begin_, commit_, rollback_;
};

}  // namespace cw
