#!/bin/sh
# A contact sheet of level boards: each level's board area, headless, tiled six to a row with
# its number and title underneath. Run from the top of the source tree after a release build.
#
#   sh docs/screenshots/contact-sheet.sh 1-24 docs/screenshots/levels-first-24.png
#   sh docs/screenshots/contact-sheet.sh 25-31 /tmp/part2.png
set -e
[ $# -eq 2 ] || { echo "usage: $0 FIRST-LAST OUT.png" >&2; exit 2; }
first=${1%-*}
last=${1#*-}
out=$2
game=build/release/app/cellwork
command -v montage >/dev/null || { echo "$0: needs ImageMagick's montage" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The board rows lie between the progress bar and the goal line at this screen size.
board=540x660+0+150
set --
n=$first
while [ "$n" -le "$last" ]; do
  file=content/Levels/Level_$n.json
  [ -f "$file" ] || { echo "$0: no $file" >&2; exit 1; }
  "$game" --headless --screen 540x1170 --level "$n" --script - >/dev/null <<END
screenshot $work/full-$n.png
END
  convert "$work/full-$n.png" -crop "$board" +repage "$work/board-$n.png"
  title=$(sed -n 's/^ *"title": "\(.*\)",$/\1/p' "$file")
  set -- "$@" -label "$n${title:+: $title}" "$work/board-$n.png"
  n=$((n + 1))
done
montage "$@" -tile 6x -geometry 270x335+6+6 -pointsize 16 -background "#1b1f27" \
  -fill "#d8dde6" -depth 8 -alpha off "$out"
