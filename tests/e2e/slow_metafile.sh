# A picture whose decode lasts until the decoder's deadline: a placeable metafile of millions
# of rectangles (about 58 MB). Usage: source it, then write_slow_metafile FILE SCRATCH_DIR.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }

write_slow_metafile() {
  local file=$1 scratch=$2
  { le32 7; le16 0x041B; le16 900; le16 900; le16 100; le16 100; } >"$scratch/records"
  for _ in $(seq 22); do cat "$scratch/records" "$scratch/records" >"$scratch/twice"; mv "$scratch/twice" "$scratch/records"; done
  { le32 $((0x9AC6CDD7)); le16 0; le16 0; le16 0; le16 1000; le16 1000; le16 1000; le32 0
    le16 $((0xCDD7 ^ 0x9AC6 ^ 1000 ^ 1000 ^ 1000))
    le16 1; le16 9; le16 0x0300; le32 $((9 + $(stat -c %s "$scratch/records") / 2 + 3)); le16 0; le32 7; le16 0
    cat "$scratch/records"; le32 3; le16 0; } >"$file"
  rm -f "$scratch/records"
}
