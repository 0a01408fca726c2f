#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/PageSalvage.h"

namespace cw {

namespace {

// "CWST" in the file header: tells our stores from other programs' SQLite files.
constexpr int kApplicationId = 0x43575354;
constexpr int kSchemaVersion = 1;
// A second copy of the game holding the write lock gets this long to let go.
constexpr int kBusyTimeoutMs = 2000;

using Problem = SqliteStore::Problem;

struct Refusal {
    Problem problem;
    std::string reason;
};

// Damaged or foreign bytes are worth moving aside; anything else (no access, no space, a
// lock) is a problem of the place, not of the file.
Refusal refusal(sqlite3* db, int rc) {
    const int primary = rc & 0xff;
    const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    return {damaged ? Problem::Damaged : Problem::Unusable, sqlite3_errmsg(db)};
}

std::optional<Refusal> exec(sqlite3* db, const std::string& sql) {
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return std::nullopt;
    return refusal(db, rc);
}

// Leaves a statement ready for its next use however the call returns. The bindings point into
// the caller's strings, so they are cleared too.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
    ~ResetOnExit() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* statement_;
};

void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry no data pointer, which SQLite would bind as NULL.
    const char* data = text.empty() ? "" : text.data();
    sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// SQLite deletes or replays a garbage file's journal before it notices the garbage, so foreign
// bytes are caught here, and the journal can go aside with its file.
std::optional<Refusal> checkHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: the first 16 bytes
    std::ifstream in(path, std::ios::binary);
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    const std::streamsize got = in.gcount();
    // Missing or unreadable: SQLite says which. Empty: a new store.
    if (got == 0) return std::nullopt;
    if (got == sizeof header && std::memcmp(header, kMagic, sizeof header) == 0)
        return std::nullopt;
    return Refusal{Problem::Damaged, "not an SQLite database"};
}

struct FileMarks {
    int applicationId = 0;
    int schemaVersion = 0;
    int tables = 0;
};

// Reading the header is also the first real access to the file: garbage fails here.
std::optional<Refusal> readMarks(sqlite3* db, FileMarks& marks) {
    const char* sql =
        "SELECT a.application_id, v.user_version, (SELECT count(*) FROM sqlite_master) "
        "FROM pragma_application_id AS a, pragma_user_version AS v";
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        marks = {sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                 sqlite3_column_int(statement, 2)};
    }
    sqlite3_finalize(statement);
    if (rc == SQLITE_ROW) return std::nullopt;
    return refusal(db, rc);
}

std::optional<Refusal> checkIntegrity(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    const std::string verdict = rc == SQLITE_ROW ? columnText(statement, 0) : "";
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return refusal(db, rc);
    if (verdict == "ok") return std::nullopt;
    return Refusal{Problem::Damaged, "damaged: " + verdict};
}

std::string schemaSql() {
    return "BEGIN;"
           "CREATE TABLE entries ("
           "  key TEXT PRIMARY KEY NOT NULL,"
           "  int_value INTEGER,"
           "  text_value TEXT,"
           "  CHECK ((int_value IS NULL) <> (text_value IS NULL))"
           ") WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) +
           ";PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";COMMIT;";
}

bool isOurs(const FileMarks& marks) {
    return marks.applicationId == kApplicationId && marks.schemaVersion == kSchemaVersion;
}

// Checks the file before anything writes to it, so that a refused file is left as it was.
// `checked` tells an existing store that passed the quick check from a new one.
std::optional<Refusal> adoptFile(sqlite3* db, bool& checked) {
    FileMarks marks;
    if (auto failed = readMarks(db, marks)) return failed;
    const bool ours = isOurs(marks);
    const bool blank = marks.applicationId == 0 && marks.schemaVersion == 0 && marks.tables == 0;
    if (!ours && !blank) {
        return Refusal{Problem::Foreign,
                       "another program's or version's database: application id " +
                           std::to_string(marks.applicationId) + ", schema version " +
                           std::to_string(marks.schemaVersion) + ", table count " +
                           std::to_string(marks.tables)};
    }
    if (ours) {
        if (auto failed = checkIntegrity(db)) return failed;
        checked = true;
    }
    if (auto failed = exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;")) {
        return failed;
    }
    if (blank) return exec(db, schemaSql());
    return std::nullopt;
}

}  // namespace

