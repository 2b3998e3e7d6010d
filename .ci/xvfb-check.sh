#!/bin/sh
# Plays the built game for a few seconds in a real window on a virtual X server, takes a
# snapshot from inside the window's run loop, and checks that it shows a picture (a PNG that
# exists and is not one flat colour).
# Usage: .ci/xvfb-check.sh [BUILD_DIR | GAME_BINARY]   (default: build)
set -u
BIN="${1:-build}"
[ -d "$BIN" ] && BIN="$BIN/kelvara"
say() { echo "xvfb-check: $*" >&2; }

[ -x "$BIN" ] || { say "no game binary at $BIN"; exit 1; }
command -v xvfb-run >/dev/null 2>&1 || { say "xvfb-run is not installed (package xvfb)"; exit 1; }
command -v python3 >/dev/null 2>&1 || { say "python3 is needed to read the snapshot"; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT INT TERM
SHOT="$TMP/window.png"

# 72 ticks at 24 a second: three seconds of play; the snapshot after tick 48.
timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$BIN" --window --mute --frames 72 --shot "48:$SHOT" --save-dir "$TMP/save" \
    >"$TMP/out" 2>&1
status=$?
if [ "$status" -ne 0 ]; then
    say "the game exited with status $status:"
    cat "$TMP/out" >&2
    exit 1
fi
[ -s "$SHOT" ] || { say "no snapshot was written"; cat "$TMP/out" >&2; exit 1; }

python3 - "$SHOT" <<'PY'
import struct, sys, zlib

path = sys.argv[1]
data = open(path, "rb").read()
if data[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("xvfb-check: %s is not a PNG" % path)
pos, idat, width, height, ctype = 8, b"", 0, 0, 0
while pos < len(data):
    (n,) = struct.unpack(">I", data[pos:pos + 4])
    kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
    pos += 12 + n
    if kind == b"IHDR":
        width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
bpp = {6: 4, 2: 3}.get(ctype)
if not bpp or width == 0:
    sys.exit("xvfb-check: unexpected PNG layout (colour type %d)" % ctype)
raw = zlib.decompress(idat)
stride = width * bpp
prev = bytearray(stride)
colours = set()
off = 0
for y in range(height):
    f = raw[off]
    line = bytearray(raw[off + 1:off + 1 + stride])
    off += 1 + stride
    for x in range(stride):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        if f == 1:
            line[x] = (line[x] + a) & 255
        elif f == 2:
            line[x] = (line[x] + b) & 255
        elif f == 3:
            line[x] = (line[x] + ((a + b) >> 1)) & 255
        elif f == 4:
            c = prev[x - bpp] if x >= bpp else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if y % 8 == 0:
        for x in range(0, stride, bpp * 8):
            colours.add(bytes(line[x:x + 3]))
    prev = line
if len(colours) < 2:
    sys.exit("xvfb-check: the snapshot is one flat colour")
print("xvfb-check: %dx%d snapshot with %d sampled colours" % (width, height, len(colours)))
PY
