#include "platform/store/Store.h"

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

SqliteStore::Opened replaceRefusedFile(const std::string& path, const std::string& reason) {
    const std::string aside = asideName(path);
    if (const std::error_code error = moveAside(path, aside)) {
        return {nullptr, SqliteStore::Problem::Unusable,
                reason + ", and it could not be moved aside: " + error.message()};
    }
    Log::write("store: moved " + path + " aside to " + aside + ": " + reason +
               "; started a fresh store");
    return SqliteStore::open(path);
}

std::unique_ptr<Store> openInMemory() {
    auto opened = SqliteStore::open(":memory:");
    // SQLite fails to open a memory database only when memory itself has run out.
    if (!opened.store) throw std::bad_alloc();
    return std::move(opened.store);
}

}  // namespace

std::unique_ptr<Store> openStore(const std::string& path) {
    auto opened = SqliteStore::open(path);
    if (opened.problem == SqliteStore::Problem::NotOurs) {
        opened = replaceRefusedFile(path, opened.reason);
    }
    if (opened.store) return std::move(opened.store);
    Log::write("store: cannot use " + path + " (" + opened.reason +
               "); keeping this session's progress in memory only, it will not be saved");
    return openInMemory();
}

}  // namespace cw
