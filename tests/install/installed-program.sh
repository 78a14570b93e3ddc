#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program
# as a desktop does, through the Exec line of its desktop entry, against the
# demo service, in a virtual desktop session: X11 (Xvfb with openbox), or
# Wayland (headless weston), where the program runs through XWayland. Passes
# when the files are where desktops look for them, the demo pieces stayed
# out, and the program's window comes up with the service's channels in its
# list.
#
#   installed-program.sh BUILD_DIR DEMO_SERVICE ARTIFACT_DIR [x11|wayland]
#
# The last screenshot is kept in ARTIFACT_DIR/installed-program-SESSION.png;
# on a failure the logs are kept beside it.
set -euo pipefail
if [[ $# -lt 3 || $# -gt 4 || ! ${4:-x11} =~ ^(x11|wayland)$ ]]; then
  sed -n '9p' "$0" >&2
  exit 2
fi
build=$1 demo_service=$2 artifacts=$3 session=${4:-x11}
app_id=net.quorvane.Quorvane
sizes=(16 22 24 32 48 64 128 256 512)
# Each channel's icon is a solid colour, far from the list's own colours, so
# a row shows its channel only when the list came from the service.
channel_colours=(E02020 20C040 2040E0)

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-install.XXXXXX")
prefix=$work/prefix
run=$work/run
logs=$work/logs
mkdir -p "$run/units/ico" "$logs" "$work/runtime" "$artifacts"
chmod 700 "$work/runtime"
shot=$artifacts/installed-program-$session.png

pids=()
# shellcheck disable=SC2317  # called by the EXIT trap
cleanup() {
  set +e
  local i
  # Newest first: the program before the service and the display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [[ -n ${DISPLAY:-} ]]; then
    screenshot 2>/dev/null && echo "screenshot kept in $shot" >&2
  fi
  mkdir -p "$artifacts/logs-$session"
  cp "$logs"/*.log "$artifacts/logs-$session/" 2>/dev/null && echo "logs kept in $artifacts/logs-$session" >&2
  exit 1
}

# Polls a command every tenth of a second for about $1 tenths of a second.
wait_for() {
  local deadline=$((SECONDS + ($1 + 9) / 10))
  shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# --- The installed files -------------------------------------------------

cmake --install "$build" --prefix "$prefix" >"$logs/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$logs/install.log")"

expected=(bin/quorvane "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml"
  share/icons/hicolor/scalable/apps/quorvane.svg share/man/man1/quorvane.1.gz
  share/doc/quorvane/copyright share/doc/quorvane/changelog.gz)
for size in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/quorvane.png")
done
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[[ $installed == "$wanted" ]] ||
  fail "installed files differ from the expected ones (< installed, > expected):
$(diff <(echo "$installed") <(echo "$wanted") | grep '^[<>]')"

[[ -x $prefix/bin/quorvane ]] || fail "bin/quorvane is not executable"
# An installed program must not reach back into the build folder for libraries.
if readelf -d "$prefix/bin/quorvane" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
  fail "bin/quorvane keeps a library path into the build folder: $(readelf -d "$prefix/bin/quorvane" | grep -E 'R(UN)?PATH')"
fi

desktop=$prefix/share/applications/$app_id.desktop
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in "${sizes[@]}"; do
  file=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [[ -r $file ]] || fail "no icon '$icon' at ${size}x${size}"
  actual=$(identify -format '%wx%h' "$file")
  [[ $actual == "${size}x${size}" ]] || fail "the ${size}x${size} icon is $actual"
done
[[ -r $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon '$icon'"

# --- The installed program on a display ----------------------------------

# A channel file of our own, and an icon per channel where the program looks.
{
  echo "["
  for i in "${!channel_colours[@]}"; do
    no=$((i + 1))
    ((i > 0)) && echo ","
    printf '{"no": %d, "id": %d, "icon": "http://ico.install.invalid/ico/%d.gif", "name": "Канал %d", "host": "127.0.0.1", "port": %d, "pincode": "0"}\n' \
      "$no" "$((1000 + no))" "$no" "$no" "$((5000 + no))"
    convert -size 26x26 "xc:#${channel_colours[i]}" "$run/units/ico/$no.gif"
  done
  echo "]"
} >"$work/channels.json"

unset QT_QPA_PLATFORM WAYLAND_DISPLAY XDG_SESSION_TYPE
export -n DISPLAY
export XDG_RUNTIME_DIR=$work/runtime NO_AT_BRIDGE=1

# The whole screen into $shot.
screenshot() {
  if [[ $session == wayland ]]; then
    # Weston's own screenshot: the X server under XWayland has no root
    # window picture of its own.
    rm -f "$work"/shots/*.png
    (cd "$work/shots" && timeout 10 weston-screenshooter) >/dev/null 2>&1 &&
      mv "$work"/shots/wayland-screenshot-*.png "$shot"
  else
    import -window root "$shot"
  fi
}

if [[ $session == wayland ]]; then
  mkdir -p "$work/shots"
  # Software rendering, so that screenshots work; --debug lets clients take them.
  weston --no-config --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --xwayland --debug --idle-time=0 --socket=wayland-quorvane --log="$logs/weston.log" \
    >"$logs/weston-output.log" 2>&1 &
  pids+=($!)
  wait_for 100 grep -q "xserver listening on display :" "$logs/weston.log" || fail "weston did not start"
  DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$logs/weston.log" | grep -o ':[0-9]*$')
  export DISPLAY WAYLAND_DISPLAY=wayland-quorvane XDG_SESSION_TYPE=wayland
else
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$logs/xvfb.log" &
  pids+=($!)
  wait_for 100 test -s "$work/display" || fail "Xvfb did not start"
  DISPLAY=:$(head -1 "$work/display")
  export DISPLAY
  # Openbox runs its start-up command once it manages windows.
  openbox --sm-disable --startup "touch '$work/openbox-ready'" >"$logs/openbox.log" 2>&1 &
  pids+=($!)
  wait_for 100 test -e "$work/openbox-ready" || fail "openbox did not start"
fi

"$demo_service" --port 0 --channels "$work/channels.json" 2>"$logs/service.log" &
pids+=($!)
wait_for 100 grep -q "listening on http://" "$logs/service.log" || fail "the demo service did not start"
url=$(grep -o 'listening on http://[^[:space:]]*' "$logs/service.log" | head -1)
export QUORVANE_SERVICE_URL=${url#listening on }

# The Exec line, without field codes, found on the PATH as a desktop finds it.
read -r -a command <<<"$(sed -n 's/^Exec=//p' "$desktop" | sed 's/%[a-zA-Z]//g')"
(cd "$run" && PATH="$prefix/bin:$PATH" exec "${command[@]}") >"$logs/quorvane.log" 2>&1 &
program=$!
pids+=("$program")
# The subshell turns into the program once it has changed folder.
runs_installed_program() { [[ $(readlink "/proc/$program/exe" 2>/dev/null) == "$prefix/bin/quorvane" ]]; }
wait_for 50 runs_installed_program ||
  fail "Exec started $(readlink "/proc/$program/exe" 2>/dev/null || echo nothing), not the installed program"

main_window() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$program" --name '^Quorvane$' 2>/dev/null); do
    if xprop -id "$id" WM_STATE 2>/dev/null | grep -q "window state: Normal"; then
      window=$id
      return 0
    fi
  done
  kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$logs/quorvane.log")"
  return 1
}
window=
wait_for 150 main_window || fail "no window titled Quorvane within 15 s"

# Desktops group the window under the entry by its WM_CLASS.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
xprop -id "$window" WM_CLASS | grep -qF "\"$wm_class\"" ||
  fail "the window's $(xprop -id "$window" WM_CLASS) lacks the entry's StartupWMClass $wm_class"

# The client area's place on the screen; the window manager may still move
# the window after it first shows.
place_window() {
  local geometry
  geometry=$(xwininfo -id "$window") || return 1
  field() { awk -v name="$1:" '$0 ~ name {print $NF; exit}' <<<"$geometry"; }
  x=$(field "Absolute upper-left X") y=$(field "Absolute upper-left Y")
  width=$(field "Width") height=$(field "Height")
  # The list is the 200 px at the client area's right edge, 64 px a row.
  list_left=$((x + width - 200))
}
place_window || fail "xwininfo cannot see the window"
# The pointer rests at the list's edge so that it stays open. Not under
# weston: its headless output has no pointer, and Xwayland falls over when
# one is faked; the list is open at start anyway.
[[ $session == wayland ]] || xdotool mousemove "$((x + width - 30))" "$((y + height / 2))"

# Pixels of a colour in a 32 x 32 square around a row's icon.
icon_pixels() {
  local row=$1 colour=$2
  local cx=$((list_left + 3 + 25 + 15)) cy=$((y + row * 64 + 32))
  convert "$shot" -crop "32x32+$((cx - 16))+$((cy - 16))" +repage -alpha off -fuzz 10% \
    -fill black +opaque "#$colour" -fill white -opaque "#$colour" -format '%[fx:round(mean*w*h)]' info:
}
rows_shown() {
  place_window && screenshot || return 1
  local i
  for i in "${!channel_colours[@]}"; do
    # Most of a 26 x 26 icon.
    (($(icon_pixels "$i" "${channel_colours[i]}") >= 400)) || return 1
  done
}
wait_for 150 rows_shown || fail "the list does not show the service's channels with their icons"
kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$logs/quorvane.log")"
echo "installed program, $session session: window $window on $DISPLAY shows ${#channel_colours[@]} channels; screenshot in $shot"
