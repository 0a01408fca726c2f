#!/usr/bin/env bash
# The contact sheets of docs/tutorials.md: plays the walkthrough scripts of Tutorials 2 and 3
# with a screenshot at each of their "# shot" marks, and sets the shots side by side with
# ImageMagick's montage. Run from the top of the source tree after a release build:
#   bash docs/screenshots/tutorials.sh
set -euo pipefail
game=build/release/app/cellwork
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
for lesson in "2" "3 --level 32"; do
  set -- $lesson
  sed "s|^# shot \(.*\)|screenshot $shots/\1.png|" "tests/tutorials/scripts/tutorial$1.txt" |
    "$game" --headless --screen 540x1170 "${@:2}" --script - > /dev/null
  montage "$shots"/tutorial"$1"-*.png -tile 5x -geometry 270x585+6+6 -background '#10161a' \
    "docs/screenshots/tutorial$1-steps.png"
done
