#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into a temporary folder and has lintian check it: it must report
# no errors (lintian's own exit status).
# Usage: check_deb.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! "$cpack" -G DEB -B "$tmp" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log" >&2
    echo "FAIL: cpack" >&2
    exit 1
fi
debs=("$tmp"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no package written" >&2; exit 1; }
lintian --fail-on error --tag-display-limit 0 "${debs[0]}"
echo "lintian reports no errors"
