#!/usr/bin/env bash
# Renders every picture listed in images.qrc into one labelled PNG grid, for looking at.
# Each cell shows the picture enlarged (to judge the drawing) and at its real size (to judge
# legibility), on the grey of a window face.
#
# usage: images/contact-sheet.sh [output.png] [scale]
#   output.png  default: contact-sheet.png in the current directory
#   scale       enlargement of the left copy, default 3
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-contact-sheet.png}
scale=${2:-3}
face='#efefef'

command -v convert >/dev/null && command -v montage >/dev/null || {
    echo "contact-sheet.sh: ImageMagick (convert, montage) is needed" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The resource file is the list of record: its order is the image-list order.
mapfile -t names < <(sed -n 's/.*alias="\([^"]*\)".*/\1/p' "$here/images.qrc")
if [ "${#names[@]}" -eq 0 ]; then
    echo "contact-sheet.sh: no pictures found in $here/images.qrc" >&2
    exit 1
fi

# Every cell gets the size of the largest picture (the 32-pixel window icon), so rows line up.
cellw=$((32 * scale + 8 + 32 + 8))
cellh=$((32 * scale))
i=0
for n in "${names[@]}"; do
    svg="$here/$n.svg"
    if [ ! -f "$svg" ]; then
        echo "contact-sheet.sh: missing $n.svg" >&2
        exit 1
    fi
    # The viewBox gives the natural size (24, or 32/16 for the window icons).
    size=$(sed -n 's/.*viewBox="0 0 \([0-9]*\) [0-9]*".*/\1/p' "$svg" | head -n 1)
    size=${size:-24}
    big=$((size * scale))
    cell=$(printf '%s/%03d.png' "$work" "$i")
    convert -background none -density $((96 * scale)) "$svg" -resize "${big}x${big}" \
        \( +clone -resize "${size}x${size}" -background none -gravity center -extent "$((size + 8))x${big}" \) \
        -background "$face" +append +repage -flatten -gravity center -extent "${cellw}x${cellh}" -density 72 "$cell"
    labels+=("-label" "$i $n" "$cell")
    i=$((i + 1))
done

montage -font DejaVu-Sans -pointsize 11 -background white -fill black \
    -tile 12x -geometry +6+6 "${labels[@]}" "$out"
echo "$out: ${#names[@]} pictures"
