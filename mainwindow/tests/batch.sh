#!/bin/sh
# batch.sh: the built program run as a user runs it, in a private home: every
# batch key on saved documents with its exit code, the files it wrote and the
# batch log; documents of each format opened from the command line; the
# instance limit; --help, --version and --pages.
# Usage: batch.sh path/to/tavrin path/to/source-tree
set -u
tavrin="$1"
src="$2"
home="$(cd "$(mktemp -d)" && pwd -P)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state"
export XDG_DATA_HOME="$home/share" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen
unset TAVRIN_EXTENDED_FUNCTIONS DISPLAY WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"
work="$home/work"
mkdir "$work"
cd "$work" || exit 1

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# run EXPECTED-CODE ARGS...: runs tavrin, keeps its output in $out.
run() {
    expected="$1"; shift
    out="$("$tavrin" "$@" 2>&1)"; code=$?
    [ "$code" = "$expected" ] || fail "tavrin $* ended with $code, not $expected: $out"
}
log="$work/tavrin-batch.log"
errors_in_log() { [ -f "$log" ] && grep -c 'Tavrin terminated with error' "$log" || echo 0; }

# -- help and version
run 0 --version
[ "$out" = "Tavrin $("$tavrin" --version | cut -d' ' -f2)" ] || fail "--version: $out"
run 0 --help
case "$out" in "Usage: tavrin [OPTION]... [FILE [APPENDFILE]]"*) ;; *) fail "--help: $out" ;; esac
for key in -X -E -EM -EI -T -P -Y -B -S -L -FF -LOCKFORMAT -NOMRU; do
    echo "$out" | grep -q -- "^  $key[ ,]" || fail "--help does not list $key"
done
run 1 --no-such-option

# -- an Oxel document saved in the native format (T): the file is a zip with one entry
cp "$src/data/Examples/Minuet.oxel" "$work/Minuet.oxel"
run 0 -T -L Minuet.oxel
[ -f Minuet.tvn ] || fail "-T wrote no Minuet.tvn"
entries="$(unzip -Z1 Minuet.tvn 2>/dev/null)"
[ "$entries" = "Minuet.tvn" ] || fail "Minuet.tvn entries: $entries"
[ ! -f "$log" ] || fail "a good run wrote the batch log"

# -- each batch key on the saved document
run 0 -E Minuet.tvn
[ -f Minuet.oxix ] || fail "-E wrote no Minuet.oxix"
grep -q '^Music' Minuet.oxix || fail "Minuet.oxix holds no piece"
# A document read from Oxel text is stamped with this program's version, as --version says it.
cp Minuet.oxel Fresh.oxel
run 0 -E Fresh.oxel
version="$("$tavrin" --version | cut -d' ' -f2)"
grep -q "^% created      : .* with Tavrin $version\$" Fresh.oxix || fail "Fresh.oxix names another version than $version: $(head -4 Fresh.oxix)"
run 0 -EI Minuet.tvn
[ -f Minuet-incipit.oxix ] || fail "-EI wrote no Minuet-incipit.oxix"
run 0 -EM Minuet.tvn
[ -f Minuet.mid ] || fail "-EM wrote no Minuet.mid"
[ "$(head -c 4 Minuet.mid)" = "MThd" ] || fail "Minuet.mid is no MIDI file"
# X: every page as a picture, named after the document beside it (GIF at 96
# dpi by default); with FMT, DPI, COLOR, FOLDER and FILENAME as given.
run 0 -X Minuet.tvn
set -- Minuet*.GIF
[ -f "$1" ] || fail "-X wrote no Minuet picture: $(ls)"
[ "$(head -c 3 "$1")" = "GIF" ] || fail "$1 is no GIF picture"
rm -f Minuet*.GIF
run 0 -X -FMT png -DPI 150 -COLOR 1 -FOLDER pics/sub -FILENAME "p #.x" Minuet.tvn
[ -f "pics/sub/p 001.PNG" ] || fail "-X -FMT png wrote no pics/sub/p 001.PNG: $(ls -R pics 2>&1)"
[ "$(head -c 4 "pics/sub/p 001.PNG" | tail -c 3)" = "PNG" ] || fail "p 001.PNG is no PNG picture"
# 150 dpi: an A4 page (21 cm) is about 1240 pixels wide.
width="$(od -An -tu1 -j16 -N4 "pics/sub/p 001.PNG" | awk '{print $1*16777216+$2*65536+$3*256+$4}')"
[ "$width" -gt 1100 ] && [ "$width" -lt 1400 ] || fail "p 001.PNG is $width pixels wide at 150 dpi"
# A document that does not load gets no pictures, and the run says it failed.
run 1 -X no-such-document.tvn
[ -z "$(ls ./*.GIF 2>/dev/null)" ] || fail "-X on a missing document wrote pictures"
# Y: the document's snapshot rectangles appended to the list beside it, each
# picture with its document; a document without rectangles adds no line.
run 0 -Y Minuet.tvn
[ -f snaplist-tmp.lua ] && [ ! -s snaplist-tmp.lua ] || fail "-Y without rectangles: $(cat snaplist-tmp.lua 2>&1)"
{ cat "$src/data/Examples/Minuet.oxel"
  echo "PageSnap{ 100 100 4000 2000 file={shots/bar1.png} origin=0 }"; } > Snaps.oxel
