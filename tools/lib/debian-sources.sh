# Sourced by tools/web.sh and tools/windows.sh: Debian packages installed when
# missing, and libraries built from Debian's own source packages, fetched
# with an apt of our own in a cache folder outside the clone, once per cache.
#
# The sourcing script defines die() and sets, before sourcing:
#   cache      the cache folder (apt/, logs/ and one prefix per library)
#   recipe     bumped when a library's build options change
#   jobs       how many jobs a library's build runs
#   giflib_make  the make command giflib is built with, and its variables
# and, before build_library: toolchain, the compiler's name and version
# (written in each library's stamp: a new compiler rebuilds them).

# Packages installed when missing: install_missing_packages.
# shellcheck source=install-packages.sh
source "$(dirname "${BASH_SOURCE[0]}")/install-packages.sh"

# One run at a time per cache (two clones may share it): holds a lock on
# file descriptor 9 until the script ends.
#   lock_cache <script name>
lock_cache() {
  mkdir -p "$cache/logs"
  exec 9>"$cache/.lock"
  flock -n 9 || { echo "== waiting for another $1 on $cache"; flock 9; }
}

# ---------------------------------------------------------------------------
# The archive's address: the machine's own Debian bookworm main entry, from
# one-line (.list) or deb822 (.sources) files. Prints the first URI found.
debian_archive_uri() {
  local files=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk '
    function has(list, word,   n, a, i) {
      n = split(list, a, /[ \t]+/)
      for (i = 1; i <= n; i++) if (a[i] == word) return 1
      return 0
    }
    function stanza() {
      if (uris != "" && enabled != "no" && (has(types, "deb") || has(types, "deb-src")) &&
          has(suites, "bookworm") && has(comps, "main")) {
        split(uris, u, /[ \t]+/); print u[1]; found = 1; exit
      }
      types = uris = suites = comps = field = ""; enabled = "yes"
    }
    FNR == 1 { if (deb822) stanza(); deb822 = (FILENAME ~ /\.sources$/) }
    deb822 {
      if ($0 ~ /^[ \t]*#/) next
      if ($0 ~ /^[ \t]*$/) { stanza(); next }
      if ($0 ~ /^[ \t]/) { value = $0; sub(/^[ \t]+/, "", value) }
      else {
        field = tolower($0); sub(/:.*/, "", field)
        value = $0; sub(/^[^:]*:[ \t]*/, "", value)
      }
      if (field == "types") types = types " " value
      else if (field == "uris") uris = uris " " value
      else if (field == "suites") suites = suites " " value
      else if (field == "components") comps = comps " " value
      else if (field == "enabled") enabled = tolower(value)
      sub(/^[ \t]+/, "", uris)
      next
    }
    {
      line = $0; sub(/#.*/, "", line)
      if (line !~ /^[ \t]*deb(-src)?[ \t]/) next
      gsub(/\[[^]]*\]/, "", line)            # drop [options]
      n = split(line, w, /[ \t]+/)
      i = (w[1] == "") ? 2 : 1
      if (n >= i + 3 && w[i + 2] == "bookworm") {
        for (j = i + 3; j <= n; j++) if (w[j] == "main") { print w[i + 1]; found = 1; exit }
      }
    }
    END { if (!found && deb822) stanza() }
  ' "${files[@]}"
}

# ---------------------------------------------------------------------------
# apt with a source list, lists and cache of its own under $cache/apt: the
# machine's apt set-up is read (proxies, keyrings) but never changed.
apt_dir=$cache/apt
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Acquire::Languages=none"
)
# As root, apt hands downloads to the _apt user, who cannot reach a cache in
# root's home; the files are checked against the signed index all the same.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# Writes our deb-src entry and refreshes its index when it is missing, older
# than a week, or the entry changed. Never writes outside $apt_dir.
refresh_index() {
  local uri
  uri=$(debian_archive_uri)
  [ -n "$uri" ] || die "no Debian bookworm main entry in /etc/apt/sources.list or /etc/apt/sources.list.d/"
  [ -r "$keyring" ] || die "$keyring missing (package debian-archive-keyring)"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local entry="deb-src [signed-by=$keyring] $uri bookworm main"
  local stamp=$apt_dir/updated
  if [ "$(cat "$apt_dir/sources.list" 2>/dev/null)" != "$entry" ]; then
    echo "$entry" >"$apt_dir/sources.list"
    rm -f "$stamp"
  fi
  if [ -f "$stamp" ] && [ -z "$(find "$stamp" -mtime +7)" ]; then
    return
  fi
  echo "== fetching the index of Debian bookworm sources"
  apt-get "${apt_opts[@]}" -q update --error-on=any >"$cache/logs/apt-update.log" 2>&1 ||
    die "apt-get update failed (see $cache/logs/apt-update.log)"
  touch "$stamp"
}

