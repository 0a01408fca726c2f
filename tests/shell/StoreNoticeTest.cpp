// The selection screen's line about the save file, as a player meets it: told once per start
// when the file was unreadable, never when it is sound.
#include <gtest/gtest.h>

#include "Shell.h"
#include "platform/render/Render.h"

namespace cw {
namespace {

TEST(StoreNotice, AnUnreadableSaveIsToldOnceOnTheSelectionScreen) {
    struct Case {
        const char* name;
        bool backedUp;  // a sound start came before the damage
        const char* line;
    };
    const Case cases[] = {
        {"with a backup", true, "Save file unreadable: its backup was restored"},
        {"without one", false, "Save file unreadable: progress starts afresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFile store;
        store.solve({1, 2});
        if (c.backedUp) openStore(store.path());  // its start keeps the backup
        writeBytes(store.path(), "not a database any more");

        Player game("Boot", store.path(), shellContent());
        ASSERT_EQ(game.world().sceneName(), "LevelPartsManager");
        GameObject* notice = game.find("StoreNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->getComponent<TextLabel>()->text, c.line);
        EXPECT_EQ(game.store().has("LevelDone2"), c.backedUp);

        game.world().loadScene("LevelPartsManager");
        game.frames(2);
        EXPECT_EQ(game.find("StoreNotice"), nullptr) << "told once";
    }
}

TEST(StoreNotice, ASoundSaveShowsNoLine) {
    StoreFile store;
    store.solve({1});
    Player game("Boot", store.path(), shellContent());
    ASSERT_EQ(game.world().sceneName(), "LevelPartsManager");
    EXPECT_EQ(game.find("StoreNotice"), nullptr);
}

}  // namespace
}  // namespace cw
