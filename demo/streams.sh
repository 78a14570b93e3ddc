#!/usr/bin/env bash
# Test streams for the demo: one ffmpeg MPEG-TS stream over UDP per channel of
# a channel file, sent to the channel's host and port.
#
#   demo/streams.sh start CHANNEL_FILE [PID_FILE]   start, print and record the PIDs
#   demo/streams.sh stop [PID_FILE]                 stop every stream recorded there
#
# PID_FILE defaults to ./streams.pids. Each picture is the channel's own solid
# colour with its number and name drawn large, a running clock and a sliding
# bar; each sound is a sine tone of its own pitch. Only loopback (127.x)
# hosts are accepted, and multicast groups inside a network namespace; TTL 1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=demo/channel-file.sh
source "$here/channel-file.sh"

size=${QUORVANE_STREAM_SIZE:-640x360}
font=${QUORVANE_STREAM_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}

usage() {
  sed -n '2,11s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

# Nothing of this goes to another machine: loopback, or multicast from inside
# a named network namespace (such as the one tests/e2e/in-netns.sh makes).
allowed_host() {
  local host=$1
  [[ $host =~ ^127\.[0-9]+\.[0-9]+\.[0-9]+$ ]] && return 0
  [[ $host =~ ^(22[4-9]|23[0-9])\.[0-9]+\.[0-9]+\.[0-9]+$ ]] &&
    [[ -n $(ip netns identify "$$" 2>/dev/null) ]]
}

# The filter graph of one channel's picture. Texts go through files, so names
# need no escaping for the filter syntax.
picture_filter() {
  local colour=$1 number_file=$2 name_file=$3
  local text="fontfile=$font:fontcolor=white:borderw=3:bordercolor=black@0.6"
  local graph="color=c=0x$colour:s=$size:r=25"
  if [[ -r $font ]]; then
    graph+=",drawtext=$text:textfile=$number_file:fontsize=h/3:x=(w-tw)/2:y=h/8"
    graph+=",drawtext=$text:textfile=$name_file:fontsize=h/10:x=(w-tw)/2:y=h/2"
    graph+=",drawtext=$text:text=%{pts\\\\:hms}:fontsize=h/16:x=(w-tw)/2:y=h*7/10"
  fi
  # Something that moves, so a frozen picture shows.
  graph+=",drawbox=x=0:y=ih*17/20:w=iw:h=ih/20:c=black@0.3:t=fill"
  if [[ -r $font ]]; then
    graph+=",drawtext=fontfile=$font:text=■■■:fontcolor=white:fontsize=h/20"
    graph+=":x=mod(t*w/4\\,w-tw):y=h*17/20"
  fi
  echo "$graph"
}

start_streams() {
  local channels=$1 pid_file=$2
  command -v ffmpeg >/dev/null || { echo "streams: ffmpeg is not installed" >&2; exit 1; }
  local work
  work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-streams.XXXXXX")
  : >"$pid_file"
  echo "$work" >"$pid_file.texts"
  local no host port _icon name started=0
  while IFS=$'\t' read -r no host port _icon name; do
    if ! allowed_host "$host" || ! [[ $port =~ ^[0-9]+$ ]]; then
      echo "streams: channel $no: $host:$port is not loopback (multicast only in a network namespace); skipped" >&2
      continue
    fi
    local colour n=${no//[^0-9]/}
    colour=$(channel_colour "${n:-1}")
    printf '%s' "$no" >"$work/$port.no"
    printf '%s' "$name" >"$work/$port.name"
    ffmpeg -nostdin -hide_banner -loglevel error -re \
      -f lavfi -i "$(picture_filter "$colour" "$work/$port.no" "$work/$port.name")" \
      -f lavfi -i "sine=frequency=$((300 + 40 * ${n:-1})):sample_rate=48000" \
      -c:v mpeg2video -b:v 1200k -g 10 -bf 0 -c:a mp2 -b:a 96k \
      -f mpegts "udp://$host:$port?pkt_size=1316&ttl=1" \
      </dev/null >/dev/null 2>>"$work/ffmpeg.log" &
    echo "$!" >>"$pid_file"
    echo "streams: channel $no (#$colour) -> udp://$host:$port pid $!"
    started=$((started + 1))
  done < <(read_channel_file "$channels")
  echo "streams: $started started; PIDs in $pid_file; stop with: $0 stop $pid_file"
  ((started > 0))
}

stop_streams() {
  local pid_file=$1 pid
  [[ -r $pid_file ]] || return 0
  while read -r pid; do
    # Only our own ffmpeg: the PID may have been reused meanwhile.
    if [[ $pid =~ ^[0-9]+$ ]] && [[ $(cat "/proc/$pid/comm" 2>/dev/null) == ffmpeg ]]; then
      kill "$pid" 2>/dev/null || true
    fi
  done <"$pid_file"
  if [[ -r $pid_file.texts ]]; then
    local work
    work=$(cat "$pid_file.texts")
    [[ $work == */quorvane-streams.* ]] && rm -rf "$work"
    rm -f "$pid_file.texts"
  fi
  rm -f "$pid_file"
}

case ${1:-} in
  start) [[ $# -ge 2 ]] || usage; start_streams "$2" "${3:-streams.pids}" ;;
  stop) stop_streams "${2:-streams.pids}" ;;
  *) usage ;;
esac
