#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks what a user
# and Debian's tools see of it: the files it puts on the system, its
# control fields, and lintian without errors.
#   paket.sh CPACK BUILD_DIR VERSION APP_ID
set -euo pipefail
cpack=$1 build=$2 version=$3 app_id=$4
for werkzeug in dpkg-deb dpkg-shlibdeps lintian file; do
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
for pfad in usr/bin/Varno usr/bin/varno-tabelle usr/bin/varno-tabelle-pdf \
    usr/share/varno/varno.doc usr/share/varno/Internet.htm \
    "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" "usr/share/icons/hicolor/64x64/apps/$app_id.png" \
    usr/share/man/man1/varno-tabelle.1.gz usr/share/doc/varno/copyright usr/share/doc/varno/changelog.gz; do
    grep -qx "\./$pfad" "$arbeit/inhalt" || { echo "FEHLER: the package lacks /$pfad" >&2; fehlt=1; }
done
[ "$fehlt" -eq 0 ] || { cat "$arbeit/inhalt" >&2; exit 1; }

feld() { dpkg-deb --field "$paket" "$1"; }
[ "$(feld Package)" = varno ] || { echo "FEHLER: package name $(feld Package)" >&2; exit 1; }
[ "$(feld Version)" = "$version" ] || { echo "FEHLER: version $(feld Version)" >&2; exit 1; }
for abhaengig in fonts-dejavu-core xdg-utils libqt6widgets6 libqt6printsupport6; do
    feld Depends | grep -q "\b$abhaengig\b" || { echo "FEHLER: Depends lacks $abhaengig: $(feld Depends)" >&2; exit 1; }
done
feld Description

# Errors fail; warnings and notes are shown for whoever looks.
lintian --fail-on error --display-info "$paket" >"$arbeit/lintian.log" 2>&1 && lintian=0 || lintian=$?
grep -v "running with root privileges" "$arbeit/lintian.log" || true
[ "$lintian" -eq 0 ] || { echo "FEHLER: lintian reports errors" >&2; exit 1; }
echo "package $(basename "$paket") built and checked"
