#!/usr/bin/env bash
# Installs the Debian packages Stratoscope needs, or says which ones are missing.
#   install-deps.sh run    packages to build and run the program
#   install-deps.sh test   the above plus what the test suite and benchmarks use
#   install-deps.sh web    what building and serving the browser edition needs
# As root, missing packages are installed with apt-get. Any other user is told which
# packages to install and the script stops with status 1.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  libimgui-dev libstb-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth xdotool x11-utils imagemagick
  dpkg-dev file desktop-file-utils librsvg2-bin groff-base
)

# The browser edition: Debian's emscripten builds it, python3 serves it; its tests drive
# Debian's Chromium with puppeteer-core from npm. Node is the machine's own where one is
# installed, else Debian's nodejs and npm (which conflict with other node builds).
web_packages=(cmake make emscripten python3)
web_test_packages=(chromium)
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  web_test_packages+=(nodejs npm)
fi

mode="${1:-run}"
case "$mode" in
  run)  wanted=("${build_packages[@]}") ;;
  test) wanted=("${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}") ;;
  web)  wanted=("${web_packages[@]}") ;;
  *)    echo "usage: $0 [run|test|web]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The npm packages of the browser tests, as package-lock.json pins them; nothing is
# fetched once node_modules matches the lock.
install_npm_packages() {
  [ "$mode" = test ] || return 0
  cd "$(dirname "$0")/.."
  if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund --loglevel=error
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages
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
install_npm_packages
