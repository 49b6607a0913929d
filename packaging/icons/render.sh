#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Riflessi
#
# SPDX-License-Identifier: MIT

# Renders the program's icon from its drawing into the fixed sizes that are
# committed beside it, and packs them into the Windows icon file. Needs
# rsvg-convert (Debian package librsvg2-bin) and icotool (icoutils); run it by
# hand after changing the drawing, then look at the PNGs. The build uses the
# committed files and needs neither tool.
#
# The 16 px image is rendered without anti-aliasing: the drawing puts its
# edges on that size's pixel grid, so every pixel comes out a whole colour.
# The larger images keep anti-aliasing, which smooths the slanted sides.
set -euo pipefail
cd "$(dirname "$0")"
name=it.riflessi.Riflessi

mkdir -p 16x16 32x32 48x48 256x256
sed 's/<svg /<svg shape-rendering="crispEdges" /' "$name.svg" \
  | rsvg-convert --width 16 --height 16 --output "16x16/$name.png"
for size in 32 48 256; do
  rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/$name.png" "$name.svg"
done

# The .exe's own icon: 16, 32 and 48 px as bitmaps, which every Windows
# reads, and 256 px as PNG (-r), as Windows Vista and later store that size.
icotool --create --output "$name.ico" \
  "16x16/$name.png" "32x32/$name.png" "48x48/$name.png" \
  --raw="256x256/$name.png"
