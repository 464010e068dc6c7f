#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need.
# apt-get runs only when something is missing. Usage: install-deps.sh [fuzz]
set -euo pipefail

packages=(
  cmake g++ pkg-config
  qtbase5-dev libqt5svg5-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev
  libsqlite3-dev sqlite3
  libzip-dev zip unzip
  libgtest-dev libgmock-dev
  libbenchmark-dev
  nlohmann-json3-dev python3-jsonschema
  libboost-dev libpolyclipping-dev libgeos-dev
  lldb
)

# "fuzz": also what the libFuzzer targets need (scripts/fuzz.sh); the normal
# build does not.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
