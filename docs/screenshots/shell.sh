#!/bin/sh
# The screenshots of the game around the levels (README, docs/shell.md): the selection of a
# fresh game and of a game with part 2 open, the hint board with one hint revealed, and the
# in-game menu. Run from the top of the source tree after a release build.
set -e
game=build/release/app/cellwork
seed=build/release/tools/storeseed/storeseed
out=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$game" --headless --screen 540x1170 --store "$work/fresh.db" --script - <<END
frames 2
screenshot $out/selection-fresh.png
END

# 21 levels of part 1 solved: part 2 open, shown with its first three levels.
"$seed" "$work/part2.db" "LevelDone1..21=1" HintPoints=48
"$game" --headless --screen 540x1170 --store "$work/part2.db" --script - <<END
tap @Part_2
frames 2
screenshot $out/selection-second-tab-open.png
END

"$game" --headless --screen 540x1170 --level 4 --script - <<END
tap @HintMenu_button
seconds 0.7
tap @Hint_button
seconds 2.5
screenshot $out/hint-board.png
tap @HintBack_button
seconds 0.7
tap @MainMenu_button
frames 2
screenshot $out/in-game-menu.png
END
