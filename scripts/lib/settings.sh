# The one way the tests and benchmarks write a settings file of Vortan's, and read it back:
# the program's section of "key=value" lines, in code page 932 with CR LF line ends. Sourced.

# Writes the settings file $1 from the "key=value" lines after it, given in UTF-8.
write_settings_file() {
  local file=$1 line
  shift
  { printf '[Section]\r\n'; for line in "$@"; do printf '%s\r\n' "$line"; done; } |
    iconv -f UTF-8 -t CP932 >"$file"
}

# The settings file $1 as UTF-8 lines without their CRs.
settings_text() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
