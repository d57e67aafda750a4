#!/usr/bin/env bash
# Wraps a PNG picture (at most 256 x 256) in an icon file of one image, as windres takes it:
# png_to_ico.sh in.png out.ico
set -euo pipefail
in=$1 out=$2
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
byte() { printf "\\x$(printf %02x $(($1 & 255)))"; }
# Width and height from the PNG's header chunk (big-endian words at bytes 16 and 20).
read -r width height < <(od -An -tu1 -j16 -N8 "$in" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
size=$(stat -c %s "$in")
{
  le16 0; le16 1; le16 1                       # reserved, type icon, one image
  byte "$width"; byte "$height"; byte 0; byte 0  # 256 is written as 0
  le16 1; le16 32; le32 "$size"; le32 22       # planes, bits, bytes, offset
  cat "$in"
} >"$out"
