#!/usr/bin/env bash
# Builds the .deb from a configured build tree and checks it the way a desktop
# will use it: the menu entry and the software-centre metadata validate, every
# file they name is in the package, dpkg-shlibdeps found the libraries the
# program links, the replay tool, both manual pages and the copyright file
# naming every built-in font are there, and the program from the package
# opens its window, draws the intro and ends with status 0 on SIGTERM.
#
#   tools/test-package.sh BUILD_DIR
#
# Needs cmake, cpack, dpkg-dev, desktop-file-utils, appstream, groff, file and
# ImageMagick; starts an Xvfb of its own, whatever DISPLAY says.
set -euo pipefail

app_id=io.github.korvanth.Korvanth
icon_sizes=(32 64 128 256)
required_depends=(libsdl2-2.0-0 libfreetype6 libgif7)
min_lit_pixels=1000  # the intro's stars and story light tens of thousands

fail() {
  echo "test-package: FAIL: $*" >&2
  exit 1
}
note() { echo "test-package: $*"; }

[ $# -eq 1 ] || { echo "usage: $0 BUILD_DIR" >&2; exit 2; }
build=$(cd "$1" 2>/dev/null && pwd) || fail "no build directory $1"
[ -f "$build/CPackConfig.cmake" ] || fail "$build has no CPackConfig.cmake (configure it with KORVANTH_SDL=ON)"
for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli groff file convert import xdpyinfo Xvfb; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (run tools/install-deps.sh --tests)"
done

work=$(mktemp -d)
game_pid=""
# shellcheck source=lib/virtual-display.sh
source "$(dirname "$0")/lib/virtual-display.sh"
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  stop_virtual_display
  rm -rf "$work"
}
trap cleanup EXIT

# ---- Build the package. cpack installs the whole tree first, so build it all.
note "building the package from $build"
cmake --build "$build" -j"$(nproc)" >"$work/build.log" 2>&1 || { tail -30 "$work/build.log" >&2; fail "the build failed"; }
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/korvanth_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made no single korvanth_*.deb: $(ls "$work/out")"
fi
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "korvanth_${version}_${arch}.deb" ] || fail "unexpected package file name $(basename "$deb")"

# ---- Control fields.
[ "$(dpkg-deb -f "$deb" Package)" = korvanth ] || fail "package name is not korvanth"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
depends=$(dpkg-deb -f "$deb" Depends)
for lib in "${required_depends[@]}"; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# ---- Contents: everything under /usr, nothing from the build's insides.
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
if grep -Ev '^\./(usr/.*)?$' "$work/contents"; then fail "files outside /usr (above)"; fi
if grep -E '\.(a|h|hpp|o)$|/include/' "$work/contents"; then fail "build files in the package (above)"; fi
root=$work/root
dpkg -x "$deb" "$root"

# ---- The menu entry.
desktop=$root/usr/share/applications/$app_id.desktop
[ -f "$desktop" ] || fail "no usr/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app_id.desktop"
entry() { sed -n "s/^$1=//p" "$desktop" | head -1; }
exec_cmd=$(entry Exec)
exec_cmd=${exec_cmd%% *}
[ "$exec_cmd" = korvanth ] || fail "Exec= runs '$exec_cmd', not korvanth"
[ -x "$root/usr/bin/$exec_cmd" ] || fail "Exec=$exec_cmd but usr/bin/$exec_cmd is not in the package"
file -b "$root/usr/bin/korvanth" | grep -q '^ELF' || fail "usr/bin/korvanth is not an ELF program"
[ "$(entry Terminal)" = false ] || fail "Terminal= is not false"
icon=$(entry Icon)
[ "$icon" = "$app_id" ] || fail "Icon=$icon, expected $app_id"
for size in "${icon_sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
  [ -f "$png" ] || fail "Icon=$icon but there is no hicolor/${size}x${size}/apps/$icon.png"
  file -b "$png" | grep -q "^PNG image data, $size x $size," || fail "$icon.png at ${size}x${size} is: $(file -b "$png")"
done

# ---- The software-centre metadata, and that it names this menu entry.
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
[ -f "$metainfo" ] || fail "no usr/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net --strict --pedantic --no-color "$metainfo" || fail "appstreamcli rejects the metainfo"
appstreamcli validate-tree --no-net --strict --no-color "$root" >"$work/tree.log" 2>&1 \
  || { cat "$work/tree.log" >&2; fail "appstreamcli validate-tree rejects the installed tree"; }
