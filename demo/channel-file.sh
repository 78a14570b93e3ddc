# shellcheck shell=bash
# Shell helpers shared by the demo scripts; source this file.
# Reads a channel file (a JSON array of flat channel objects, as the demo
# service serves it) with POSIX tools alone, so no JSON tool is needed.

# Prints one tab-separated line per channel: no, host, port, icon, name.
read_channel_file() {
  local file=$1
  [[ -r $file ]] || { echo "cannot read channel file $file" >&2; return 1; }
  # One object per line; the objects hold no nested braces.
  tr -d '\r\n' <"$file" | sed 's/}/}\n/g' | while IFS= read -r object; do
    [[ $object == *'"port"'* ]] || continue
    printf '%s\t%s\t%s\t%s\t%s\n' \
      "$(json_member "$object" no)" "$(json_member "$object" host)" \
      "$(json_member "$object" port)" "$(json_member "$object" icon)" \
      "$(json_member "$object" name)"
  done
}

# The value of a string or number member of one flat JSON object.
json_member() {
  local object=$1 key=$2
  sed -n -e 's/.*"'"$key"'"[[:space:]]*:[[:space:]]*"\(\([^"\\]\|\\.\)*\)".*/\1/' \
         -e 't unescape' \
         -e 's/.*"'"$key"'"[[:space:]]*:[[:space:]]*\([-0-9.]*\).*/\1/p' -e 'b' \
         -e ':unescape' -e 's/\\\(["\\/]\)/\1/g' -e 'p' <<<"$object"
}

# A fixed palette, so a channel's icon and its picture share one colour.
channel_colour() {
  local palette=(C62828 2E7D32 1565C0 EF6C00 6A1B9A 00838F F9A825 AD1457 4E342E 558B2F 283593 37474F)
  local n=${1:-1}
  [[ $n =~ ^[0-9]+$ ]] || n=1
  echo "${palette[$(((n + ${#palette[@]} - 1) % ${#palette[@]}))]}"
}
