#!/bin/bash
# What the game costs in a real 640x960 window on a virtual X server (Xvfb), phase by phase,
# beside a bare SDL window ticking at 24 frames a second that presents one static frame (the
# floor) and beside Debian's pingus (the genre's 2D peer) when it is installed.
#
# Usage: bench/window-bench.sh [BUILD_DIR | GAME_BINARY]   (default: build)
# Environment:
#   SECS=20       seconds measured in each phase
#   RUNS=3        runs of each phase; the table shows the median
#   PINGUS=auto   auto: measure pingus when installed; install: apt-get it first; off: skip
#   GAME_ARGS=    extra options for every game run (for example --compositor=gl)
#
# CPU is the process's user and system time over the phase (all threads), in percent of one
# core. Steady memory is the mean resident size sampled during the phase, peak memory the
# process's high-water mark at its end. "mapped" and "first frame" are milliseconds from exec
# to the window being viewable and to the first frame in it that is not all black.
set -u
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BIN="${1:-$ROOT/build}"
[ -d "$BIN" ] && BIN="$BIN/kelvara"
SECS="${SECS:-20}"
RUNS="${RUNS:-3}"
PINGUS="${PINGUS:-auto}"
GAME_ARGS="${GAME_ARGS:-}"
say() { echo "window-bench: $*" >&2; }

[ -x "$BIN" ] || { say "no game binary at $BIN"; exit 1; }
command -v Xvfb >/dev/null || { say "Xvfb is not installed (package xvfb)"; exit 1; }
command -v cc >/dev/null || { say "a C compiler is needed for the probe"; exit 1; }

TMP=$(mktemp -d)
XPID=""
cleanup() {
    for p in $(cat "$TMP/pids" 2>/dev/null); do kill "$p" 2>/dev/null; done
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null
    rm -rf "$TMP"
}
trap cleanup EXIT INT TERM

cc -O2 -o "$TMP/xprobe" "$ROOT/bench/window/xprobe.c" -lX11 ||
    { say "cannot build the probe (libx11-dev)"; exit 1; }
cc -O2 -o "$TMP/floor" "$ROOT/bench/window/floor.c" $(pkg-config --cflags --libs sdl2) ||
    { say "cannot build the floor program (libsdl2-dev)"; exit 1; }

if [ "$PINGUS" = "install" ] && [ ! -x /usr/games/pingus ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y pingus >/dev/null 2>&1 ||
        say "cannot install pingus"
fi
PINGUS_BIN=""
[ "$PINGUS" != "off" ] && [ -x /usr/games/pingus ] && PINGUS_BIN=/usr/games/pingus
PINGUS_LEVEL=/usr/share/games/pingus/data/levels/tutorial/digger-tutorial2-grumbel.pingus

# The screen is tall enough that the game's window opens at its full 640x960.
Xvfb -displayfd 3 -screen 0 1280x1200x24 -nolisten tcp 3>"$TMP/display" 2>/dev/null &
XPID=$!
for _ in $(seq 100); do [ -s "$TMP/display" ] && break; sleep 0.05; done
[ -s "$TMP/display" ] || { say "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$TMP/display")"
unset WAYLAND_DISPLAY

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
hwm_kb() { awk '/^VmHWM/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
HZ=$(getconf CLK_TCK)

# measure PID: prints "cpu_percent steady_MB peak_MB" over SECS seconds.
measure() {
    local pid=$1 c0 c1 t0 t1 sum=0 n=0 r
    c0=$(cpu_ticks "$pid")
    t0=$(date +%s.%N)
    local end=$(($(date +%s%N) + SECS * 1000000000))
    while [ "$(date +%s%N)" -lt "$end" ]; do
        r=$(rss_kb "$pid")
        sum=$((sum + r))
        n=$((n + 1))
        sleep 0.5
    done
    c1=$(cpu_ticks "$pid")
    t1=$(date +%s.%N)
    awk -v c="$((c1 - c0))" -v hz="$HZ" -v t0="$t0" -v t1="$t1" -v s="$sum" -v n="$n" \
        -v p="$(hwm_kb "$pid")" \
        'BEGIN {printf "%.2f %.1f %.1f\n", 100 * c / hz / (t1 - t0), s / (n ? n : 1) / 1024, p / 1024}'
}

# launch NAME CMD...: starts CMD through the probe; prints "pid window mapped_ms first_ms".
launch() {
    local name=$1
    shift
    local out
    out=$("$TMP/xprobe" launch "$name" 10000 "$@" 2>/dev/null)
    local pid=${out#pid=}
    pid=${pid%% *}
    [ -n "$pid" ] && echo "$pid" >>"$TMP/pids"
    echo "$out" | sed 's/[a-z_]*=//g'
}

# The programs are the probe's children, not ours: wait until each is really gone, or the X
# server may hand its window's id to the next program while the probe takes it for an old one.
stop() {
    kill "$1" 2>/dev/null
    for _ in $(seq 100); do [ -d "/proc/$1" ] || break; sleep 0.05; done
}

# The pause button of the game's status bar, in stage points, pressed at tick 150, after the
# stage's start sequence.
PAUSE_TAP="150:586:58"
# phase KIND RUN: one run of one phase; appends "KIND cpu steady peak mapped first" to results.
phase() {
    local kind=$1 run=$2 save="$TMP/save-$1-$2" warm=3
    local -a cmd
    case $kind in
        title | hidden) cmd=("$BIN" --window --save-dir "$save") ;;
        play) cmd=("$BIN" --window --save-dir "$save" --stage 20) warm=5 ;;
        pause) cmd=("$BIN" --window --save-dir "$save" --stage 20 --tap "$PAUSE_TAP") warm=9 ;;
        floor) cmd=("$TMP/floor") warm=1 ;;
        pingus_title) cmd=("$PINGUS_BIN" -w -g 640x960 --no-cfg-file -u "$save") ;;
        pingus_play) cmd=("$PINGUS_BIN" -w -g 640x960 --no-cfg-file -u "$save" "$PINGUS_LEVEL") warm=4 ;;
    esac
    case $kind in
        title | hidden | play | pause) cmd+=($GAME_ARGS) ;;
    esac
    local name="*"
    case $kind in title | hidden | play | pause) name=Kelvara ;; floor) name=floor ;; esac
    mkdir -p "$save"
    # A save past the first run: the tutorial messages are done.
    echo '{"ini":1,"stage_data":[null,null,{"saisoku_time":30,"stageClear_Flg":1}]}' >"$save/kel.json"
    read -r pid win mapped first <<<"$(launch "$name" "${cmd[@]}")"
    if [ -z "$pid" ] || [ ! -d "/proc/$pid" ]; then
        say "$kind: the program did not start"
        return
    fi
    sleep "$warm"
    [ "$kind" = hidden ] && "$TMP/xprobe" unmap "$win" && sleep 1
    local m
    m=$(measure "$pid")
    stop "$pid"
    echo "$kind $m $mapped $first" >>"$TMP/results"
}

