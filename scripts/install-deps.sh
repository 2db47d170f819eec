#!/usr/bin/env bash
# Installs the Debian packages Stratoscope needs, or says which ones are missing.
#   install-deps.sh run    packages to build and run the program
#   install-deps.sh test   the above plus what the test suite and benchmarks use
# As root, missing packages are installed with apt-get. Any other user is told which
# packages to install and the script stops with status 1.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  libimgui-dev libstb-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libx11-dev
  xvfb xauth xdotool x11-utils imagemagick
  dpkg-dev file desktop-file-utils librsvg2-bin groff-base
)

case "${1:-run}" in
  run)  wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}") ;;
  *)    echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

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
