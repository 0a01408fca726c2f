#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cw {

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
};
// Opens (creating if missing) the SQLite store at `path`; ":memory:" gives a fresh in-memory store.
std::unique_ptr<Store> openStore(const std::string& path);
// The file in the user's data folder is the caller's business; this only opens a path.

}  // namespace cw