void SqliteStore::CloseConnection::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStore::Opened SqliteStore::open(const std::string& path) {
    if (path != ":memory:") {
        if (auto failed = checkHeader(path)) return {nullptr, failed->problem, failed->reason};
    }
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection db(raw);  // a failed open still hands back a handle to close
    if (rc != SQLITE_OK) {
        Refusal failed = refusal(raw, rc);
        return {nullptr, failed.problem, failed.reason};
    }
    // SQLite quietly opens a write-protected file read-only; every save would then fail.
    if (sqlite3_db_readonly(raw, "main") == 1) return {nullptr, Problem::Unusable, "read-only"};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    bool checked = false;
    if (auto failed = adoptFile(raw, checked)) return {nullptr, failed->problem, failed->reason};

    std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(db), path));
    if (!store->prepareStatements()) {
        // Our marks but not our table: a file someone else changed.
        return {nullptr, Problem::Damaged, sqlite3_errmsg(raw)};
    }
    return {std::move(store), Problem::None, "", checked};
}

namespace {

// Reads rows in one key order until the end or the first damaged page; SQLITE_DONE at the end.
int scanEntries(sqlite3* db, const char* order, std::map<std::string, SqliteStore::Entry>& found) {
    const std::string sql =
        std::string("SELECT key, int_value, text_value FROM entries ORDER BY key ") + order;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) break;
        SqliteStore::Entry entry{columnText(statement, 0), std::nullopt, ""};
        // A damaged row may hold neither type; it is not worth keeping.
        if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER)
            entry.number = sqlite3_column_int64(statement, 1);
        else if (sqlite3_column_type(statement, 2) == SQLITE_TEXT)
            entry.text = columnText(statement, 2);
        else
            continue;
        found.try_emplace(entry.key, std::move(entry));
    }
    sqlite3_finalize(statement);
    return rc;
}

// The file as an SQLite URI, for opening it with parameters.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += {'%', kHex[byte >> 4], kHex[byte & 15]};
        } else {
            uri += c;
        }
    }
    return uri;
}

// The file whole, for reading its pages; a file too large to be ours gives nothing.
std::string fileBytes(const std::string& path) {
    constexpr std::streamoff kLargest = std::streamoff{256} << 20;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    if (size <= 0 || size > kLargest) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    return bytes;
}

SqliteStore::Salvage readEntries(const std::string& path, const std::string& name, int flags) {
    SqliteStore::Salvage out;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READONLY | flags, nullptr);
    const SqliteStore::Connection db(raw);
    if (rc != SQLITE_OK) return out;
    std::map<std::string, SqliteStore::Entry> found;
    const int forward = scanEntries(raw, "ASC", found);
    if (forward != SQLITE_DONE) {
        scanEntries(raw, "DESC", found);
        // What lies between two damaged pages is read from the file's pages themselves.
        for (SqliteStore::Entry& entry : salvagePages(fileBytes(path)))
            found.try_emplace(entry.key, std::move(entry));
    }
    // Read at all: the table gave rows, or was whole and empty.
    out.readable = !found.empty() || forward == SQLITE_DONE;
    for (auto& [key, entry] : found) out.entries.push_back(std::move(entry));
    return out;
}

}  // namespace

SqliteStore::Salvage SqliteStore::salvage(const std::string& path) {
    Salvage read = readEntries(path, path, 0);
    if (read.readable) return read;
    // Reading a WAL-mode file needs its shared-memory companion; where that cannot be made
    // (a folder we may not write), the file alone still holds every checkpointed key.
    return readEntries(path, fileUri(path) + "?immutable=1", SQLITE_OPEN_URI);
}

bool SqliteStore::isSound(const std::string& path) {
    if (checkHeader(path)) return false;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    const Connection db(raw);
    FileMarks marks;
    return rc == SQLITE_OK && !readMarks(raw, marks) && isOurs(marks) && !checkIntegrity(raw);
}

void SqliteStore::restore(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) write(e.key, e.number, e.text);
    commit();
}

bool SqliteStore::backUpTo(const std::string& file) {
    const std::string fresh = file + "-new";
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection copy(raw);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(raw, "main", db_.get(), "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(raw);
        sqlite3_backup_finish(backup);
    }
    const std::string failure = rc == SQLITE_DONE ? "" : sqlite3_errstr(rc);
    copy.reset();
    // Only a whole copy replaces the last one.
    if (failure.empty() && std::rename(fresh.c_str(), file.c_str()) == 0) return true;
    Log::write("store: could not keep a backup of " + path_ + " in " + file + ": " +
               (failure.empty() ? std::strerror(errno) : failure));
    std::remove(fresh.c_str());
    return false;
}

SqliteStore::SqliteStore(Connection db, std::string path)
    : db_(std::move(db)), path_(std::move(path)) {}

SqliteStore::~SqliteStore() {
    commit();
}

SqliteStore::Statement SqliteStore::prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    return Statement(statement);
}

