#!/usr/bin/env bash
# Renders the program's icon from its drawing into the two fixed sizes that
# are committed beside it. Needs rsvg-convert (Debian package librsvg2-bin);
# run it by hand after changing the drawing, then look at the PNGs.
#
# The 16 px image is rendered without anti-aliasing: the drawing puts its
# edges on that size's pixel grid, so every pixel comes out a whole colour.
# The 32 px image keeps anti-aliasing, which smooths the slanted sides.
set -euo pipefail
cd "$(dirname "$0")"
name=it.riflessi.Riflessi

mkdir -p 16x16 32x32
sed 's/<svg /<svg shape-rendering="crispEdges" /' "$name.svg" \
  | rsvg-convert --width 16 --height 16 --output "16x16/$name.png"
rsvg-convert --width 32 --height 32 --output "32x32/$name.png" "$name.svg"
