#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop and a package rely on:
# only the two programs land in bin/ and they run from there; the desktop entry and the
# metainfo validate and point at files that were installed; the help files present in the source
# tree are installed; the man page documents exactly the options that --help lists.
# Usage: check_install.sh CMAKE BUILD_DIR SOURCE_DIR
set -euo pipefail
cmake=$1 build=$2 source=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/usr
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }

programs=$(ls "$prefix/bin" | tr '\n' ' ')
[ "$programs" = "velunara velunara-cli " ] || fail "bin/ holds '$programs' instead of the two programs"

desktop=$prefix/share/applications/velunara.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$prefix/bin/$exec_name" ] || fail "Exec=$exec_name is not an installed program"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in scalable/apps/$icon.svg 16x16/apps/$icon.png 48x48/apps/$icon.png 256x256/apps/$icon.png; do
    [ -s "$prefix/share/icons/hicolor/$size" ] || fail "icon $size missing"
done

metainfo=$prefix/share/metainfo/org.velunara.velunara.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" || fail "metainfo names no project licence"
launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$prefix/share/applications/$launchable" ] || fail "launchable $launchable not installed"
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
    [ -x "$prefix/bin/$binary" ] || fail "provided binary $binary not installed"
done

cmp -s "$source/data/velunara-cli.schema.json" "$prefix/share/velunara/velunara-cli.schema.json" ||
    fail "JSON Schema not installed"

for help in "$source"/help/*.hlp; do
    [ -e "$help" ] || continue
    cmp -s "$help" "$prefix/share/velunara/$(basename "$help")" || fail "help file $help not installed"
done

"$prefix/bin/velunara-cli" --help >"$tmp/help.txt" || fail "installed velunara-cli --help"
man_page=$prefix/share/man/man1/velunara-cli.1.gz
gzip -dc "$man_page" >"$tmp/man.1" || fail "man page missing or not gzip"
# The options the man page documents (troff writes their minus signs as \-) are those --help lists.
options() { grep -o -- '--[a-z][a-z-]*' "$1" | sort -u; }
sed 's/\\-/-/g' "$tmp/man.1" >"$tmp/man.txt"
if ! diff <(options "$tmp/help.txt") <(options "$tmp/man.txt") >"$tmp/options.diff"; then
    cat "$tmp/options.diff" >&2
    fail "the man page's options differ from --help (<: only in --help, >: only in the man page)"
fi
echo "installed tree ok"
