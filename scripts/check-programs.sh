#!/usr/bin/env bash
# Checks that a fresh machine gets every program the tests, scripts and benchmarks run: each
# package of scripts/test-programs.txt is in a package list, each program there is found and
# is installed by the lists, and no script runs a program that the lists do not install
# (programs of the base system aside). With --lists it checks only the first (no package
# needs to be installed for that).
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

# The packages the lists install, with everything they depend on.
installed_by_lists="$(apt-cache depends --recurse --installed --no-recommends --no-suggests \
  --no-conflicts --no-breaks --no-replaces --no-enhances $lists 2>/dev/null | grep -v '^ ' | sort -u)"
from_lists() { grep -qx "$1" <<<"$installed_by_lists" || base_package "$1"; }

while read -r program package; do
  path="$(locate "$program")" || { fail "$program is not found although $package is installed"; continue; }
  owner="$(package_of "$path")"
  [ -z "$owner" ] || from_lists "$owner" || fail "$program comes from $owner, which no list installs"
done < <(table_rows)

# The first word of each command in the scripts, past wrappers that run the next word.
command_words() {
  grep -hvE '^[[:space:]]*#' "$@" |
    grep -oE '(^|[|;&(`]|\$\()[[:space:]]*((exec|sudo|as_user|as_kde|kde_exec|env|nice)[[:space:]]+|timeout[[:space:]]+[-0-9.a-z]+[[:space:]]+)*[A-Za-z][A-Za-z0-9_.+-]*' |
    sed -E 's/^[^A-Za-z]*//; s/^((exec|sudo|as_user|as_kde|kde_exec|env|nice)[[:space:]]+|timeout[[:space:]]+[-0-9.a-z]+[[:space:]]+)*//' |
    sort -u
}
mapfile -t scripts < <(find "$root/tests" "$root/scripts" "$root/bench" "$root/cmake" "$root/.ci" \
  -type f \( -name '*.sh' -o -name '*.sh.in' -o -name run \))
# The scripts' own functions are not programs.
functions="$(grep -hoE '^[[:space:]]*[A-Za-z_][A-Za-z0-9_]*\(\)' "${scripts[@]}" | tr -d ' \t()' | sort -u)"
for word in $(command_words "${scripts[@]}"); do
  grep -qx "$word" <<<"$functions" && continue
  path="$(type -P "$word")" || continue
  owner="$(package_of "$path")"
  [ -n "$owner" ] || continue
  from_lists "$owner" || fail "a script runs $word (package $owner), which no list of scripts/ installs"
done
[ "$failures" -eq 0 ]
