#!/usr/bin/env bash
# Renders the program's icon, quorvane.svg, to the PNG sizes that are
# installed beside it. The PNGs are kept in the repository so that a build
# needs no SVG renderer; run this after changing the SVG (needs rsvg-convert,
# Debian package librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v rsvg-convert >/dev/null || { echo "render: rsvg-convert is not installed (librsvg2-bin)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" "$here/quorvane.svg" -o "$here/quorvane-$size.png"
done
echo "render: PNGs in $here"
