#!/bin/sh
# comm_bench refuses what is not a count of reads: a usage line on standard
# error and exit code 2, before any pseudo-terminal is opened.
bench="$1"
fail=0
check() {
    err=$("$bench" "$@" 2>&1 >/dev/null)
    code=$?
    if [ "$code" -ne 2 ] || ! printf '%s' "$err" | grep -q '^usage: comm_bench'; then
        echo "comm_bench $*: exit $code, stderr: $err"
        fail=1
    fi
}
check abc
check --reads=10
check 0
check -5
check 12x
check ""
check 99999999999999999999
check 10000001
check 10 20
exit $fail
