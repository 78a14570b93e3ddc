#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators with no
# remark at all: desktops and software centres act on hints and warnings too.
#
#   check-desktop-files.sh DESKTOP_FILE METAINFO_FILE
set -uo pipefail
desktop=$1 metainfo=$2
failed=0

remarks=$(desktop-file-validate "$desktop" 2>&1) || failed=1
echo "desktop-file-validate $(basename "$desktop"): ${remarks:-no remarks}"
[[ -z $remarks ]] || failed=1

appstreamcli validate --no-net "$metainfo" || failed=1

# Desktops match the entry to the metainfo by its file name.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
if [[ $launchable != "$(basename "$desktop")" || $id.desktop != "$launchable" ]]; then
  echo "FAIL: metainfo id '$id' and launchable '$launchable' do not name $(basename "$desktop")" >&2
  failed=1
fi
exit $failed
