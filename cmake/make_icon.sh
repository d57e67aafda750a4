#!/usr/bin/env bash
# Builds the program's Windows icon from our own artwork: the 32 px picture (and 16 px from
# it), the 48 and 256 px ones, with their transparency; the small images as bitmaps, the
# 256 px one as PNG, as the system's own icons keep it. make_icon.sh out.ico in32 in48 in256
set -euo pipefail
out=$1 in32=$2 in48=$3 in256=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
sizes=(16 32 48 256)
# Each image exactly its size, in 32-bit colour: a picture of another size is scaled to it.
for size in "${sizes[@]}"; do
  case $size in 16|32) in=$in32 ;; 48) in=$in48 ;; *) in=$in256 ;; esac
  convert "$in" -alpha on -resize "${size}x${size}!" "PNG32:$work/$size.png"
  if [ "$size" = 256 ]; then
    cp "$work/$size.png" "$work/$size.image"
  else
    # ImageMagick's one-image icon: its image data follows the 22 bytes of header.
    convert "$work/$size.png" "$work/$size.ico"
    tail -c +23 "$work/$size.ico" >"$work/$size.image"
  fi
done
{
  le16 0; le16 1; le16 ${#sizes[@]}   # reserved, type icon, image count
  offset=$((6 + 16 * ${#sizes[@]}))
  for size in "${sizes[@]}"; do
    bytes=$(stat -c %s "$work/$size.image")
    printf "\\x$(printf %02x $((size & 255)))\\x$(printf %02x $((size & 255)))"  # 256 is written 0
    le16 0; le16 1; le16 32; le32 "$bytes"; le32 "$offset"  # colours, planes, bits, size, offset
    offset=$((offset + bytes))
  done
  for size in "${sizes[@]}"; do cat "$work/$size.image"; done
} >"$out"
[ "$(identify "$out" | wc -l)" = ${#sizes[@]} ] || { echo "make_icon.sh: $out lacks an image" >&2; exit 1; }