# Prints "source version" for each source package, as apt would fetch it.
source_versions() {
  apt-get "${apt_opts[@]}" source --print-uris "$@" 2>"$cache/logs/apt-source.log" |
    awk '$2 ~ /\.dsc$/ { f = $2; sub(/\.dsc$/, "", f); split(f, a, "_"); print a[1], a[2] }'
}

# ---------------------------------------------------------------------------
# Builds one library into $cache/<name>-<version>. The stamp is written last:
# a prefix without it (an interrupted build) is removed and built again.
#   build_library <name> <title> <source package> <version> <build function> [note]
# The build function gets <source> <build> <prefix> and runs in the work
# folder; it runs where set -e does not apply, so it chains its steps with &&.
build_library() {
  local name=$1 title=$2 srcpkg=$3 version=$4 builder=$5
  local prefix=$cache/$name-$version
  local stamp=$prefix/.korvanth-built
  local want="recipe $recipe, $toolchain"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    return
  fi
  local upstream=${version%-*}
  upstream=${upstream#*:}
  upstream=${upstream%+dfsg}
  echo "== building $title $upstream${6:+ $6}"
  local work=$cache/work/$name-$version log=$cache/logs/$name-$version.log
  rm -rf "$prefix" "$work"
  mkdir -p "$work/download"
  {
    (cd "$work/download" && apt-get "${apt_opts[@]}" -q source --download-only "$srcpkg=$version") &&
    dpkg-source -x "$work/download/${srcpkg}_${version#*:}.dsc" "$work/src" &&
    (cd "$work" && "$builder" "$work/src" "$work/build" "$prefix")
  } >"$log" 2>&1 || die "building $title failed (see $log)"
  echo "$want" >"$stamp"
  rm -rf "$work"
}

# FreeType's options on every platform: a static library without the
# optional libraries it could use. The caller's build_freetype adds its
# toolchain and prefix.
freetype_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
)

# giflib, the same recipe for every platform: the library part of its
# Makefile, run with the caller's make ($giflib_make), its header and licence.
build_giflib() {  # <source> <build> <prefix>
  "${giflib_make[@]}" -C "$1" -j "$jobs" libgif.a CFLAGS="-std=gnu99 -O2 -Wall" &&
  install -D -m 644 "$1/libgif.a" "$3/lib/libgif.a" &&
  install -D -m 644 "$1/gif_lib.h" "$3/include/gif_lib.h" &&
  install -D -m 644 "$1/COPYING" "$3/share/licenses/giflib.txt"
}

# SDL2, FreeType and giflib at the versions the index names, each built once
# with the caller's build_sdl2 and build_freetype and with build_giflib; then
# $cache/current.cmake names them for the build's deps.cmake as
# KORVANTH_<KIND>_SDL2, _FREETYPE and _GIFLIB (replaced only when it changed:
# a newer file makes the builds configure afresh).
#   build_libraries <KIND> <the script's name> <SDL2's first-time note>
build_libraries() {
  local kind=$1 script=$2 sdl2_note=$3 versions sdl2 freetype giflib
  refresh_index
  versions=$(source_versions libsdl2 freetype giflib) ||
    die "apt-get source --print-uris failed (see $cache/logs/apt-source.log)"
  sdl2=$(awk '$1 == "libsdl2" { print $2 }' <<<"$versions")
  freetype=$(awk '$1 == "freetype" { print $2 }' <<<"$versions")
  giflib=$(awk '$1 == "giflib" { print $2 }' <<<"$versions")
  if [ -z "$sdl2" ] || [ -z "$freetype" ] || [ -z "$giflib" ]; then
    die "the Debian index lacks libsdl2, freetype or giflib (see $cache/logs/apt-source.log)"
  fi

  build_library sdl2 SDL2 libsdl2 "$sdl2" build_sdl2 "$sdl2_note"
  build_library freetype FreeType freetype "$freetype" build_freetype "(first time: a minute)"
  build_library giflib giflib giflib "$giflib" build_giflib

  local current=$cache/current.cmake
  cat >"$current.tmp" <<EOF2
# Written by tools/$script deps: the libraries tools/${script%.sh}/deps.cmake points at.
set(KORVANTH_${kind}_SDL2 "$cache/sdl2-$sdl2")
set(KORVANTH_${kind}_FREETYPE "$cache/freetype-$freetype")
set(KORVANTH_${kind}_GIFLIB "$cache/giflib-$giflib")
EOF2
  if cmp -s "$current.tmp" "$current"; then rm "$current.tmp"; else mv "$current.tmp" "$current"; fi
}
