#!/bin/bash
# What the game costs in a real 640x960 window on a virtual X server (Xvfb), phase by phase,
# beside a bare SDL window ticking at 24 frames a second that presents one static frame (the
# floor) and beside Debian's pingus (the genre's 2D peer) when it is installed.
#
# Usage: bench/window-bench.sh [BUILD_DIR | GAME_BINARY]   (default: build)
# Environment:
#   SECS=20       seconds measured in each phase (the round lasts as long as its play)
#   RUNS=3        runs of each phase; the table shows the median
#   PINGUS=auto   auto: measure pingus when installed; install: apt-get it (and xdotool)
#                 first; off: skip
#   BEFORE=       a second game binary measured in the same runs (an older build), shown in a
#                 column of its own
#   ROUND=        full: title, select, stage 2 solved by its recorded taps, the result, back to
#                 select, back to the title (50 s); short: title, select, title (14 s).
#                 Default: full, or short when SECS is under 10.
#   GAME_ARGS=    extra options for every game run (for example --compositor=gl)
#
# Every program gets an audio device: SDL's dummy driver on a machine without a sound card.
# CPU is the process's user and system time over the phase (all threads), in percent of one
# core. Steady memory is the mean resident size sampled during the phase, peak memory the
# process's high-water mark at its end. "mapped" and "first frame" are milliseconds from exec
# to the window being viewable and to the first frame in it that is not all black. Frame
# intervals are the times between the ends of consecutive ticks as the game logs them
# ($KELVARA_FRAME_LOG): a tick that finds nothing changed presents nothing, on time.
set -u
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
bin_of() { if [ -d "$1" ]; then echo "$1/kelvara"; else echo "$1"; fi; }
BIN="$(bin_of "${1:-$ROOT/build}")"
BEFORE_BIN="${BEFORE:+$(bin_of "$BEFORE")}"
SECS="${SECS:-20}"
RUNS="${RUNS:-3}"
PINGUS="${PINGUS:-auto}"
GAME_ARGS="${GAME_ARGS:-}"
if [ "$SECS" -lt 10 ]; then ROUND="${ROUND:-short}"; else ROUND="${ROUND:-full}"; fi
say() { echo "window-bench: $*" >&2; }

for b in "$BIN" $BEFORE_BIN; do [ -x "$b" ] || { say "no game binary at $b"; exit 1; }; done
command -v Xvfb >/dev/null || { say "Xvfb is not installed (package xvfb)"; exit 1; }
command -v cc >/dev/null || { say "a C compiler is needed for the probe"; exit 1; }
[ -d /dev/snd ] || export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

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

if [ "$PINGUS" = "install" ] && { [ ! -x /usr/games/pingus ] || ! command -v xdotool >/dev/null; }; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y pingus xdotool >/dev/null 2>&1 ||
        say "cannot install pingus and xdotool"
fi
PINGUS_BIN=""
if [ "$PINGUS" != "off" ] && [ -x /usr/games/pingus ]; then
    if command -v xdotool >/dev/null; then
        PINGUS_BIN=/usr/games/pingus
    else
        say "pingus is skipped: xdotool is needed to start its level (package xdotool)"
    fi
fi
PINGUS_LEVEL=/usr/share/games/pingus/data/levels/tutorial/digger-tutorial2-grumbel.pingus
# The "Play" button of pingus's level briefing in a 640x960 window, and a spot in its level.
PINGUS_PLAY_XY="598 665"
PINGUS_CLICK_XY="320 480"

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

