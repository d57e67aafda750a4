# The Vortan.scr users get: no debug sections, an icon of 16, 32, 48 and 256 px images, and
# every resource in the language of its version block (Japanese).
set -u
scr=${1:?usage: test_program_file.sh Vortan.scr}
fail() { echo "FAIL: $*" >&2; exit 1; }
debug=$(x86_64-w64-mingw32-objdump -h "$scr" | awk '$2 ~ /^\.debug/ {print $2}' | tr '\n' ' ')
[ -z "$debug" ] || fail "debug sections in the program: $debug"
echo "ok: no debug sections ($(stat -c %s "$scr") bytes)"
resources=$(x86_64-w64-mingw32-windres -i "$scr" -O rc) || fail "windres cannot read the program's resources"
languages=$(grep '^LANGUAGE' <<<"$resources" | sort -u | tr '\n' ' ')
[ "$languages" = "LANGUAGE 17, 1 " ] || fail "resources not all Japanese: $languages"
grep -q 'VALUE "Translation", 0x411, 932' <<<"$resources" ||
  fail "the version block names another language"
echo "ok: every resource in Japanese, as the version block"
# The icon the build made from the artwork, and its images in the program.
sizes=$(identify "$(dirname "$scr")/resources/vortan.ico" 2>/dev/null | awk '{print $3}' | tr '\n' ' ')
[ "$sizes" = "16x16 32x32 48x48 256x256 " ] || fail "the icon's images are $sizes"
count=$(grep -c 'RT_ICON \*/' <<<"$resources")
[ "$count" = 4 ] || fail "the program holds $count icon images"
echo "ok: the icon has 16, 32, 48 and 256 px images"
