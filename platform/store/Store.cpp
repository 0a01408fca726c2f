#include "platform/store/Store.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"

namespace cw {

namespace {

namespace fs = std::filesystem;

// SQLite's companions of a database file. They belong to the file they came with: left behind,
// a stale journal or log could be replayed into the fresh store.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool takenWithCompanions(const std::string& name) {
    std::error_code error;
    if (fs::exists(name, error)) return true;
    for (const char* suffix : kCompanions) {
        if (fs::exists(name + suffix, error)) return true;
    }
    return false;
}

// "<path>.broken-<unix time>", with a counter when that is taken: never overwrite an earlier one.
std::string asideName(const std::string& path) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string base =
        path + ".broken-" + std::to_string(std::chrono::floor<std::chrono::seconds>(now).count());
    std::string name = base;
    for (int copy = 2; takenWithCompanions(name); ++copy) name = base + "-" + std::to_string(copy);
    return name;
}

// Moves the companions first: if one stays stuck, the database file is still where it was.
std::error_code moveAside(const std::string& path, const std::string& aside) {
    std::error_code error;
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (fs::exists(companion, error)) fs::rename(companion, aside + suffix, error);
        if (error) return error;
    }
    fs::rename(path, aside, error);
    return error;
}

using Kind = StoreStatus::Kind;
using Entries = std::vector<SqliteStore::Entry>;

std::string backupOf(const std::string& path) {
    return path + ".bak";
}

// Every key that still reads from the file. Reading a WAL-mode file makes its companions;
// those that were not there before are taken away again.
SqliteStore::Salvage salvage(const std::string& path) {
    std::vector<std::string> absent;
    std::error_code error;
    for (const char* suffix : kCompanions)
        if (!fs::exists(path + suffix, error)) absent.push_back(path + suffix);
    SqliteStore::Salvage read = SqliteStore::salvage(path);
    for (const std::string& companion : absent) fs::remove(companion, error);
    return read;
}

// A store in memory holding `entries`, for a file that cannot be used.
std::unique_ptr<Store> inMemory(StoreStatus status, const Entries& entries = {}) {
    auto opened = SqliteStore::open(":memory:");
    // SQLite fails to open a memory database only when memory itself has run out.
    if (!opened.store) throw std::bad_alloc();
    opened.store->restore(entries);
    opened.store->setStatus(std::move(status));
    return std::move(opened.store);
}

std::unique_ptr<Store> told(std::unique_ptr<Store> store) {
    Log::write(store->status().summary());
    return store;
}

// A file that cannot be written (or not even opened): what it holds is read into memory, so
// the player still sees their progress, and this session's changes are not kept.
std::unique_ptr<Store> readIntoMemory(const std::string& path, const std::string& reason) {
    SqliteStore::Salvage read = salvage(path);
    const Kind kind = read.readable ? Kind::ReadOnly : Kind::Memory;
    return told(inMemory({kind, path, 0, false, reason}, read.entries));
}

// A refused file gives back what still reads (or, if nothing does, the backup taken at the last
// sound start) and goes aside under a name of its own.
std::unique_ptr<Store> replaceRefusedFile(const std::string& path,
                                          const SqliteStore::Opened& refused) {
    const bool ours = refused.problem == SqliteStore::Problem::Damaged;
    const Entries salvaged = ours ? salvage(path).entries : Entries{};
    const std::string aside = asideName(path);
    StoreStatus status{Kind::File, path, static_cast<int>(salvaged.size()), false,
                       refused.reason + ", moved aside to " + aside};
    if (const std::error_code error = moveAside(path, aside)) {
        status.kind = Kind::Memory;
        status.problem = refused.reason + ", and it could not be moved aside: " + error.message();
        return told(inMemory(std::move(status), salvaged));
    }
    std::error_code copyError;
    status.fromBackup = salvaged.empty() && SqliteStore::isSound(backupOf(path)) &&
                        fs::copy_file(backupOf(path), path, copyError);
    auto fresh = SqliteStore::open(path);
    if (!fresh.store) {
        status.kind = Kind::Memory;
        status.problem += "; the fresh store failed too: " + fresh.reason;
        return told(inMemory(std::move(status), salvaged));
    }
    fresh.store->restore(salvaged);
    fresh.store->setStatus(std::move(status));
    return told(std::move(fresh.store));
}

// A line for the log: no line breaks inside.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

std::string StoreStatus::summary() const {
    const std::string why = " (" + problem + ")";
    switch (kind) {
        case Kind::Memory:
            if (file.empty()) return "store: in memory, nothing is kept";
            return oneLine(
                "store: cannot use " + file + why +
                "; keeping this session's progress in memory only, it will not be saved");
        case Kind::ReadOnly:
            return oneLine("store: " + file + " cannot be written" + why +
                           "; its progress is read into memory, this session's will not be kept");
        case Kind::File:
            break;
    }
    if (recovered > 0)
        return oneLine("store: file " + file + ", recovered " + std::to_string(recovered) +
                       " keys from the damaged file" + why);
    if (fromBackup)
        return oneLine("store: file " + file + ", restored from its backup " + file + ".bak" + why);
    if (!problem.empty()) return oneLine("store: file " + file + ", started afresh" + why);
    return "store: file " + file;
}

std::string StoreStatus::notice() const {
    switch (kind) {
        case Kind::Memory:
            if (file.empty()) return "";
            return "No save file: progress will not be kept";
        case Kind::ReadOnly:
            return "Save file read-only: progress will not be kept";
        case Kind::File:
            break;
    }
    if (recovered > 0)
        return "Save file damaged: " + std::to_string(recovered) + " entries recovered";
    if (fromBackup) return "Save file unreadable: its backup was restored";
    if (!problem.empty()) return "Save file unreadable: progress starts afresh";
    return "";
}

std::unique_ptr<Store> openStore(const std::string& path) {
    if (path == ":memory:") return inMemory({});
    auto opened = SqliteStore::open(path);
    if (opened.store) {
        // Taken before this session writes anything: the last start's store, known sound.
        if (opened.checked) opened.store->backUpTo(backupOf(path));
        opened.store->setStatus({Kind::File, path, 0, false, ""});
        return std::move(opened.store);
    }
    if (opened.problem == SqliteStore::Problem::Unusable)
        return readIntoMemory(path, opened.reason);
    return replaceRefusedFile(path, opened);
}

}  // namespace cw
