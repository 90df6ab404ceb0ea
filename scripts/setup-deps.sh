#!/usr/bin/env bash
# Installs the Debian packages the build needs; installs only what is missing, so it is cheap to repeat.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  flatbuffers-compiler libflatbuffers-dev
  libmsgpack-cxx-dev
  libboost-dev libboost-date-time-dev
  picojson-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev zlib1g-dev libpng-dev
  libcairo2-dev libwebp-dev libfreetype-dev fonts-droid-fallback fonts-dejavu-core
  libcurl4-openssl-dev libcpp-httplib-dev
  openjdk-17-jdk-headless
  clang libclang-rt-14-dev
  tzdata
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-deps: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
