# The dialog on a system without a Japanese font (a minimal install): it still opens, and one
# line on stderr says why its texts are empty boxes; with the font there, nothing is said.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog_lib.sh"
start_display 800 600

# A font configuration of Latin faces alone, as a system without any Japanese font has.
latin="/usr/share/fonts/truetype/dejavu"
[ -d "$latin" ] || fail "the DejaVu fonts are missing ($latin)"
cat >"$WORK/latin-fonts.conf" <<END
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$latin</dir>
  <cachedir>$WORK/font-cache</cachedir>
</fontconfig>
END
FONTCONFIG_FILE="$WORK/latin-fonts.conf" fc-list :lang=ja | grep -q . && fail "the Latin-only configuration still has a Japanese face"

told() { grep -c "no Japanese font" "$WORK/dialog.log"; }
close_dialog() {
  click_client 488 342  # ｷｬﾝｾﾙ
  dialog_closed || fail "Cancel did not close the dialog"
}

open_dialog env FONTCONFIG_FILE="$WORK/latin-fonts.conf" "$PROG/vortan" /c
close_dialog
[ "$(told)" = 1 ] || fail "without a Japanese font the dialog said it $(told) times: $(cat "$WORK/dialog.log")"
pass "without a Japanese font the dialog opens and says so once on stderr"

open_dialog
close_dialog
[ "$(told)" = 0 ] || fail "with the Japanese font installed the dialog still says it is missing"
pass "with a Japanese font installed nothing is said"
