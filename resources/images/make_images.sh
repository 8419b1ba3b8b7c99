#!/usr/bin/env bash
# Redraws the built-in images with ImageMagick. The send and receive symbols are 120 x 120,
# grey $707070 on $DDDDDD, which the buttons make transparent; "arrow" is the dialog button glyph.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 120x120 xc:'#DDDDDD' -fill '#707070' -stroke none \
  -draw "rectangle 14,48 62,72" -draw "polygon 62,22 106,60 62,98" -type TrueColor -depth 8 PNG24:ausgang4.png
convert -size 120x120 xc:'#DDDDDD' -fill '#707070' -stroke none \
  -draw "rectangle 58,48 106,72" -draw "polygon 58,22 14,60 58,98" -type TrueColor -depth 8 PNG24:eingang.png
convert -size 28x28 xc:'#F0F0F0' -fill '#505050' -stroke none \
  -draw "polygon 8,10 20,10 14,18" -type TrueColor -depth 8 PNG24:arrow.png
