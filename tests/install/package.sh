#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack, into a temporary
# folder, and looks inside it without installing it: its files (the program
# and its desktop files, no demo pieces), its Depends (the media library that
# is loaded at run time, and the Qt libraries, all satisfied on this machine,
# where the program runs), the service URL compiled into its program, the
# desktop files as extracted from it, and lintian's verdict.
#
#   package.sh BUILD_DIR
set -euo pipefail
if [[ $# -ne 1 ]]; then
  sed -n '9p' "$0" >&2
  exit 2
fi
build=$1
app_id=net.quorvane.Quorvane
sizes=(16 22 24 32 48 64 128 256 512)
required=(libvlc5 vlc-plugin-base vlc-plugin-video-output libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6)

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack failed" >&2
  exit 1
}
shopt -s nullglob
debs=("$work"/out/*.deb)
((${#debs[@]} == 1)) || { echo "FAIL: cpack made ${#debs[@]} packages: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

[[ $(basename "$deb") == "quorvane_$(dpkg-deb -f "$deb" Version)_$(dpkg --print-architecture).deb" ]] ||
  fail "unexpected file name $(basename "$deb")"
[[ $(dpkg-deb -f "$deb" Package) == quorvane ]] || fail "package name $(dpkg-deb -f "$deb" Package)"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=" $(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g' | tr '\n' ' ') "
for name in "${required[@]}"; do
  [[ $names == *" $name "* ]] || fail "Depends lacks $name"
done
# Every dependency, with its version, is met here: no misspelt name, no
# version that Debian 12 does not have.
printf 'Source: quorvane\n\nPackage: quorvane\nArchitecture: any\n' >"$work/control"
dpkg-checkbuilddeps -d "$depends" "$work/control" || fail "Depends not met on this machine"

# The files, exactly: a demo piece or a stray file in the package shows here.
expected=(usr/bin/quorvane "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml"
  usr/share/icons/hicolor/scalable/apps/quorvane.svg usr/share/man/man1/quorvane.1.gz
  usr/share/doc/quorvane/copyright usr/share/doc/quorvane/changelog.gz)
for size in "${sizes[@]}"; do
  expected+=("usr/share/icons/hicolor/${size}x${size}/apps/quorvane.png")
done
contents=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {sub(/^\.\//, "", $6); print $6}' <<<"$contents" | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ $files == "$wanted" ]] ||
  fail "packaged files differ from the expected ones (< packaged, > expected):
$(diff <(echo "$files") <(echo "$wanted") | grep '^[<>]')"
grep -qE '^-rwxr-xr-x root/root .* \./usr/bin/quorvane$' <<<"$contents" ||
  fail "usr/bin/quorvane is not an executable owned by root: $(grep usr/bin/quorvane <<<"$contents")"
if awk '{print $2}' <<<"$contents" | grep -qv '^root/root$'; then
  fail "files not owned by root/root"
fi

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/quorvane
file "$program" | grep -q ', stripped' || fail "the program is not stripped: $(file -b "$program")"
# The URL this build was configured with is the one in the packaged program
# (a string literal of UTF-16 code units).
url=$(sed -n 's/^QUORVANE_SERVICE_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
strings -e l "$program" | grep -qxF "$url" || fail "the packaged program does not hold the service URL $url"

remarks=$(desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" 2>&1) ||
  fail "desktop-file-validate failed"
[[ -z $remarks ]] || fail "desktop-file-validate: $remarks"
# Checks the metainfo together with the desktop entry and icons it names.
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree failed"

# lintian, as a distribution checks a package: no error and no warning.
if lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
  echo "lintian: no errors or warnings"
else
  fail "lintian:
$(grep -v 'root privileges' "$work/lintian.log")"
fi

exit $failed
