#!/usr/bin/env bash
# Renders the drawn images (assets/images/*.svg) into the files the program reads beside itself:
# runtime/styles/{completeLogo,Danger,Warning,pass,fail,ComboArrow,ComboArrowDark}.png and runtime/tamrel.ico.
# The rendered files are committed, so the build does not need this; run it after editing an SVG.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick's /usr/bin/convert (imagemagick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
src=$root/assets/images
styles=$root/runtime/styles
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The logo's lettering uses the program's own fonts, which the system does not have.
cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$root/runtime/fonts</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
EOF
export FONTCONFIG_FILE=$work/fonts.conf

mkdir -p "$styles"
rsvg-convert -w 440 -h 120 -o "$styles/completeLogo.png" "$src/completeLogo.svg"
rsvg-convert -w 24 -h 24 -o "$styles/Danger.png" "$src/Danger.svg"
rsvg-convert -w 24 -h 24 -o "$styles/Warning.png" "$src/Warning.svg"
rsvg-convert -w 20 -h 20 -o "$styles/pass.png" "$src/pass.svg"
rsvg-convert -w 20 -h 20 -o "$styles/fail.png" "$src/fail.svg"
rsvg-convert -w 12 -h 12 -o "$styles/ComboArrow.png" "$src/ComboArrow.svg"
rsvg-convert -w 12 -h 12 -o "$styles/ComboArrowDark.png" "$src/ComboArrowDark.svg"

# Small icon sizes get the simplified mark, which stays legible at 16 px.
layers=()
for s in 16 24 32 48 64 128 256; do
  mark=$src/tamrel-mark.svg
  ((s >= 32)) || mark=$src/tamrel-mark-small.svg
  rsvg-convert -w "$s" -h "$s" -o "$work/icon-$s.png" "$mark"
  layers+=("$work/icon-$s.png")
done
/usr/bin/convert "${layers[@]}" "$root/runtime/tamrel.ico"
