#!/bin/sh
# Checks a build as a player meets it: installs it into a temporary root, copies the
# installed tree somewhere else again, runs that game headless from / (it must find its
# asset library beside its own binary, never the build or source tree), plays a sheet named
# alone, validates the desktop entry and the AppStream metadata, renders the manual page and
# builds the Debian package. Usage: scripts/install-check.sh [BUILD_DIR]
set -e
BUILD="$(cd "${1:-build}" && pwd)"
TMP="$(mktemp -d /tmp/kelvara-install-XXXXXX)"
trap 'rm -rf "$TMP"' EXIT
ID=net.larkspin.kelvara
fail() { echo "install check: $*" >&2; exit 1; }

DESTDIR="$TMP/dest" cmake --install "$BUILD" --prefix /usr >/dev/null
for f in bin/kelvara share/kelvara/app.xml share/kelvara/symbols/characters.sym \
    share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml share/man/man6/kelvara.6.gz \
    share/icons/hicolor/16x16/apps/$ID.png share/icons/hicolor/48x48/apps/$ID.png \
    share/icons/hicolor/256x256/apps/$ID.png share/icons/hicolor/scalable/apps/$ID.svg; do
    [ -s "$TMP/dest/usr/$f" ] || fail "the install has no $f"
done
desktop-file-validate "$TMP/dest/usr/share/applications/$ID.desktop"
appstreamcli validate --no-net --pedantic "$TMP/dest/usr/share/metainfo/$ID.metainfo.xml"
MANWIDTH=100 man -l "$TMP/dest/usr/share/man/man6/kelvara.6.gz" 2>&1 | grep -q -- "--save-dir DIR" ||
    fail "the manual page does not render its options"

# The installed tree moved to another root: nothing may lead back to where it was built.
mkdir "$TMP/elsewhere"
cp -a "$TMP/dest/usr" "$TMP/elsewhere/usr"
GAME="$TMP/elsewhere/usr/bin/kelvara"
cp "$(dirname "$0")/../tests/fixtures/slide_demo.txt" "$TMP/stage.txt"
play() { (cd / && env -u KELVARA_ASSETS -u KELVARA_SAVE_DIR "$GAME" --headless --mute "$@"); }
play --frames 48 --save-dir "$TMP/save1" --shot "48:$TMP/title.png" || fail "the installed game did not run"
[ -s "$TMP/title.png" ] || fail "the installed game wrote no picture"
play --frames 60 --save-dir "$TMP/save2" --trace "$TMP/t.jsonl" "$TMP/stage.txt" ||
    fail "the installed game did not play a sheet named alone"
grep -q '"scene":"SlideScene"' "$TMP/t.jsonl" || fail "a sheet named alone was not played"
mv "$TMP/elsewhere/usr/share/kelvara" "$TMP/library"
set +e
play --frames 1 --save-dir "$TMP/save3" 2>"$TMP/err.txt"
status=$?
set -e
[ "$status" -eq 1 ] && grep -q "no asset library" "$TMP/err.txt" && [ "$(wc -l <"$TMP/err.txt")" -eq 1 ] ||
    fail "without its library the game said '$(cat "$TMP/err.txt")' with status $status (want one line, 1)"

(cd "$BUILD" && cpack -G DEB -B "$TMP/pkg" >"$TMP/cpack.log" 2>&1) ||
    { cat "$TMP/cpack.log" >&2; fail "cpack could not build the package"; }
DEB="$(ls "$TMP"/pkg/kelvara_*.deb)"
[ "$(dpkg-deb -f "$DEB" Section)" = games ] || fail "the package is not in section games"
dpkg-deb -f "$DEB" Depends | grep -q libsdl2 || fail "the package names no library dependencies"
dpkg-deb -c "$DEB" >"$TMP/contents.txt"
grep -q "./usr/share/kelvara/app.xml" "$TMP/contents.txt" || fail "the package lacks the asset library"
echo "install check: $(basename "$DEB") and the installed game are fine"
