#!/usr/bin/env bash
# NamesNoHigherSymbol.sh: every symbol a library leaves undefined is defined by
# the library itself, by a library below it, or by a system library; so
# nothing in it reaches up into a library built above it (the layers:
# docs/architecture.md).
# usage: NamesNoHigherSymbol.sh NM CXX NAME LIB [BELOW_LIB...] -- [SYSTEM_LIB...]
set -euo pipefail
nm=$1
cxx=$2
name=$3
lib=$4
shift 4
below=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    below="$below $1"
    shift
done
[ $# -gt 0 ] && shift

# A library that is not there (not built, or a wrong path) must fail the check,
# not pass it with nothing read.
for file in "$lib" $below; do
    if [ ! -s "$file" ]; then
        echo "$name: no library at $file" >&2
        exit 1
    fi
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$nm" -u "$lib" | awk '$1 == "U" { print $2 }' | sort -u >"$tmp/undefined"
# shellcheck disable=SC2086
"$nm" --defined-only "$lib" $below | awk 'NF == 3 { print $3 }' | sort -u >"$tmp/ours"
{
    for system in "$@" \
        "$("$cxx" -print-file-name=libstdc++.so.6)" "$("$cxx" -print-file-name=libgcc_s.so.1)" \
        "$("$cxx" -print-file-name=libc.so.6)" "$("$cxx" -print-file-name=libm.so.6)"; do
        case $system in
        *.a) "$nm" --defined-only "$system" ;;
        *) "$nm" -D --defined-only "$system" ;;
        esac | awk 'NF >= 2 { print $NF }' | sed 's/@.*//'
    done
    # made by the linker itself, and the dynamic loader's entry for thread_local
    # variables
    printf '%s\n' _GLOBAL_OFFSET_TABLE_ __dso_handle __tls_get_addr
} | sort -u >"$tmp/system"

# A sanitizer build leaves its runtime's entry points undefined; the runtime
# is linked into the program, not a library of ours.
comm -23 "$tmp/undefined" "$tmp/ours" | comm -23 - "$tmp/system" |
    { grep -vE '^__(asan|ubsan|lsan|sanitizer)_' || [ $? -eq 1 ]; } >"$tmp/higher"
if [ -s "$tmp/higher" ]; then
    echo "$name uses symbols that only a library above it defines:"
    if command -v c++filt >/dev/null 2>&1; then c++filt <"$tmp/higher"; else cat "$tmp/higher"; fi
    exit 1
fi
echo "$name names no symbol of a higher library ($(wc -l <"$tmp/undefined") undefined symbols checked)"