KINDS="title play pause hidden floor"
[ -n "$PINGUS_BIN" ] && KINDS="$KINDS pingus_title pingus_play"
for run in $(seq "$RUNS"); do
    for kind in $KINDS; do phase "$kind" "$run"; done
done

# median KIND COLUMN (2 cpu, 3 steady, 4 peak, 5 mapped, 6 first)
median() {
    awk -v k="$1" -v c="$2" '$1 == k {print $c}' "$TMP/results" 2>/dev/null | sort -n |
        awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "-"}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f", a / b}'; }

row() {  # label kelvara floor pingus
    printf "| %-40s | %8s | %8s | %8s | %10s | %10s |\n" "$1" "$2" "$3" "$4" "$(ratio "$2" "$4")" \
        "$(ratio "$2" "$3")"
}
P=pingus_title
PP=pingus_play
echo "window bench: $SECS s a phase, median of $RUNS runs, $(basename "$BIN") $GAME_ARGS"
printf "| %-40s | %8s | %8s | %8s | %10s | %10s |\n" "" Kelvara floor pingus "K/pingus" "K/floor"
printf "|%s|\n" "------------------------------------------|----------|----------|----------|------------|------------"
row "CPU, title (% of one core, all threads)" "$(median title 2)" "$(median floor 2)" "$(median $P 2)"
row "CPU, play (stage 20)" "$(median play 2)" "$(median floor 2)" "$(median $PP 2)"
row "CPU, pause pop-up" "$(median pause 2)" "$(median floor 2)" "-"
row "CPU, hidden window" "$(median hidden 2)" "$(median floor 2)" "-"
row "peak resident memory in play (MB)" "$(median play 4)" "$(median floor 4)" "$(median $PP 4)"
row "steady resident memory in play (MB)" "$(median play 3)" "$(median floor 3)" "$(median $PP 3)"
row "steady resident memory, title (MB)" "$(median title 3)" "$(median floor 3)" "$(median $P 3)"
row "exec to window mapped (ms)" "$(median title 5)" "$(median floor 5)" "$(median $P 5)"
row "exec to first non-black frame (ms)" "$(median title 6)" "$(median floor 6)" "$(median $P 6)"

# A phase of the game that did not run is a failure, not a blank in the table.
for kind in title play pause hidden; do
    grep -q "^$kind " "$TMP/results" 2>/dev/null || { say "the $kind phase did not run"; exit 1; }
done
