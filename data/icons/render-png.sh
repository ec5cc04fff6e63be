#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the application icon at the usual hicolor sizes from velunara.svg (needs librsvg2-bin).
# The PNGs are committed, so building needs no renderer; run this after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" velunara.svg -o "hicolor/${size}x${size}/velunara.png"
done
