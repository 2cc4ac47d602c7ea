#!/usr/bin/env bash
# Builds the .deb from a configured build tree and checks it the way a desktop
# will use it: the menu entry and the software-centre metadata validate, every
# file they name is in the package, dpkg-shlibdeps found the libraries the
# program links, and the program from the package opens its window, draws the
# intro and ends with status 0 on SIGTERM.
#
#   tools/test-package.sh BUILD_DIR
#
# Needs cmake, cpack, dpkg-dev, desktop-file-utils, appstream, groff, file and
# ImageMagick; uses $DISPLAY, or starts its own Xvfb when none is set.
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
for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli groff file convert import xdpyinfo; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (run tools/install-deps.sh)"
done

work=$(mktemp -d)
game_pid=""
xvfb_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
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

# ---- The manual page, plain or compressed, renders without a warning.
man_page=""
for candidate in "$root"/usr/share/man/man6/korvanth.6{,.gz}; do
  [ -f "$candidate" ] && man_page=$candidate
done
[ -n "$man_page" ] || fail "no usr/share/man/man6/korvanth.6[.gz]"
man_warnings=$( (zcat -f "$man_page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z) 2>&1)
[ -z "$man_warnings" ] || fail "groff warns about the manual page: $man_warnings"

# ---- The program from the package, on a real display.
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :96 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:96
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
xdpyinfo >/dev/null 2>&1 || fail "cannot reach the display $DISPLAY"
(cd "$work" && exec "$root/usr/bin/korvanth") >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
sleep 3
if ! kill -0 "$game_pid" 2>/dev/null; then
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  cat "$work/game.err" >&2
  fail "korvanth ended by itself within 3 s (status $status)"
fi
import -window root "$work/shot.png" || fail "could not take a screenshot of $DISPLAY"
colours=$(convert "$work/shot.png" -format '%k' info:)
lit=$(convert "$work/shot.png" -colorspace Gray -threshold 8% -format '%[fx:round(mean*w*h)]' info:)
kill -TERM "$game_pid"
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
note "screen after 3 s: $lit lit pixels, $colours colours; exit status on SIGTERM 0"
