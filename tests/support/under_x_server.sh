#!/bin/sh
# Runs a test program on a virtual X server of its own, where the X
# selection exists (the offscreen platform has none). Exit 77 (skipped)
# without xvfb-run; scripts/install-deps installs it.
for tool in xvfb-run xauth; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is not installed: skipped"
        exit 77
    fi
done
# A display number of this run's own, clear of the ones xvfb-run -a takes
# from 99 upwards for the other tests.
display=$((1000 + $$ % 8000))
while [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
exec xvfb-run -n "$display" -s "-screen 0 1280x1024x24 -nolisten tcp" env QT_QPA_PLATFORM=xcb "$@"