# measure PID SECONDS: prints "cpu_percent steady_MB peak_MB".
measure() {
    local pid=$1 c0 c1 t0 t1 sum=0 n=0 r
    c0=$(cpu_ticks "$pid")
    t0=$(date +%s.%N)
    local end=$(($(date +%s%N) + $2 * 1000000000))
    while [ "$(date +%s%N)" -lt "$end" ] && [ -d "/proc/$pid" ]; do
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

# intervals LOG: the times between consecutive ticks of a frame log, "median p99 worst over"
# in milliseconds (over: how many exceed two periods of 24 frames a second, 84 ms).
intervals() {
    awk 'NR > 1 {print $1 - last} {last = $1}' "$1" 2>/dev/null | sort -n |
        awk '{v[NR] = $1; if ($1 > 84) over++}
             END {if (!NR) {print "- - - -"; exit}
                  i = int(NR * 0.99); if (i < 1) i = 1
                  printf "%.1f %.1f %.1f %d\n", v[int((NR + 1) / 2)], v[i], v[NR], over}'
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

# A save past the first run, with every key the game keeps: stage 1 cleared (the tutorial
# is done), the others not yet.
write_save() {
    local n stages="null"
    for n in $(seq 54); do
        if [ "$n" = 1 ]; then
            stages="$stages,{\"saisoku_time\":30,\"stageClear_Flg\":1}"
        else
            stages="$stages,{\"saisoku_time\":-1,\"stageClear_Flg\":0}"
        fi
    done
    printf '{"ini":1,"lastAppData":%s,"pushFlg":1,"review_flg":0,"unLockData":1,"zenkai_nanido":1,"stage_data":[%s]}\n' \
        "$(date +%s)" "$stages" >"$1/kel.json"
}

# taps_every FROM TO X Y: a press at stage point X,Y every 30 ticks (1.25 s) from tick FROM.
taps_every() {
    local f
    for f in $(seq "$1" 30 "$2"); do echo "--tap $f:$3:$4"; done
}

# The pause button of the game's status bar, in stage points, pressed at tick 150, after the
# stage's start sequence.
PAUSE_TAP="150:586:58"
# Stage 20 gets a turn of its top middle panel every 1.25 s from tick 150 (it never ends).
PLAY_TAPS="$(taps_every 150 $(((SECS + 8) * 24)) 320 407)"
# A round of play, by tick (24 a second): the title's START, stage 2's card on the select
# screen, stage 2 solved by its recorded taps (tests/fixtures/solutions.txt, moved to where
# the stage starts in a round, 274 ticks on), the result's MENU once its buttons are up, the
# select screen's back button; the title follows.
if [ "$ROUND" = short ]; then
    ROUND_TAPS="--tap 120:320:770 --tap 220:65:65"
    ROUND_TICKS=320
else
    SOLUTION=$(awk -F': ' '$1 == "2" {print $2}' "$ROOT/tests/fixtures/solutions.txt")
    [ -n "$SOLUTION" ] || { say "no recorded solution of stage 2"; exit 1; }
    ROUND_TAPS="--tap 120:320:770 --tap 220:320:340"
    for t in $SOLUTION; do ROUND_TAPS="$ROUND_TAPS --tap $((${t%%:*} + 274)):${t#*:}"; done
    ROUND_TAPS="$ROUND_TAPS --tap 900:320:810 --tap 1080:65:65"
    ROUND_TICKS=1180
fi
ROUND_SECS=$(((ROUND_TICKS + 23) / 24))

# phase KIND RUN [BINARY]: one run of one phase; appends "KIND cpu steady peak mapped first
# median p99 worst over" to results (KIND gets "@before" for the older binary).
phase() {
    local kind=$1 run=$2 bin=${3:-$BIN} tag=""
    [ "$bin" != "$BIN" ] && tag="@before"
    local save="$TMP/save-$kind$tag-$run" frames="$TMP/frames-$kind$tag-$run" warm=3 secs=$SECS
    local -a cmd
    case $kind in
        title | hidden) cmd=("$bin" --window --save-dir "$save") ;;
        play) cmd=("$bin" --window --save-dir "$save" --stage 20 $PLAY_TAPS) warm=5 ;;
        pause) cmd=("$bin" --window --save-dir "$save" --stage 20 --tap "$PAUSE_TAP") warm=9 ;;
        round) cmd=("$bin" --window --save-dir "$save" $ROUND_TAPS) warm=0 secs=$ROUND_SECS ;;
        floor) cmd=("$TMP/floor") warm=1 ;;
        pingus_title) cmd=("$PINGUS_BIN" -w -g 640x960 --no-cfg-file -u "$save") ;;
        pingus_play) cmd=("$PINGUS_BIN" -w -g 640x960 --no-cfg-file -u "$save" "$PINGUS_LEVEL") warm=2 ;;
    esac
    local game=0 name="*"
    case $kind in title | hidden | play | pause | round) game=1 name=Kelvara ;; floor) name=floor ;; esac
    [ $game = 1 ] && cmd+=($GAME_ARGS)
    mkdir -p "$save"
    write_save "$save"
    read -r pid win mapped first <<<"$(KELVARA_FRAME_LOG="$frames" launch "$name" "${cmd[@]}")"
    if [ -z "$pid" ] || [ ! -d "/proc/$pid" ]; then
        say "$kind$tag: the program did not start"
        return
    fi
    sleep "$warm"
    [ "$kind" = hidden ] && "$TMP/xprobe" unmap "$win" && sleep 1
    local clicker=""
    if [ "$kind" = pingus_play ]; then
        # Past the level's briefing into play, then a click into the level every 1.25 s.
        xdotool mousemove --window "$win" $PINGUS_PLAY_XY click 1 2>/dev/null
        sleep 2
        (while sleep 1.25; do xdotool mousemove --window "$win" $PINGUS_CLICK_XY click 1; done) \
            >/dev/null 2>&1 &
        clicker=$!
    fi
    local m
    m=$(measure "$pid" "$secs")
    [ -n "$clicker" ] && kill "$clicker" 2>/dev/null
    stop "$pid"
    local f="- - - -"
    [ $game = 1 ] && f=$(intervals "$frames")
    if [ $game = 1 ] && ls "$save"/kel.json.corrupt* >/dev/null 2>&1; then
        say "$kind$tag: the game set the bench's save aside as damaged"
        echo "damaged $kind$tag" >>"$TMP/failures"
    fi
    # The full round clears stage 2: a round whose taps missed is no round of play.
    if [ "$kind" = round ] && [ "$ROUND" = full ] &&
        ! tr -d ' \t\n' <"$save/kel.json" |
        grep -q '"stage_data":\[null,{[^}]*},{"saisoku_time":[0-9]*,"stageClear_Flg":1}'; then
        say "round$tag: stage 2 was not cleared (the round's taps missed)"
        echo "round $kind$tag" >>"$TMP/failures"
    fi
    echo "$kind$tag $m $mapped $first $f" >>"$TMP/results"
}

