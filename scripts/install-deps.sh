#!/usr/bin/env bash
# Installs the Debian packages Stratoscope needs, or says which ones are missing.
#   install-deps.sh run    packages to build and run the program
#   install-deps.sh test   the above plus what the test suite and benchmarks use, and the
#                          npm packages pinned in package-lock.json (the glTF validator)
# As root, missing packages are installed with apt-get. Any other user is told which
# packages to install and the script stops with status 1. The npm packages go into
# node_modules/ at the repository's root, with the machine's node and npm; where there is
# no node, Debian's nodejs and npm are installed for them.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  libimgui-dev libstb-dev libtinygltf-dev nlohmann-json3-dev libx11-dev
  libcairo2-dev fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  dpkg-dev file desktop-file-utils librsvg2-bin groff-base lintian
  clang jq poppler-utils
)

case "${1:-run}" in
  run)  wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}")
        # Debian's nodejs conflicts with a node installed otherwise: use whichever is there.
        command -v node >/dev/null && command -v npm >/dev/null || wanted+=(nodejs npm) ;;
  *)    echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

# The npm packages of package-lock.json, installed exactly as locked unless the installed
# tree already matches package.json's exact versions (npm ls says so).
install_npm_packages() {
  [ "${1:-run}" = test ] || return 0
  local root
  root=$(cd "$(dirname "$0")/.." && pwd)
  (cd "$root" && { npm ls --all >/dev/null 2>&1 || npm ci --no-audit --no-fund --loglevel=error; })
}

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages "${1:-run}"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Stratoscope needs these Debian packages, which are not installed:" >&2
  echo "  ${missing[*]}" >&2
  echo "Install them as root, for example:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
install_npm_packages "${1:-run}"
