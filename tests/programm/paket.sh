#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what a user
# and Debian's tools see of it: the files it puts on the system, its
# control fields, hardened programs without a trace of the build folder,
# lintian without errors, and the same package from a second build in
# another folder.
#   paket.sh CPACK BUILD_DIR VERSION APP_ID CMAKE SOURCE_DIR
set -euo pipefail
cpack=$1 build=$2 version=$3 app_id=$4 cmake=$5 quelle=$6
for werkzeug in dpkg-deb dpkg-shlibdeps lintian file hardening-check strings; do
    command -v "$werkzeug" >/dev/null || { echo "$werkzeug missing" >&2; exit 1; }
done
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT

"$cpack" -G DEB -B "$arbeit" --config "$build/CPackConfig.cmake" >"$arbeit/cpack.log" 2>&1 \
    || { cat "$arbeit/cpack.log" >&2; echo "FEHLER: cpack" >&2; exit 1; }
paket=$arbeit/varno_${version}_$(dpkg --print-architecture).deb
[ -f "$paket" ] || { ls "$arbeit" >&2; echo "FEHLER: no $paket" >&2; exit 1; }

fehlt=0
dpkg-deb --contents "$paket" | awk '{ print $6 }' >"$arbeit/inhalt"
for pfad in usr/bin/Varno usr/bin/varno-tabelle usr/bin/varno-tabelle-pdf usr/bin/varno-tabelle-schlag usr/bin/varno-buch usr/bin/varno-buch-pdf \
    usr/share/varno/varno.doc usr/share/varno/Internet.htm usr/share/varno/richtwerte.json \
    "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "usr/share/icons/hicolor/16x16/apps/$app_id.png" \
    "usr/share/icons/hicolor/22x22/apps/$app_id.png" "usr/share/icons/hicolor/24x24/apps/$app_id.png" \
    "usr/share/icons/hicolor/64x64/apps/$app_id.png" usr/share/man/man1/Varno.1.gz \
    usr/share/man/man1/varno-tabelle.1.gz usr/share/man/man1/varno-tabelle-schlag.1.gz usr/share/man/man1/varno-buch.1.gz usr/share/doc/varno/copyright usr/share/doc/varno/changelog.gz \
    usr/share/doc/varno/README; do
    grep -qx "\./$pfad" "$arbeit/inhalt" || { echo "FEHLER: the package lacks /$pfad" >&2; fehlt=1; }
done
# The record's module, which Varno loads from the library folder on first use.
grep -qE '^\./usr/lib/([^/]+/)?varno/plugins/varno_buchmodul\.so$' "$arbeit/inhalt" \
    || { echo "FEHLER: the package lacks the record's module varno_buchmodul.so" >&2; fehlt=1; }
[ "$fehlt" -eq 0 ] || { cat "$arbeit/inhalt" >&2; exit 1; }

feld() { dpkg-deb --field "$paket" "$1"; }
[ "$(feld Package)" = varno ] || { echo "FEHLER: package name $(feld Package)" >&2; exit 1; }
[ "$(feld Version)" = "$version" ] || { echo "FEHLER: version $(feld Version)" >&2; exit 1; }
for abhaengig in fonts-dejavu-core xdg-utils qt6-translations-l10n libqt6widgets6 libqt6printsupport6 libcups2 libqt6sql6-sqlite libshp2 libproj25; do
    feld Depends | grep -q "\b$abhaengig\b" || { echo "FEHLER: Depends lacks $abhaengig: $(feld Depends)" >&2; exit 1; }
done
[ "$(feld Recommends)" = qt6-wayland ] || { echo "FEHLER: Recommends: $(feld Recommends)" >&2; exit 1; }
[ "$(feld Suggests)" = libqt6sql6-psql ] || { echo "FEHLER: Suggests: $(feld Suggests)" >&2; exit 1; }
# There is no project web site yet; a made-up one would send users nowhere.
[ -z "$(feld Homepage)" ] || { echo "FEHLER: Homepage $(feld Homepage)" >&2; exit 1; }
feld Description

dpkg-deb -x "$paket" "$arbeit/inhalt.d"
zcat "$arbeit/inhalt.d/usr/share/man/man1/Varno.1.gz" | grep -qx '.I /usr/share/varno/' \
    || { echo "FEHLER: Varno.1 does not name /usr/share/varno/" >&2; exit 1; }
for programm in Varno varno-tabelle varno-tabelle-pdf varno-tabelle-schlag varno-buch varno-buch-pdf; do
    # Debian 12's own start-up files carry no IBT/SHSTK note, so no program
    # linked there (not even /usr/bin/ls) can show control-flow protection.
    hardening-check --nocfprotection "$arbeit/inhalt.d/usr/bin/$programm" || { echo "FEHLER: hardening-check $programm" >&2; exit 1; }
    # A build folder compiled in would make every build's program differ.
    for ordner in "$(cd "$build" && pwd -P)" "$(cd "$quelle" && pwd -P)"; do
        if strings -a "$arbeit/inhalt.d/usr/bin/$programm" | grep -qF "$ordner"; then
            echo "FEHLER: $programm holds the path $ordner" >&2
            exit 1
        fi
    done
done

# Errors fail; warnings and notes are shown for whoever looks.
lintian --fail-on error,warning --display-info "$paket" >"$arbeit/lintian.log" 2>&1 && lintian=0 || lintian=$?
grep -v "running with root privileges" "$arbeit/lintian.log" || true
[ "$lintian" -eq 0 ] || { echo "FEHLER: lintian reports errors" >&2; exit 1; }
# A second build of the same sources in another folder packs the same
# bytes. The folder lies beside the first, at the same depth, and is kept,
# so later runs only rebuild what changed.
zweit=$(cd "$build/.." && pwd)/$(basename "$build")-reproduzierbar
wert() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
"$cmake" -S "$quelle" -B "$zweit" -G Ninja -DCMAKE_BUILD_TYPE="$(wert CMAKE_BUILD_TYPE)" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$(wert CMAKE_CXX_COMPILER_LAUNCHER)" -DVARNO_BENCH=OFF \
    -DVARNO_WERROR="$(wert VARNO_WERROR)" >"$arbeit/zweit.log" 2>&1 \
    && "$cmake" --build "$zweit" --target Varno varno-tabelle varno-tabelle-pdf varno-tabelle-schlag varno-buch varno-buch-pdf >>"$arbeit/zweit.log" 2>&1 \
    || { cat "$arbeit/zweit.log" >&2; echo "FEHLER: the second build" >&2; exit 1; }
mkdir "$arbeit/zweit"
"$cpack" -G DEB -B "$arbeit/zweit" --config "$zweit/CPackConfig.cmake" >"$arbeit/cpack2.log" 2>&1 \
    || { cat "$arbeit/cpack2.log" >&2; echo "FEHLER: cpack of the second build" >&2; exit 1; }
if ! cmp "$paket" "$arbeit/zweit/$(basename "$paket")"; then
    dpkg-deb -x "$arbeit/zweit/$(basename "$paket")" "$arbeit/zweit.d"
    diff -r "$arbeit/inhalt.d" "$arbeit/zweit.d" >&2 || true
    diff <(dpkg-deb -c "$paket") <(dpkg-deb -c "$arbeit/zweit/$(basename "$paket")") >&2 || true
    echo "FEHLER: two builds of the same sources give different packages" >&2
    exit 1
fi
echo "package $(basename "$paket") built and checked"
