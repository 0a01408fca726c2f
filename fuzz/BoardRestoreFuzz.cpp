// Saved board records of any text, restored into a level as its start does and run at the
// fastest speed: whatever the store holds, the level loads and plays without a fault.
//
// The input: one byte that picks the level, then one record per line for the board positions
// in the order the game writes them (x outer, y inner); positions past the last line have no
// record.
#include "Scripts/BoardRecord.h"
#include "fuzz/FuzzSupport.h"
#include "platform/store/Store.h"
#include "tests/editing/Player.h"

namespace {

constexpr int kLevels = 24;
constexpr int kPlayedFrames = 240;  // four seconds at 4.5 times the speed

void storeRecords(cw::Store& store, int level, std::string_view records) {
    using cw::BoardRecord;
    for (int x = BoardRecord::kMinX; x <= BoardRecord::kMaxX; ++x)
        for (int y = BoardRecord::kMinY; y <= BoardRecord::kMaxY; ++y) {
            const std::string key = BoardRecord::key(level, x, y);
            if (records.empty()) {
                store.remove(key);
                continue;
            }
            const std::size_t end = std::min(records.find('\n'), records.size());
            store.setString(key, records.substr(0, end));
            records.remove_prefix(std::min(end + 1, records.size()));
        }
}

void tapIfThere(cw::Player& player, const char* name) {
    if (player.find(name)) player.tap(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One game on the game's own levels for the whole run: a level scene is rebuilt for every
    // input.
    static cw::Player& player =
        *new cw::Player("Level_1", ":memory:", cw::GameOptions::builtInContent());
    if (size == 0) return 0;
    const int level = data[0] % kLevels + 1;
    storeRecords(player.store(), level, fuzz::text(data + 1, size - 1));
    player.world().loadSceneNow("Level_" + std::to_string(level));
    player.frames(1);
    cw::GameObject* camera = player.find("Main Camera");
    if (!camera) fuzz::fail("no main camera in Level_" + std::to_string(level));
    camera->sendMessage("LoadLevel");
    player.frames(1);
    tapIfThere(player, "SpeedX4_button");
    player.frames(kPlayedFrames);
    return 0;
}
