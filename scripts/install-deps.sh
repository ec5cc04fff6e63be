#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building and running need, skipping what is already there.
# With --tests, also what only the tests use: a virtual display, the desktop-file validators, and
# the office suite, ImageMagick and the PDF tools that open exported and printed files as a user
# would, and lintian for the Debian package.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev libemf-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libxcb-damage0-dev
    fonts-liberation fonts-dejavu-core
    file
)
if [ "${1:-}" = "--tests" ]; then
    packages+=(
        xvfb xauth x11-utils
        desktop-file-utils appstream
        libreoffice-draw-nogui libreoffice-calc-nogui imagemagick
        poppler-utils lintian
    )
fi

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

run_as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
echo "installing: ${missing[*]}"
run_as_root apt-get update -qq
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
