#!/usr/bin/env bash
# Writes the download, BUILD/korvanth-windows.zip: the two programs
# (stripped), README.txt for players, a .cmd that starts the game with calm
# colours, and the licences of everything built into them, text with
# Windows line ends. Run by tools/windows.sh build.
#   make-zip.sh BUILD CACHE
set -euo pipefail
build=$(realpath "$1")
cache=$2
cd "$(dirname "$0")/../.."

die() { echo "make-zip.sh: $*" >&2; exit 1; }
mingw=x86_64-w64-mingw32

# The libraries' install prefixes, as tools/windows.sh deps wrote them.
prefix_of() { sed -n "s/^set(KORVANTH_WINDOWS_$1 \"\(.*\)\")$/\1/p" "$cache/current.cmake"; }
sdl2=$(prefix_of SDL2)
freetype=$(prefix_of FREETYPE)
giflib=$(prefix_of GIFLIB)
[ -n "$sdl2" ] && [ -n "$freetype" ] && [ -n "$giflib" ] || die "no library prefixes in $cache/current.cmake"

# The same sources give the same zip: the programs' headers and the files'
# times are those of the last commit (strip would write the time it runs).
stamp=$(git log -1 --format=%ct 2>/dev/null || echo 1704067200)

stage=$build/zip
rm -rf "$stage"
mkdir -p "$stage/licenses"
SOURCE_DATE_EPOCH=$stamp "$mingw-strip" -o "$stage/korvanth.exe" "$build/game/korvanth.exe"
SOURCE_DATE_EPOCH=$stamp "$mingw-strip" -o "$stage/korvanth-replay.exe" "$build/tools/replay/korvanth-replay.exe"

# Text for Notepad: CRLF line ends.
crlf() { sed 's/\r$//; s/$/\r/'; }
crlf <tools/windows/README.txt >"$stage/README.txt"
# Calm colours for a player who does not use a command line: double-clicked,
# it starts the game with --calm.
crlf <tools/windows/calm-colours.cmd >"$stage/Korvanth calm colours.cmd"

# A licence: a heading saying what it covers, then the text.
licence() {  # <file in licenses/> <heading> <text files...>
  local out=$stage/licenses/$1 heading=$2
  shift 2
  { printf '%s\n\n' "$heading"; cat "$@"; } | crlf >"$out"
}
licence SDL2.txt "SDL2 $(basename "$sdl2" | sed 's/^sdl2-//'), from Debian's source package libsdl2: window, input, gamepads." \
  "$sdl2/share/licenses/SDL2.txt"
licence FreeType.txt "FreeType $(basename "$freetype" | sed 's/^freetype-//'), from Debian's source package freetype: the text.
Used under the FreeType License (FTL), below. Portions of this software are
copyright (C) The FreeType Project (www.freetype.org). All rights reserved." \
  "$freetype/share/licenses/FreeType.txt"
licence giflib.txt "giflib $(basename "$giflib" | sed 's/^giflib-//'), from Debian's source package giflib: the pictures." \
  "$giflib/share/licenses/giflib.txt"

licence Korvanth.txt "Korvanth itself: both programs, under the MIT licence." LICENSE

font_version() { dpkg-query -W -f='${Version}' "$1"; }
cut="The game carries the font cut down to the single-byte characters its text
can hold (U+0020-007E, U+00A0-00FF) and without hinting, made with
fontTools (python3-fonttools) by the game's tools/cut-font.py. The font as
Debian ships it, which this is made from, is in Debian's source package
named above."
licence Liberation-fonts.txt "Korvanth Sans Regular and Bold: Liberation Sans Regular and Bold, from
Debian 12's fonts-liberation $(font_version fonts-liberation), cut down and renamed Korvanth Sans, as the
fonts' licence asks of a modified copy.

$cut

Debian's record of the fonts' copyright and licence, then the GNU General
Public License version 2 it refers to:" \
  /usr/share/doc/fonts-liberation/copyright /usr/share/common-licenses/GPL-2
licence DejaVu-fonts.txt "DejaVu Sans Condensed Bold (the title), from Debian 12's fonts-dejavu-extra $(font_version fonts-dejavu-extra).

$cut

Debian's record of the fonts' copyright and licence:" \
  /usr/share/doc/fonts-dejavu-extra/copyright
licence MinGW-w64-runtime.txt "The MinGW-w64 run time $(font_version mingw-w64-x86-64-dev) (its C start-up code and library parts, and winpthreads, which
gives the programs their threads), linked into both programs. Debian's
record of its copyright and licences (the run-time parts are under the
ZPL 2.1, public domain, or MIT-style licences, winpthreads under an MIT-style
licence):" \
  /usr/share/doc/mingw-w64-x86-64-dev/copyright
{
  cat <<EOF
The GCC run-time libraries (libstdc++, libgcc), from Debian 12's
gcc-mingw-w64 $(font_version gcc-mingw-w64-x86-64-posix-runtime), linked into both programs.

They are under the GNU General Public License version 3 with the GCC
Runtime Library Exception, version 3.1, which allows programs compiled with
GCC to carry these parts under terms of their own choice. The text of the
exception:

EOF
  # The exception's own text, from Debian's record of GCC's licences.
  awk '/^GCC RUNTIME LIBRARY EXCEPTION$/ { on = 1 } on && /^libquadmath/ { exit } on { print }' \
    /usr/share/doc/gcc-mingw-w64-base/copyright
} | crlf >"$stage/licenses/GCC-runtime.txt"
grep -q "Grant of Additional Permission" "$stage/licenses/GCC-runtime.txt" ||
  die "the GCC Runtime Library Exception was not found in /usr/share/doc/gcc-mingw-w64-base/copyright"

# Times of the last commit, a fixed order.
find "$stage" -exec touch -h -d "@$stamp" {} +
rm -f "$build/korvanth-windows.zip"
(cd "$stage" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | zip -q -X -9 "$build/korvanth-windows.zip" -@)
echo "the download: $build/korvanth-windows.zip ($(( ($(stat -c %s "$build/korvanth-windows.zip") + 512) / 1024 )) KB)"
