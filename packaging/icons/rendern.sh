#!/usr/bin/env bash
# Renders the icon's PNG sizes from varno.svg (rsvg-convert, Debian's
# librsvg2-bin). The PNGs are committed, so building needs no SVG support;
# run this again after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
for groesse in 16 22 24 32 48 64 128 256; do
    rsvg-convert -w "$groesse" -h "$groesse" varno.svg -o "varno-$groesse.png"
done
