#!/bin/bash
# The client's CPU at rest in the lobby, over 20 s, in a real window under Xvfb and with SDL's offscreen
# driver (no display). Starts its own server and X display, signs a fresh player in through the language and
# login screens (taps with xdotool at their 1920x1080 places), then measures each client given:
#
#   tools/measure_idle/measure_idle.sh <label>=<cardroom binary>:<assets folder> ...
#
# e.g. tools/measure_idle/measure_idle.sh before=/tmp/old/cardroom:/tmp/old/assets after=build/dev/cardroom:assets
# Prints "<label> window|offscreen: <percent of one core>". Needs Xvfb and xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
server_bin=${SERVER:-$root/build/dev/server/cardroom-server}
display=:${DISPLAY_NUMBER:-131}
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
"$server_bin" --port 0 --port-file "$work/port" --data-dir "$work/server" --db "$work/server.db" >"$work/server.log" 2>&1 &
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
export CARDROOM_SERVER_PORT=$(cat "$work/port") CARDROOM_SERVER_CA_FILE="$work/server/ca.pem" SDL_AUDIODRIVER=dummy

first=${1#*=}
DISPLAY=$display "${first%%:*}" --editor --data-dir "$work/client" --assets "${first#*:}" --size 1920x1080 >"$work/signin.log" 2>&1 &
client=$!
sleep 7; DISPLAY=$display xdotool mousemove 720 635 click 1   # English
sleep 2; DISPLAY=$display xdotool mousemove 960 752 click 1   # developer sign-in
sleep 6; kill $client; wait $client 2>/dev/null || true

measure() { # label mode binary assets
    if [ "$2" = window ]; then
        DISPLAY=$display "$3" --editor --data-dir "$work/client" --assets "$4" --size 1920x1080 >"$work/$1.log" 2>&1 &
    else
        SDL_VIDEODRIVER=offscreen "$3" --editor --data-dir "$work/client" --assets "$4" --size 1920x1080 >"$work/$1.log" 2>&1 &
    fi
    local pid=$!
    sleep 12   # preloading (3 s), loading, stored sign-in, lobby
    local t0 s0 t1 s1
    t0=$(awk '{print $14+$15}' /proc/$pid/stat); s0=$(date +%s.%N)
    sleep 20
    t1=$(awk '{print $14+$15}' /proc/$pid/stat); s1=$(date +%s.%N)
    kill $pid; wait $pid 2>/dev/null || true
    local where="in the lobby"
    grep -q "Unloaded Scene: Loading" "$work/$1.log" || where="NOT in the lobby (see the log)"
    echo "$1 $2: $(echo "scale=3; ($t1-$t0)/$(getconf CLK_TCK)*100/($s1-$s0)" | bc) % of one core over 20 s, $where"
}
for spec in "$@"; do
    label=${spec%%=*}; rest=${spec#*=}
    measure "$label" window "${rest%%:*}" "${rest#*:}"
    measure "$label" offscreen "${rest%%:*}" "${rest#*:}"
done
