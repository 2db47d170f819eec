# Sourced by the picture scripts, which draw with one of the command-line tools.
#   built_tool TARGET
#       configures build/ (RelWithDebInfo) and builds TARGET there, quietly but for
#       errors, and prints its path, build/TARGET. Used as ${SNAPSHOT:-$(built_tool ...)},
#       so a tool named in the environment is taken as it is and nothing is built.
built_tool() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build --target "$1" -j "$(nproc)" >/dev/null
  echo "build/$1"
}
