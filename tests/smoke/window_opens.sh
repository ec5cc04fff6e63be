#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program on a virtual X display and checks that its main window appears and the
# program keeps running. Usage: window_opens.sh <path of the velunara executable>
set -u
exe="$1"
exec xvfb-run -a -s "-screen 0 1024x768x24" sh -c '
    "$1" &
    pid=$!
    i=0
    while [ $i -lt 100 ]; do
        if xwininfo -root -tree 2>&1 | grep -q "Velunara"; then
            kill "$pid"
            echo "main window is open"
            exit 0
        fi
        if ! kill -0 "$pid"; then
            echo "the program ended before its window appeared"
            exit 1
        fi
        sleep 0.2
        i=$((i + 1))
    done
    kill "$pid"
    echo "no main window within 20 seconds"
    exit 1
' sh "$exe"