run 0 -Y Snaps.oxel
[ "$(cat snaplist-tmp.lua)" = "  [ [[shots/bar1.png]] ] = [[$work/Snaps.oxel]]," ] \
    || fail "-Y list: $(cat snaplist-tmp.lua)"
[ ! -f "$log" ] || fail "a good -Y run wrote the batch log"
# P on a printer that is not there prints nothing and fails, each time.
for printer in Nowhere Elsewhere; do
    before="$(errors_in_log)"
    run 1 -P -PRN "$printer" -L Minuet.tvn
    [ "$(errors_in_log)" = $((before + 1)) ] || fail "-P failure not appended to the log"
    [ ! -f Minuet.pdf ] || fail "-P on an unknown printer wrote Minuet.pdf"
done
# The log kept every run's lines: appended, never rewritten.
[ "$(grep -c '^Tavrin v' "$log")" = 2 ] || fail "batch log lost runs: $(cat "$log")"
grep -q "^File: $work/Minuet.tvn\$" "$log" || fail "batch log names no file: $(cat "$log")"

# P without a printer name prints to the PDF printer: the document's name with
# ".pdf" beside it; a page range that names no page prints nothing and fails.
run 0 -P Minuet.tvn
[ "$(head -c 5 Minuet.pdf 2>/dev/null)" = "%PDF-" ] || fail "-P wrote no Minuet.pdf: $out"
echo "$out" | grep -q "Minuet.pdf" || fail "-P did not name its PDF file: $out"
rm -f Minuet.pdf
# A batch job shows no window and so needs no display: one that cannot be
# reached (a closed remote session's) does not stop it.
out="$(env -u QT_QPA_PLATFORM DISPLAY=:1987 "$tavrin" -P Minuet.tvn 2>&1)" || fail "-P with an unreachable display: $out"
[ "$(head -c 5 Minuet.pdf 2>/dev/null)" = "%PDF-" ] || fail "-P with an unreachable display wrote no Minuet.pdf: $out"
rm -f Minuet.pdf
out="$(env -u QT_QPA_PLATFORM DISPLAY=:1987 "$tavrin" --pages "$work/far" Minuet.tvn 2>&1)" \
    || fail "--pages with an unreachable display: $out"
[ -s "$work/far/Minuet.pdf" ] || fail "--pages with an unreachable display wrote no PDF: $out"
run 1 -P -PAGES x Minuet.tvn
[ ! -f Minuet.pdf ] || fail "-P with an empty page range wrote Minuet.pdf"

# The first key of X, E, EM, EI, T, P, Y runs, and only that one.
rm -f Minuet.oxix Minuet-incipit.oxix
run 0 -EI -T -E Minuet.tvn
[ -f Minuet.oxix ] && [ ! -f Minuet-incipit.oxix ] || fail "-E was not the only command run"

# T with a second document and FF: appended after a page break, saved under the first name.
cp Minuet.tvn Twice.tvn
cp "$src/data/Examples/Chorale.oxel" Chorale.oxel
run 0 -T -FF Twice.tvn Chorale.oxel
run 0 -E Twice.tvn
[ "$(grep -c '^Music' Twice.oxix)" = 2 ] || fail "append: $(grep -c '^Music' Twice.oxix) pieces"
grep -q "Append file Chorale.oxel to $work/Twice.tvn" "$home"/Documents/Tavrin/Tavrin_*.log 2>/dev/null \
    || grep -rq "Append file Chorale.oxel" "$home" || fail "no append line in the log"

# A write that fails ends the batch run with 1 and leaves the old file.
mkdir locked
cp Minuet.tvn locked/Minuet.tvn
chmod 555 locked
if [ "$(id -u)" != 0 ]; then
    before="$(errors_in_log)"
    run 1 -E -L locked/Minuet.tvn
    [ ! -f locked/Minuet.oxix ] || fail "a failed export left a file"
    [ "$(errors_in_log)" = $((before + 1)) ] || fail "failed export not logged"
fi
chmod 755 locked

