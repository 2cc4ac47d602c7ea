# shellcheck shell=bash
# Sourced by tools/install-deps.sh, and by tools/web.sh and tools/windows.sh
# through lib/debian-sources.sh: Debian packages installed when missing. The
# sourcing script defines die().

# Installs the Debian packages named that are missing (as root, or with sudo).
install_missing_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
      command -v sudo >/dev/null || die "missing packages (${missing[*]}); run as root or install sudo"
      sudo="sudo"
    fi
    echo "== installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
}
