#!/usr/bin/env bash
# Checks that a fresh machine gets every program the tests, scripts and benchmarks run: each
# package of scripts/test-programs.txt is in a package list, each program there is found and
# comes from its package, and no script runs a program outside the table and the base system.
# With --lists it checks only the first (no package needs to be installed for that).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
table="$root/scripts/test-programs.txt"
failures=0
fail() { echo "check-programs: $*" >&2; failures=$((failures + 1)); }

listed_packages() { cat "$root"/scripts/*packages*.txt | sed 's/#.*//' | tr -s ' \t' '\n\n' | grep . | sort -u; }
table_rows() { sed 's/#.*//' "$table" | awk 'NF == 2 { print $1, $2 }'; }
# Essential and required packages are on every Debian system; important ones (procps) too.
base_package() {
  local facts; facts="$(dpkg-query -W -f='${Essential} ${Priority}' "$1" 2>/dev/null)" || return 1
  case "$facts" in yes*|*required|*important) return 0 ;; *) return 1 ;; esac
}
package_of() { dpkg -S "$(readlink -f "$1")" 2>/dev/null | head -n 1 | cut -d: -f1; }
locate() { case "$1" in /*) [ -x "$1" ] && echo "$1" ;; *) command -v "$1" ;; esac; }

lists="$(listed_packages)"
while read -r program package; do
  grep -qx "$package" <<<"$lists" || base_package "$package" ||
    fail "$program is run by the tests, but its package $package is in no list of scripts/"
done < <(table_rows)
[ "${1:-}" = --lists ] && { [ "$failures" -eq 0 ]; exit; }

while read -r program package; do
  path="$(locate "$program")" || { fail "$program is not found although $package is installed"; continue; }
  owner="$(package_of "$path")"
  [ -z "$owner" ] || [ "$owner" = "$package" ] || fail "$program comes from $owner, the table says $package"
done < <(table_rows)

# The first word of each command in the scripts, past wrappers that run the next word.
command_words() {
  grep -hvE '^[[:space:]]*#' "$@" |
    grep -oE '(^|[|;&(`]|\$\()[[:space:]]*((exec|sudo|as_user|env|nice)[[:space:]]+|timeout[[:space:]]+[-0-9.a-z]+[[:space:]]+)*[A-Za-z][A-Za-z0-9_.+-]*' |
    sed -E 's/^[^A-Za-z]*//; s/^((exec|sudo|as_user|env|nice)[[:space:]]+|timeout[[:space:]]+[-0-9.a-z]+[[:space:]]+)*//' |
    sort -u
}
mapfile -t scripts < <(find "$root/tests" "$root/scripts" "$root/bench" "$root/cmake" "$root/.ci" \
  -type f \( -name '*.sh' -o -name '*.sh.in' -o -name run \))
known="$(table_rows | awk '{ print $1 }'; table_rows | awk '$1 ~ /^\// { n = split($1, p, "/"); print p[n] }')"
for word in $(command_words "${scripts[@]}"); do
  grep -qx "$word" <<<"$known" && continue
  path="$(type -P "$word")" || continue
  owner="$(package_of "$path")"
  [ -n "$owner" ] || continue
  base_package "$owner" && continue
  fail "a script runs $word (package $owner), which scripts/test-programs.txt does not name"
done
[ "$failures" -eq 0 ]
