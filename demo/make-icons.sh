#!/usr/bin/env bash
# Channel icons for the demo: for every channel of a channel file, a small
# square in the channel's colour with its number, saved under the file name of
# the channel's icon URL, which is where the program looks for it.
#
#   demo/make-icons.sh CHANNEL_FILE FOLDER     e.g. FOLDER=build/demo-run/units/ico
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=demo/channel-file.sh
source "$here/channel-file.sh"

if [[ $# -ne 2 ]]; then
  sed -n '2,6s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
channels=$1 folder=$2
command -v convert >/dev/null || { echo "make-icons: ImageMagick (convert) is not installed" >&2; exit 1; }
mkdir -p "$folder"

font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
made=0
while IFS=$'\t' read -r no _host _port icon _name; do
  file=${icon##*/}
  # A URL ending in "/" names no file; a name with a path in it is not ours to write.
  [[ -n $file && $file != . && $file != .. ]] || continue
  n=${no//[^0-9]/}
  font_args=()
  [[ -r $font ]] && font_args=(-font "$font")
  convert -size 26x26 "xc:#$(channel_colour "${n:-1}")" "${font_args[@]}" -fill white \
    -gravity center -pointsize 13 -annotate +0+0 "$no" "$folder/$file"
  made=$((made + 1))
done < <(read_channel_file "$channels")
echo "make-icons: $made icons in $folder"
