#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Checks with dpkg first, so a second run touches no network.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools
  libsqlcipher-dev libssl-dev libsodium-dev libfontconfig-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-translations-l10n
  # The Wayland platform plugin: without it Qt falls back to XWayland on a
  # Wayland session.
  qt6-wayland
  fonts-noto-cjk xvfb xauth libx11-dev
  # The start-up benchmark opens a page with a click.
  xdotool
  librsvg2-bin desktop-file-utils appstream dpkg-dev file gzip man-db binutils
  # The report tests read the PDF's text and render its pages.
  poppler-utils
  # The format check of `make test` (the files a change touches, against .clang-format).
  clang-format
  # The fuzz targets only: clang with libFuzzer and the sanitizer runtimes
  # (16, the first Debian clang that compiles std::source_location).
  clang-16 libclang-rt-16-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