GAME_KINDS="round title play pause hidden"
KINDS="$GAME_KINDS floor"
[ -n "$PINGUS_BIN" ] && KINDS="$KINDS pingus_title pingus_play"
for run in $(seq "$RUNS"); do
    for kind in $KINDS; do
        phase "$kind" "$run"
        case " $GAME_KINDS " in *" $kind "*) [ -n "$BEFORE_BIN" ] && phase "$kind" "$run" "$BEFORE_BIN" ;; esac
    done
done

# median KIND COLUMN (2 cpu, 3 steady, 4 peak, 5 mapped, 6 first, 7 interval median, 8 p99,
# 9 worst, 10 over 84 ms); "max" and "sum" in place of median take those over the runs.
median() {
    local how=${3:-median}
    awk -v k="$1" -v c="$2" '$1 == k && $c != "-" {print $c}' "$TMP/results" 2>/dev/null | sort -n |
        awk -v how="$how" '{v[NR] = $1; s += $1}
            END {if (!NR) print "-"; else if (how == "max") print v[NR]; else if (how == "sum") print s;
                 else print v[int((NR + 1) / 2)]}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a == "-" || b == "-" || b + 0 == 0) print "-"; else printf "%.2f", a / b}'; }

# row LABEL KIND COLUMN PINGUS_KIND [HOW]: the game's figure, the older binary's, the
# floor's, pingus's and the ratios.
row() {
    local k b="-" fl="-" p="-"
    k=$(median "$2" "$3" "${5:-}")
    [ -n "$BEFORE_BIN" ] && b=$(median "$2@before" "$3" "${5:-}")
    [ "$3" -le 6 ] && fl=$(median floor "$3")
    [ "$4" != "-" ] && p=$(median "$4" "$3")
    printf "| %-44s | %8s | %8s | %8s | %8s | %9s | %9s |\n" "$1" "$k" "$b" "$fl" "$p" \
        "$(ratio "$k" "$p")" "$(ratio "$b" "$p")"
}
P=pingus_title
PP=pingus_play
echo "window bench: $SECS s a phase, $ROUND round, median of $RUNS runs, $BIN $GAME_ARGS"
[ -n "$BEFORE_BIN" ] && echo "before: $BEFORE_BIN"
printf "| %-44s | %8s | %8s | %8s | %8s | %9s | %9s |\n" "" Kelvara before floor pingus "K/pingus" "B/pingus"
printf "|%s|\n" "----------------------------------------------|----------|----------|----------|----------|-----------|-----------"
row "CPU, round of play (% of one core)" round 2 $PP
row "peak resident memory, round (MB)" round 4 $PP
row "steady resident memory, round (MB)" round 3 $PP
row "frame interval, round: median (ms)" round 7 -
row "frame interval, round: 99th percentile" round 8 -
row "frame interval, round: worst of all runs" round 9 - max
row "frame intervals over 84 ms, round (all runs)" round 10 - sum
row "CPU, play (stage 20, a turn every 1.25 s)" play 2 $PP
row "peak resident memory in play (MB)" play 4 $PP
row "steady resident memory in play (MB)" play 3 $PP
row "frame interval, play: worst of all runs" play 9 - max
row "CPU, title (% of one core, all threads)" title 2 $P
row "steady resident memory, title (MB)" title 3 $P
row "CPU, pause pop-up" pause 2 -
row "CPU, hidden window" hidden 2 -
row "exec to window mapped (ms)" title 5 $P
row "exec to first non-black frame (ms)" title 6 $P

# A phase of the game that did not run, or a save it refused, is a failure, not a blank.
for kind in $GAME_KINDS; do
    grep -q "^$kind " "$TMP/results" 2>/dev/null || { say "the $kind phase did not run"; exit 1; }
done
[ -s "$TMP/failures" ] && exit 1
exit 0
