#!/usr/bin/env bash
# Renders the manual's web page in a real browser (headless Chromium) at a
# phone's and a desktop's width and checks that the page never scrolls
# sideways and that every picture loaded, and prints it to PDF and checks
# that no page ends with a heading:
#
#   tests/programm/webseite_pruefen.sh DOCS_DIR
#
# The page itself carries no script; a copy of it gets one at its end that
# hands what it measured to the page around it, which Chromium then dumps.
# Exits 77 (skipped) where no Chromium is installed.
set -euo pipefail

docs=$(cd "${1:?Aufruf: $0 DOCS_DIR}" && pwd)
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
    echo "chromium fehlt (scripts/install-deps.sh)"
    exit 77
fi

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
cp -r "$docs/bilder" "$arbeit/"
# Headless Chromium makes no window narrower than 500 px, so each width is
# the viewport of a frame; the page in it reports to the frame's holder.
messung='<script>
window.addEventListener("load", function () {
  var bilder = Array.prototype.slice.call(document.images);
  var fehlt = bilder.filter(function (b) { return !b.complete || b.naturalWidth === 0; })
                    .map(function (b) { return b.getAttribute("src"); });
  parent.postMessage("fenster=" + window.innerWidth + " scrollWidth=" + document.documentElement.scrollWidth
    + " bilder=" + bilder.length + " fehlend=" + fehlt.join(","), "*");
});
</script>'
MESSUNG="$messung" perl -0pe 's{</body>}{$ENV{MESSUNG}</body>}' "$docs/Internet.htm" > "$arbeit/Internet.htm"
for breite in 400 1280; do
    cat > "$arbeit/rahmen-$breite.html" <<EOF
<!DOCTYPE html><html><body style="margin:0">
<iframe src="Internet.htm" width="$breite" height="900" style="border:0;display:block"></iframe>
<script>
window.addEventListener("message", function (e) {
  var p = document.createElement("pre"); p.id = "messung"; p.textContent = e.data; document.body.appendChild(p);
});
</script></body></html>
EOF
done

fehler=0
for breite in 400 1280; do
    profil="$arbeit/profil-$breite"
    mkdir "$profil"
    dom=$(timeout 120 "$browser" --no-sandbox --headless --disable-gpu --disable-background-networking \
        --disable-component-update --disable-sync --no-first-run --user-data-dir="$profil" \
        --hide-scrollbars --window-size=1400,1000 --virtual-time-budget=10000 \
        --dump-dom "file://$arbeit/rahmen-$breite.html" 2>/dev/null || true)
    zeile=$(printf '%s\n' "$dom" | sed -n 's/.*<pre id="messung">\([^<]*\)<\/pre>.*/\1/p')
    if [ -z "$zeile" ]; then
        echo "FEHLER  $breite px: die Seite wurde nicht gemessen"
        fehler=1
        continue
    fi
    fenster=$(sed -n 's/.*fenster=\([0-9]*\).*/\1/p' <<<"$zeile")
    weite=$(sed -n 's/.*scrollWidth=\([0-9]*\).*/\1/p' <<<"$zeile")
    bilder=$(sed -n 's/.*bilder=\([0-9]*\).*/\1/p' <<<"$zeile")
    fehlend=$(sed -n 's/.*fehlend=\([^ ]*\).*/\1/p' <<<"$zeile")
    if [ "$fenster" = "$breite" ] && [ "$weite" -le "$fenster" ]; then
        echo "ok      $breite px: die Seite ist $weite px breit, nicht breiter als das Fenster"
    else
        echo "FEHLER  $breite px: $zeile"
        fehler=1
    fi
    if [ "$bilder" -gt 0 ] && [ -z "$fehlend" ]; then
        echo "ok      $breite px: alle $bilder Bilder geladen"
    else
        echo "FEHLER  $breite px: Bilder nicht geladen: ${fehlend:-keine Bilder auf der Seite}"
        fehler=1
    fi
done
# Printed (A4, as the browser's own print does it), no heading stands alone
# at the foot of a page, away from the text it heads.
profil="$arbeit/profil-druck"
mkdir "$profil"
timeout 120 "$browser" --no-sandbox --headless --disable-gpu --disable-background-networking \
    --disable-component-update --disable-sync --no-first-run --user-data-dir="$profil" \
    --no-pdf-header-footer --print-to-pdf="$arbeit/seite.pdf" "file://$docs/Internet.htm" >/dev/null 2>&1 || true
if [ ! -s "$arbeit/seite.pdf" ]; then
    echo "FEHLER  Druck: Chromium schrieb kein PDF"
    exit 1
fi
seiten=$(pdfinfo "$arbeit/seite.pdf" | sed -n 's/^Pages: *//p')
ueberschriften=$(perl -0ne 'while (/<h[1-3][^>]*>(.*?)<\/h[1-3]>/gs) { (my $t = $1) =~ s/<[^>]*>//g; $t =~ s/\s+/ /g; print "$t\n"; }' "$docs/Internet.htm")
allein=""
for ((i = 1; i <= seiten; i++)); do
    letzte=$(pdftotext -f "$i" -l "$i" "$arbeit/seite.pdf" - | sed 's/[[:space:]]*$//; /^$/d' | tail -n 1 | sed 's/^[[:space:]]*//')
    if [ -n "$letzte" ] && grep -qxF -- "$letzte" <<<"$ueberschriften"; then
        allein+=" Seite $i: „$letzte“"
    fi
done
if [ "$seiten" -gt 1 ] && [ -z "$allein" ]; then
    echo "ok      Druck: $seiten Seiten, keine endet mit einer Überschrift"
else
    echo "FEHLER  Druck ($seiten Seiten): Überschrift allein am Seitenende:$allein"
    fehler=1
fi
exit $fehler
