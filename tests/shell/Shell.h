#pragma once
#include <string>
#include <vector>

#include "Player.h"
#include "Scripts/BoardRecord.h"
#include "Scripts/GameManager.h"
#include "platform/store/Store.h"
#include "tests/support/ContentWith.h"
#include "tests/support/TempFolder.h"

namespace cw {

// The content the shell tests play on: the game's, with levels 1, 3 and 4 fixed for them
// (a plain level 1, a plain level 3, a level 4 with a title and two hints).
inline const std::filesystem::path& shellContent() {
    const std::string fixtures = CELLWORK_SHELL_FIXTURES;
    static const ContentWith content(
        GameOptions::builtInContent(),
        {{"Levels/Level_1.json", std::string(CELLWORK_EDITING_FIXTURES) + "/Level_1.json"},
         {"Levels/Level_3.json", fixtures + "/Level_3.json"},
         {"Levels/Level_4.json", fixtures + "/Level_4.json"}});
    return content.path();
}

// A store file for one test, written through the store API before the game opens it.
class StoreFile {
public:
    StoreFile() : path_(folder_.file("store.db")) {}
    const std::string& path() const { return path_; }

    // Opens the file, lets `write` fill it, and commits.
    template <class Write>
    void write(Write&& fill) {
        auto store = openStore(path_);
        fill(*store);
        store->flush();
    }
    void solve(const std::vector<int>& levels) {
        write([&](Store& s) {
            for (int n : levels) s.setInt("LevelDone" + std::to_string(n), 1);
        });
    }
    // A red Pusher facing right, number 1, saved at a position of a level's board.
    void savePusher(int level, int x, int y) {
        write([&](Store& s) {
            s.setString(
                BoardRecord::key(level, x, y),
                BoardRecord::write(BoardRecord::Unit{unitKindNamed("Pusher"), "0", "Red", 1}));
        });
    }
    std::vector<std::pair<std::string, std::string>> contents() { return openStore(path_)->dump(); }

private:
    TempFolder folder_;
    std::string path_;
};

inline std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
}

// The game from "Boot": the selection is showing once the first frame has run.
inline void waitForFade(Player& game) {
    game.frames(2);
    for (int i = 0; i < 300 && GameManager::_onFade; ++i) game.frames(1);
}

}  // namespace cw