bool SqliteStore::prepareStatements() {
    const std::pair<Statement SqliteStore::*, const char*> statements[] = {
        {&SqliteStore::select_, "SELECT int_value, text_value FROM entries WHERE key = ?1"},
        {&SqliteStore::upsert_,
         "INSERT INTO entries (key, int_value, text_value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET int_value = excluded.int_value, "
         "text_value = excluded.text_value"},
        {&SqliteStore::erase_, "DELETE FROM entries WHERE key = ?1"},
        {&SqliteStore::selectAll_, "SELECT key, int_value, text_value FROM entries ORDER BY key"},
        {&SqliteStore::begin_, "BEGIN IMMEDIATE"},
        {&SqliteStore::commit_, "COMMIT"},
        {&SqliteStore::rollback_, "ROLLBACK"},
    };
    // Stops at the first failure so that the connection's error message names it.
    for (const auto& [member, sql] : statements) {
        this->*member = prepare(sql);
        if (!(this->*member)) return false;
    }
    return true;
}

void SqliteStore::logFailure(std::string_view action, std::string_view key) {
    std::string line = "store: could not " + std::string(action);
    if (!key.empty()) line += " \"" + std::string(key) + "\"";
    Log::write(line + " in " + path_ + ": " + sqlite3_errmsg(db_.get()));
}

bool SqliteStore::findEntry(std::string_view key) {
    bindText(select_.get(), 1, key);
    const int rc = sqlite3_step(select_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) logFailure("read", key);
    return false;
}

int SqliteStore::getInt(std::string_view key, int fallback) {
    ResetOnExit reset(select_.get());
    if (!findEntry(key) || sqlite3_column_type(select_.get(), 0) != SQLITE_INTEGER) return fallback;
    // Another program may have stored a wider integer; it reads as the nearest int.
    return static_cast<int>(std::clamp<sqlite3_int64>(sqlite3_column_int64(select_.get(), 0),
                                                      std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) {
    ResetOnExit reset(select_.get());
    if (!findEntry(key) || sqlite3_column_type(select_.get(), 1) != SQLITE_TEXT) {
        return std::string(fallback);
    }
    return columnText(select_.get(), 1);
}

bool SqliteStore::has(std::string_view key) {
    ResetOnExit reset(select_.get());
    return findEntry(key);
}

bool SqliteStore::beginFrameTransaction() {
    if (sqlite3_get_autocommit(db_.get()) == 0) return true;
    ResetOnExit reset(begin_.get());
    return sqlite3_step(begin_.get()) == SQLITE_DONE;
}

void SqliteStore::runWrite(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    if (beginFrameTransaction() && sqlite3_step(statement) == SQLITE_DONE) return;
    logFailure(action, key);
}

void SqliteStore::write(std::string_view key, std::optional<std::int64_t> number,
                        std::string_view text) {
    sqlite3_stmt* statement = upsert_.get();
    ResetOnExit reset(statement);
    bindText(statement, 1, key);
    if (number) {
        sqlite3_bind_int64(statement, 2, *number);
        sqlite3_bind_null(statement, 3);
    } else {
        sqlite3_bind_null(statement, 2);
        bindText(statement, 3, text);
    }
    runWrite(statement, "write", key);
}

void SqliteStore::setInt(std::string_view key, int value) {
    write(key, value, "");
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
    write(key, std::nullopt, value);
}

void SqliteStore::remove(std::string_view key) {
    ResetOnExit reset(erase_.get());
    bindText(erase_.get(), 1, key);
    runWrite(erase_.get(), "remove", key);
}

void SqliteStore::commit() {
    if (sqlite3_get_autocommit(db_.get()) != 0) return;
    ResetOnExit reset(commit_.get());
    if (sqlite3_step(commit_.get()) == SQLITE_DONE) return;
    // Keeping a failed frame open would merge it into the next one; drop it whole instead.
    logFailure("commit a frame's writes; they are lost", "");
    if (sqlite3_get_autocommit(db_.get()) != 0) return;
    ResetOnExit undo(rollback_.get());
    sqlite3_step(rollback_.get());
}

void SqliteStore::flush() {
    commit();
}

void SqliteStore::endFrame() {
    commit();
}

std::string SqliteStore::takeNotice() {
    if (std::exchange(noticeTaken_, true)) return "";
    return status_.notice();
}

std::vector<std::pair<std::string, std::string>> SqliteStore::dump() {
    sqlite3_stmt* statement = selectAll_.get();
    ResetOnExit reset(statement);
    std::vector<std::pair<std::string, std::string>> entries;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        const bool isInt = sqlite3_column_type(statement, 1) == SQLITE_INTEGER;
        entries.emplace_back(
            columnText(statement, 0),
            isInt ? std::to_string(sqlite3_column_int64(statement, 1)) : columnText(statement, 2));
    }
    if (rc != SQLITE_DONE) logFailure("list the keys", "");
    return entries;
}

}  // namespace cw