tag() { sed -n "s:.*<$1>\(.*\)</${1%% *}>.*:\1:p" "$metainfo" | head -1; }
[ "$(tag id)" = "$app_id" ] || fail "metainfo id is '$(tag id)', expected $app_id"
launchable=$(tag 'launchable type="desktop-id"')
[ "$launchable" = "$(basename "$desktop")" ] || fail "metainfo launches '$launchable', the menu entry is $(basename "$desktop")"
binary=$(tag binary)
[ -x "$root/usr/bin/$binary" ] || fail "metainfo provides binary '$binary', not in usr/bin"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release entry for $version"

# ---- The manual pages, plain or compressed, render without a warning.
for page in korvanth korvanth-replay; do
  man_page=""
  for candidate in "$root"/usr/share/man/man6/$page.6{,.gz}; do
    [ -f "$candidate" ] && man_page=$candidate
  done
  [ -n "$man_page" ] || fail "no usr/share/man/man6/$page.6[.gz]"
  man_warnings=$( (zcat -f "$man_page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z) 2>&1)
  [ -z "$man_warnings" ] || fail "groff warns about the manual page $page(6): $man_warnings"
done

# ---- The copyright file: machine-readable, naming the game's licence and
# every font the build built in (runtime/text/fonts/ of the build).
copyright=$root/usr/share/doc/korvanth/copyright
[ -f "$copyright" ] || fail "no usr/share/doc/korvanth/copyright"
head -n1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in Debian's machine-readable format"
grep -q '^License: Expat$' "$copyright" || fail "the copyright file does not give the game's licence"
fonts=("$build"/runtime/text/fonts/*.ttf)
[ -f "${fonts[0]}" ] || fail "no built-in fonts in $build/runtime/text/fonts"
for font in "${fonts[@]}"; do
  grep -Eq "^Files: (.* )?$(basename "$font")( |$)" "$copyright" || fail "the copyright file does not name the font $(basename "$font")"
done

# ---- The replay tool beside the game: it runs a recording to its end.
replay=$root/usr/bin/korvanth-replay
[ -x "$replay" ] || fail "no usr/bin/korvanth-replay"
file -b "$replay" | grep -q '^ELF' || fail "usr/bin/korvanth-replay is not an ELF program"
[ "$("$replay" --version)" = "korvanth-replay $version" ] || fail "korvanth-replay --version: $("$replay" --version 2>&1)"
printf 'click frmIntro\nwait 100\nkey 27\nclick cmdExit\n' >"$work/abort.replay"
[ "$("$replay" "$work/abort.replay")" = '{"t":100,"ended":true}' ] || fail "korvanth-replay does not run a script"

# ---- The program from the package, on a virtual display of its own.
start_virtual_display || fail "no virtual display"
(cd "$work" && exec "$root/usr/bin/korvanth") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
# The intro is drawn once the screen shows its stars and story: looked at
# every half second, for up to 20 s (a loaded machine starts slowly).
deadline=$((SECONDS + 20))
lit=0 colours=0 waited=0
while :; do
  if ! kill -0 "$game_pid" 2>/dev/null; then
    status=0
    wait "$game_pid" || status=$?
    game_pid=""
    cat "$work/game.err" >&2
    fail "korvanth ended by itself (status $status)"
  fi
  import -window root "$work/shot.png" || fail "could not take a screenshot of $DISPLAY"
  colours=$(convert "$work/shot.png" -format '%k' info:)
  lit=$(convert "$work/shot.png" -colorspace Gray -threshold 8% -format '%[fx:round(mean*w*h)]' info:)
  [ "$lit" -ge "$min_lit_pixels" ] && [ "$colours" -ge 8 ] && break
  [ $SECONDS -lt $deadline ] || break
  sleep 0.5
done
waited=$((SECONDS + 20 - deadline))
kill -TERM "$game_pid" 2>/dev/null || fail "korvanth ended by itself once drawn"
status=""
for _ in $(seq 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  fail "korvanth still runs 5 s after SIGTERM"
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || { cat "$work/game.err" >&2; fail "korvanth exited with status $status on SIGTERM"; }
if [ "$lit" -lt "$min_lit_pixels" ] || [ "$colours" -lt 8 ]; then
  cp "$work/shot.png" "$build/test-package-shot.png"
  fail "the screen looks blank: $lit lit pixels, $colours colours (kept as $build/test-package-shot.png)"
fi

note "ok: $(basename "$deb"), $(stat -c %s "$deb") bytes ($(du -h "$deb" | cut -f1)), installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
note "Depends: $depends"
note "screen drawn within ${waited} s: $lit lit pixels, $colours colours; exit status on SIGTERM 0"
