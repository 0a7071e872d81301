#!/bin/sh
# CoreNamesNoHigherSymbol.sh: every symbol the core library leaves undefined is
# defined by core itself, by the platform library below it, or by a system
# library; so nothing in core reaches up into a library built above it.
# usage: CoreNamesNoHigherSymbol.sh NM CXX CORE_LIB PLATFORM_LIB [SYSTEM_LIB...]
set -eu
nm=$1
cxx=$2
core=$3
platform=$4
shift 4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$nm" -u "$core" | awk '$1 == "U" { print $2 }' | sort -u >"$tmp/undefined"
"$nm" --defined-only "$core" "$platform" | awk 'NF == 3 { print $3 }' | sort -u >"$tmp/ours"
{
    for lib in "$@" \
        "$("$cxx" -print-file-name=libstdc++.so.6)" "$("$cxx" -print-file-name=libgcc_s.so.1)" \
        "$("$cxx" -print-file-name=libc.so.6)" "$("$cxx" -print-file-name=libm.so.6)"; do
        case $lib in
        *.a) "$nm" --defined-only "$lib" ;;
        *) "$nm" -D --defined-only "$lib" ;;
        esac | awk 'NF >= 2 { print $NF }' | sed 's/@.*//'
    done
    # made by the linker itself
    printf '%s\n' _GLOBAL_OFFSET_TABLE_ __dso_handle
} | sort -u >"$tmp/system"

# A sanitizer build leaves its runtime's entry points undefined; the runtime
# is linked into the program, not a library of ours.
comm -23 "$tmp/undefined" "$tmp/ours" | comm -23 - "$tmp/system" |
    grep -vE '^__(asan|ubsan|lsan|sanitizer)_' >"$tmp/higher" || true
if [ -s "$tmp/higher" ]; then
    echo "core uses symbols that only a library above it defines:"
    if command -v c++filt >/dev/null 2>&1; then c++filt <"$tmp/higher"; else cat "$tmp/higher"; fi
    exit 1
fi
echo "core names no symbol of a higher library ($(wc -l <"$tmp/undefined") undefined symbols checked)"
