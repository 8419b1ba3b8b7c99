#!/usr/bin/env bash
# Redraws the demo's pictures with ImageMagick: a tank at four fill levels (tank1 almost
# empty ... tank4 full), 90 x 140, water in blue behind a grey outline.
set -euo pipefail
cd "$(dirname "$0")"
for level in 1 2 3 4; do
  top=$((128 - level * 26))
  convert -size 90x140 xc:'#F4F4F4' \
    -fill '#3A7BD5' -stroke none -draw "rectangle 12,${top} 78,128" \
    -fill none -stroke '#404040' -strokewidth 4 -draw "roundrectangle 10,14 80,130 8,8" \
    -fill '#404040' -stroke none -draw "rectangle 38,2 52,14" \
    -fill '#FFFFFF' -draw "rectangle 60,30 66,$((top - 4 > 30 ? top - 4 : 30))" \
    -type TrueColor -depth 8 PNG24:tank${level}.png
done
