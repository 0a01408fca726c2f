#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

// Where a store's contents came from and whether they will be kept, as the player and the
// headless driver are told.
struct StoreStatus {
    enum class Kind {
        File,      // the file asked for: progress is kept
        Memory,    // nothing on disk: progress lasts this session only
        ReadOnly,  // the file's contents, read into memory: changes are not kept
    };
    Kind kind = Kind::Memory;
    std::string file;         // the file asked for; empty for a store kept in memory by choice
    int recovered = 0;        // keys salvaged from a damaged file before it was moved aside
    bool fromBackup = false;  // the file could not be read; its backup took its place
    std::string problem;      // what was wrong with the file; empty when nothing was

    bool keepsProgress() const { return kind == Kind::File; }
    // One line for the log and the headless driver.
    std::string summary() const;
    // One line for the player, empty when there is nothing to tell.
    std::string notice() const;
};

// The game's persistent key-value store: settings, progress and saved boards. Writes are
// grouped by frame, so a crash leaves the state of the last finished frame, never half of one.
class Store {
public:
    virtual ~Store() = default;
    // A key holds an integer or a string. Reading a key of the other type, or a missing key, gives
    // the default. An integer stored wider than an int reads as the nearest int.
    virtual int getInt(std::string_view key, int fallback = 0) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool has(std::string_view key) = 0;     // either type
    virtual void remove(std::string_view key) = 0;  // missing key: nothing happens
    virtual void flush() = 0;                       // commit every pending write now
    // Called by the frame loop at the end of each frame: commit that frame's writes.
    virtual void endFrame() = 0;
    // Every key with its value as text, sorted by key (for `dump store`).
    virtual std::vector<std::pair<std::string, std::string>> dump() = 0;
    virtual const StoreStatus& status() const = 0;
    // status().notice() the first time it is asked for, so that the player is told once;
    // empty after that.
    virtual std::string takeNotice() = 0;
};
// Opens (creating if missing) the SQLite store at `path`; ":memory:" gives a fresh in-memory store.
// Never fails: a damaged file gives back the keys that still read (else its backup,
// "<path>.bak") and is moved aside; a file that cannot be written is read into memory; a
// place that holds no file gives an empty memory store. status() says which.
std::unique_ptr<Store> openStore(const std::string& path);
// The file in the user's data folder is the caller's business; this only opens a path.

}  // namespace cw
