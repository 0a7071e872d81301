#!/bin/sh
# headless.sh: the program's two start modes without windows, in a private home.
# Usage: headless.sh path/to/tavrin
set -eu
tavrin="$1"
# Every folder the program or the toolkit may write to lies in the private
# home; the XDG rules ignore relative folders, so the home is made absolute.
home="$(cd "$(mktemp -d)" && pwd -P)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state"
export XDG_DATA_HOME="$home/share" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run" TAVRIN_DATA_DIR="$home/data"
unset TAVRIN_EXTENDED_FUNCTIONS
mkdir -m 700 "$XDG_RUNTIME_DIR"
ini="$home/config/tavrin/Tavrin.ini"

fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$("$tavrin" --version)" = "Tavrin 1.1.12108" ] || fail "--version"
# ALSA's library is loaded at the first sound or sequencer, not at the start.
if LD_DEBUG=libs "$tavrin" --version 2>&1 | grep -q 'libasound'; then fail "libasound loaded at the start"; fi

# Without a main window a plain start makes a new document and says that no
# window can show it.
out="$(QT_QPA_PLATFORM=offscreen "$tavrin" 2>&1)" || fail "plain start exit code"
case "$out" in *"no main window yet"*) ;; *) fail "plain start: $out" ;; esac

# First start: defaults written, the summary names the ini file and the log.
out="$("$tavrin" --headless)" || fail "first start exit code"
case "$out" in
    "Tavrin 1.1.12108 headless: ini $ini, log $home/Documents/Tavrin_"*.log) ;;
    *) fail "summary: $out" ;;
esac
grep -q '^playVelocity=90' "$ini" || fail "default not written"
ls "$home/Documents"/Tavrin_*.log >/dev/null || fail "no log"

# Second start: a stored value stays, a forced value is put back.
sed -i 's/^playVelocity=90/playVelocity=64/; s/^allowSoftScroll=1/allowSoftScroll=0/' "$ini"
"$tavrin" --headless -LOG other-argument.tvn >/dev/null || fail "second start exit code"
grep -q '^playVelocity=64' "$ini" || fail "stored value lost"
grep -q '^allowSoftScroll=1' "$ini" || fail "forced value not applied"
[ "$(cat "$home/state/tavrin/tavrin.log")" = "<<return 0;" ] || fail "LOG trace file"
# A documents folder and a config folder that Windows-1252 cannot spell: used
# as they are, and no folder with '?' in its name is made.
uhome="$home/u"
mkdir -p "$uhome/Jiří/.config"
printf 'XDG_DOCUMENTS_DIR="$HOME/Документы"\n' > "$uhome/Jiří/.config/user-dirs.dirs"
HOME="$uhome" XDG_CONFIG_HOME="$uhome/Jiří/.config" "$tavrin" --headless >/dev/null \
    || fail "start with Cyrillic documents folder"
[ -d "$uhome/Документы/Tavrin" ] || fail "no ~/Документы/Tavrin"
[ -f "$uhome/Jiří/.config/tavrin/Tavrin.ini" ] || fail "no ini under ~/Jiří"
if find "$uhome" -name '*[?]*' | grep -q .; then fail "a name with '?' was made"; fi

# Without the music font: one clear message, in UTF-8, on stderr and in the log.
mkdir "$home/alone"
cp "$tavrin" "$home/alone/tavrin"
err="$(env -u TAVRIN_FONT_DIR "$home/alone/tavrin" --headless 2>&1 >/dev/null)" || fail "start without font"
[ "$err" = "Tavrin-Error: Fehler beim Installieren der Zeichensätze!" ] || fail "font message: $err"
[ "$(grep -c 'Zeichensätze' "$home/Documents"/Tavrin_*.log)" = 1 ] || fail "font message in the log"

echo "headless start ok"