# A document that cannot be read: the batch run ends with 1 and the log says why.
printf 'PK\003\004 this is no archive' > broken.tvn
before="$(errors_in_log)"
run 1 -T -L broken.tvn
[ "$(errors_in_log)" = $((before + 1)) ] || fail "load failure not logged"
[ "$(cat broken.tvn)" = "$(printf 'PK\003\004 this is no archive')" ] || fail "broken.tvn was written over"
# A MusicXML file that does not load prints nothing: neither beside it nor an
# empty untitled document into the documents folder.
printf '<?xml version="1.0"?>\n<score-partwise><part-list>' > broken.xml
run 1 -P broken.xml
[ ! -e broken.pdf ] || fail "-P printed a document that did not load"
[ -z "$(find "$home" -name 'unbenannt*.pdf' -o -name 'untitled*.pdf')" ] || fail "-P printed the empty untitled document"

# -- documents opened from the command line, in each format
cat > hello.xml <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
  <part-list><score-part id="P1"><part-name>Voice</part-name></score-part></part-list>
  <part id="P1"><measure number="1">
    <attributes><divisions>1</divisions><time><beats>4</beats><beat-type>4</beat-type></time>
      <clef><sign>G</sign><line>2</line></clef></attributes>
    <note><pitch><step>C</step><octave>4</octave></pitch><duration>4</duration><type>whole</type></note>
  </measure></part>
</score-partwise>
XML
cp hello.xml hello.musicxml
mkdir -p mxl/META-INF
cp hello.xml mxl/score.xml
cat > mxl/META-INF/container.xml <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<container><rootfiles><rootfile full-path="score.xml"/></rootfiles></container>
XML
(cd mxl && zip -q -r ../hello.mxl META-INF score.xml)
for file in Minuet.tvn Minuet.oxel hello.xml hello.musicxml hello.mxl; do
    run 0 "$file"
    case "$out" in
        *"opened $work/$file: 1 piece(s)"*"no main window yet"*) ;;
        *) fail "opening $file: $out" ;;
    esac
done
# Every example score the program ships opens (native or Oxel, whichever there are).
count=0
for file in "$src"/data/Examples/*.tvn "$src"/data/Examples/*.oxel; do
    [ -e "$file" ] || continue
    count=$((count + 1))
    run 0 "$file"
    case "$out" in *"opened $file: 1 piece(s)"*) ;; *) fail "example $file: $out" ;; esac
done
[ "$count" -gt 0 ] || fail "no example scores in $src/data/Examples"
# A missing file is named, and a new document is used instead.
run 0 "$work/absent.tvn"
case "$out" in *"absent.tvn: no such file"*"a new document with 1 piece(s)"*) ;; *) fail "absent.tvn: $out" ;; esac
# The name that starts with "r" opens as itself, not as the most recent file.
cp Minuet.oxel rondo.oxel
run 0 rondo.oxel
case "$out" in *"opened $work/rondo.oxel"*) ;; *) fail "rondo.oxel: $out" ;; esac
# Key L takes no value: the document after it is opened.
run 0 -L rondo.oxel
case "$out" in *"opened $work/rondo.oxel"*) ;; *) fail "-L rondo.oxel: $out" ;; esac

# -- pages as PDF and PNG
run 0 --pages "$work/pages" Minuet.tvn
[ -s "$work/pages/Minuet.pdf" ] || fail "--pages wrote no PDF: $out"
[ -s "$work/pages/Minuet page 1.png" ] || fail "--pages wrote no PNG: $out"

# -- the eleventh instance ends at once with 1 (the locks of instances 1 to 10 are
# named "OstrevanSoft", the product code "TVN1" and the number)
if command -v python3 >/dev/null 2>&1; then
    python3 - "$tavrin" "$XDG_RUNTIME_DIR/tavrin" <<'PY' || fail "the eleventh instance did not end with 1"
import fcntl, os, struct, subprocess, sys
tavrin, folder = sys.argv[1], sys.argv[2]
os.makedirs(folder, mode=0o700, exist_ok=True)
held = []
for n in range(1, 11):
    fd = os.open(os.path.join(folder, "OstrevanSoftTVN1%d.lock" % n), os.O_RDWR | os.O_CREAT, 0o600)
    fcntl.fcntl(fd, 37, struct.pack("hhqqi4x", fcntl.F_WRLCK, 0, 0, 0, 0))  # F_OFD_SETLK
    held.append(fd)
result = subprocess.run([tavrin, "-E", "Minuet.tvn"], capture_output=True, text=True)
sys.exit(0 if result.returncode == 1 and "ten instances" in result.stderr else 1)
PY
fi

[ "$failures" = 0 ] || exit 1
echo "batch runs ok"
