#!/usr/bin/env bash
# Installs the Debian packages Stratoscope needs, or says which ones are missing.
#   install-deps.sh run    packages to build and run the program
#   install-deps.sh test   the above plus what the test suite and benchmarks use, the
#                          browser edition's packages, and the npm packages pinned in
#                          package-lock.json (puppeteer-core, axe-core, the glTF validator,
#                          three for a glTF viewer's render)
#   install-deps.sh web    what building and serving the browser edition needs
# As root, missing packages are installed with apt-get. Any other user is told which
# packages to install and the script stops with status 1. The npm packages go into
# node_modules/ at the repository's root, with the machine's node and npm; where there is
# no node, Debian's nodejs and npm are installed for them.
set -euo pipefail

build_packages=(
  cmake g++ make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  libimgui-dev libstb-dev libtinygltf-dev nlohmann-json3-dev libx11-dev
  libcairo2-dev libpango1.0-dev fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick
  dpkg-dev file desktop-file-utils librsvg2-bin groff-base lintian
  clang jq poppler-utils
  openbox fluxbox
  fonts-noto-core fonts-wqy-microhei fonts-hosny-amiri
)

# The browser edition: Debian's emscripten builds it, python3 serves it; its tests drive
# Debian's Chromium with puppeteer-core from npm. Node is the machine's own where one is
# installed, else Debian's nodejs and npm (which conflict with other node builds).
web_packages=(cmake make emscripten python3)
web_test_packages=(chromium firefox-esr)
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

# The npm packages the tests use, as package-lock.json pins them; nothing is fetched
# while node_modules holds what this very lock file installed (a copy of it is kept there).
install_npm_packages() {
  [ "$mode" = test ] || return 0
  cd "$(dirname "$0")/.." || return 1
  if ! cmp -s package-lock.json node_modules/.stratoscope-installed-lock.json; then
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json node_modules/.stratoscope-installed-lock.json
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
