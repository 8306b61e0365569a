#!/bin/bash
# SPDX-FileCopyrightText: 2026 Brindlex
# SPDX-License-Identifier: MIT
#
# draw.sh - draws every picture of the Pellimar score board from scratch.
#
#   runner.png   24x24   palette   orange badge with a dark head in profile
#   corp.png     24x24   palette   orange sunburst badge
#   logo.png     100x113 palette   "PELLIMAR" lettering above the grey eye disc
#   emblem.png   36x36   palette   grey disc with an orange eye, on black
#   icon.png     32x32   16 colours  grey cog wheel on black
#   pellimar.ico 16-256  32-bit      the cog at 16, 20, 24, 32, 40, 48, 64 and 256 px, for
#                                    Explorer, the task bar and the installer at any scale
#   *@2x.png and icons/<size>/pellimar.png: the same designs re-drawn larger.
#
# Run:   assets/draw.sh        (from anywhere; it writes next to itself)
# Needs: Debian packages imagemagick (ImageMagick 6 "convert"), fonts-urw-base35
#        (URW Bookman Demi for the lettering), gawk or mawk (awk), bash.
# The real ImageMagick binary is taken from $CONVERT, else /usr/bin/convert.
#
# How it works: every design is written once as MVG drawing commands in its own
# design units (24 for the badges, 36 for the emblem, 32 for the cog, 100 for
# the logo).  Each colour layer is drawn as a white-on-black coverage mask at 8x
# (4x for large sizes) the target size, box-averaged down to the target size,
# and then composited in its colour.  For the small 1x bitmaps the coverage is
# sharpened (-level 30%,70%) so edges stay crisp and only the diagonals get a
# single step of blending; the larger renderings keep the full smooth coverage.
# Output is deterministic: no dithering, no time stamps or text chunks.

set -eu

C=${CONVERT:-/usr/bin/convert}
if ! "$C" -version 2>/dev/null | grep -q ImageMagick; then
    echo "draw.sh: $C is not ImageMagick's convert (set CONVERT=...)" >&2
    exit 1
fi

OUT=$(cd "$(dirname "$0")" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

FONT=/usr/share/fonts/opentype/urw-base35/URWBookman-Demi.otf
[ -r "$FONT" ] || { echo "draw.sh: missing $FONT (fonts-urw-base35)" >&2; exit 1; }

# Common PNG write options: no optional chunks (no time stamps, no text),
# so re-runs give identical files.
PNGOPT=(-strip -define 'png:exclude-chunk=bKGD,cHRM,gAMA,sRGB,iCCP,pHYs,oFFs,vpAg,EXIF,zCCP,tEXt,zTXt,iTXt,date,tIME')

# ---------------------------------------------------------------------------
# Rendering helpers
# ---------------------------------------------------------------------------

# mask OUT W H SCALE K LO HI SHAPE [CLIP]
#   Grey coverage mask of the MVG SHAPE (design units * SCALE = pixels),
#   optionally intersected with the MVG CLIP shape.
mask() {
    local o=$1 w=$2 h=$3 s=$4 k=$5 lo=$6 hi=$7 shape=$8 clip=${9:-}
    local ks bw bh
    ks=$(awk "BEGIN{printf \"%.6f\", $s*$k}")
    bw=$((w * k)); bh=$((h * k))
    if [ -n "$clip" ]; then
        "$C" -size ${bw}x${bh} xc:black -fill white -stroke none -draw "scale $ks,$ks $shape" \
            \( -size ${bw}x${bh} xc:black -fill white -stroke none -draw "scale $ks,$ks $clip" \) \
            -compose Multiply -composite \
            -scale ${w}x${h}\! -level $lo%,$hi% -colorspace gray "$o"
    else
        "$C" -size ${bw}x${bh} xc:black -fill white -stroke none -draw "scale $ks,$ks $shape" \
            -scale ${w}x${h}\! -level $lo%,$hi% -colorspace gray "$o"
    fi
}

# layers OUT W H SCALE LO HI  colour shape clip  [colour shape clip ...]
#   Paints the layers bottom to top onto a transparent canvas (RGBA result).
layers() {
    local out=$1 w=$2 h=$3 s=$4 lo=$5 hi=$6 k=8
    shift 6
    [ $w -ge 128 ] && k=4
    "$C" -size ${w}x${h} xc:none "$out"
    while [ $# -gt 0 ]; do
        mask "$TMP/mask.png" $w $h $s $k $lo $hi "$2" "$3"
        "$C" "$out" \( -size ${w}x${h} xc:"$1" "$TMP/mask.png" -alpha off \
                       -compose CopyOpacity -composite \) \
             -compose Over -composite "$out"
        shift 3
    done
}

# The coverage levels LO HI for a design: sharpened at 1x, smooth when larger.
sharpness() { if [ "$1" = 1 ]; then echo "30 70"; else echo "0 100"; fi; }

# ---------------------------------------------------------------------------
# Designs.  Each takes: OUT SIZE(px of the design's width) CRISP(1|0)
# ---------------------------------------------------------------------------

# Runner badge, 24 units: dark rim, orange disc, dark head in profile facing
# right (forehead, brow, nose, lips, chin, neck, shoulders), cut by the disc.
HEAD="path 'M 9,18.5 C 6.8,17 5.3,14.5 5.3,11.5 C 5.3,7.3 8.3,4.3 12,4.3
 C 15,4.3 16.8,6.3 16.8,9 L 16.2,10.3 L 19.4,13.8 L 16.8,14.3 L 17,15.1
 L 16.3,15.6 L 16.6,16.5 C 16.4,17.5 15.6,17.9 14.4,17.9 L 13.3,18.1
 L 13.5,19.4 C 17,19.8 20.5,21 22.5,24 L 1.5,24 C 3,21 6.5,19.5 9,18.5 Z'"
draw_runner() {
    local s; s=$(awk "BEGIN{print $2/24}")
    local lo hi; read -r lo hi <<<"$(sharpness "$3")"
    layers "$1" $2 $2 $s "$lo" "$hi" \
        '#5a2c08' "circle 12,12 12,0"   "" \
        '#f08a1c' "circle 12,12 12,1.2" "" \
        '#2a1406' "$HEAD"               "circle 12,12 12,1.2"
}

# Corp badge, 24 units: dark rim, orange disc, eight light wedge rays from the
# centre, pale sun disc in the middle.
RAYS=$(awk 'BEGIN{pi=atan2(0,-1); n=8; w=pi/n*0.5; r=12
  for(i=0;i<n;i++){a=2*pi*i/n-pi/2
    printf "polygon 12,12 %.3f,%.3f %.3f,%.3f ", 12+r*cos(a-w),12+r*sin(a-w),12+r*cos(a+w),12+r*sin(a+w)}}')
draw_corp() {
    local s; s=$(awk "BEGIN{print $2/24}")
    local lo hi; read -r lo hi <<<"$(sharpness "$3")"
    layers "$1" $2 $2 $s "$lo" "$hi" \
        '#5a2c08' "circle 12,12 12,0"   "" \
        '#e87810' "circle 12,12 12,1.2" "" \
        '#ffc850' "$RAYS"               "circle 12,12 12,1.2" \
        '#ffe890' "circle 12,12 12,8.5" ""
}

# Eye disc, centred on 0,0 with radius 15; $1 is the MVG transform placing it.
# Dark rim, grey body with a lighter upper-left sheen, black almond eye,
# orange iris with a yellow core, slit pupil and a white glint.
eye_layers() {
    local P=$1
    EYE=( '#303030' "$P circle 0,0 15,0"          ""
          '#7a7a7a' "$P circle 0,0 13.8,0"        ""
          '#969696' "$P circle -1.2,-1.2 11.2,-1.2" ""
          '#b4b4b4' "$P circle -4,-4 1.5,-4"      ""
          '#161616' "$P path 'M -11,0 Q 0,-12 11,0 Q 0,12 -11,0 Z'" ""
          '#f08a1c' "$P circle 0,0 4.8,0"         ""
          '#ffc040' "$P circle 0,0 3.2,0"         ""
          '#161616' "$P ellipse 0,0 1.3,3.4 0,360" ""
          '#ffffff' "$P circle -2.2,-2.2 -1.3,-2.2" "" )
}

# Emblem, 36 units: the eye disc centred at 17,17 (so the top-left 33x33 still
# shows the whole disc), on black.
draw_emblem() {
    local s; s=$(awk "BEGIN{print $2/36}")
    local lo hi; read -r lo hi <<<"$(sharpness "$3")"
    eye_layers "translate 17,17"
    layers "$1" $2 $2 $s "$lo" "$hi" '#000000' "rectangle 0,0 36,36" "" "${EYE[@]}"
}

# Logo, 100 x 113 units: "PELLIMAR" in tall Bookman Demi, two-tone orange over
# orange-brown with a dark brown outline, rows 4-21; the eye disc (radius 38)
# centred at 50,64, ending at row 102; rows 105-112 stay black.
draw_logo() {
    local s h
    local lo hi; read -r lo hi <<<"$(sharpness "$3")"
    s=$(awk "BEGIN{print $2/100}")
    h=$(awk "BEGIN{print int(113*$2/100+0.5)}")
    local T="push graphic-context translate 3.2,20.6 scale 1,1.42 font '$FONT' font-size 16.4 kerning 0.6 text 0,0 'PELLIMAR' pop graphic-context"
    local TS="stroke white stroke-width 1.5 stroke-linejoin round $T"
    eye_layers "translate 50,64 scale 2.5333,2.5333"
    layers "$1" $2 $h $s "$lo" "$hi" \
        '#000000' "rectangle 0,0 100,113" "" \
        '#4a2000' "$TS" "" \
        '#b05a14' "$T"  "" \
        '#f0902c' "$T"  "rectangle 0,0 100,12.6" \
        "${EYE[@]}"
}

# Cog icon, 32 units: eight-tooth grey cog, light bevel upper-left, dark bevel
# lower-right, light hub ring around a black axle hole, on black.
COG=$(awk 'BEGIN{pi=atan2(0,-1); n=8; ro=14.6; rr=11.2; c=16; p=2*pi/n
  tb=p*0.31; tt=p*0.22; printf "polygon"
  for(i=0;i<n;i++){a=p*i-pi/2
    printf " %.3f,%.3f %.3f,%.3f %.3f,%.3f %.3f,%.3f", c+rr*cos(a-tb),c+rr*sin(a-tb),
      c+ro*cos(a-tt),c+ro*sin(a-tt), c+ro*cos(a+tt),c+ro*sin(a+tt), c+rr*cos(a+tb),c+rr*sin(a+tb)}
  printf " circle 16,16 27.2,16"}')
draw_cog() {
    local s b=0.45
    local lo hi; read -r lo hi <<<"$(sharpness "$3")"
    s=$(awk "BEGIN{print $2/32}")
    [ "$3" = 1 ] && b=1      # the bevel is one whole pixel at 32 px, finer when larger
    layers "$1" $2 $2 $s "$lo" "$hi" \
        '#000000' "rectangle 0,0 32,32"     "" \
        '#d0d0d0' "translate -$b,-$b $COG"  "" \
        '#484848' "translate $b,$b $COG"    "" \
        '#969696' "$COG"                    "" \
        '#bcbcbc' "circle 16,16 22.8,16"    "" \
        '#969696' "circle 16,16 21.4,16"    "" \
        '#484848' "circle 16,16 20.6,16"    "" \
        '#000000' "circle 16,16 19.8,16"    ""
}

# ---------------------------------------------------------------------------
# Writers
# ---------------------------------------------------------------------------

# badge_png IN OUT SURFACE: 8-bit palette PNG, corners fully transparent
# (binary tRNS); transparent pixels carry the surface colour as their RGB.
badge_png() {
    "$C" "$1" -channel A -threshold 50% +channel \
        +dither -colors 255 -background "$3" -alpha background \
        "${PNGOPT[@]}" -define png:bit-depth=8 -define png:color-type=3 "PNG8:$2"
}

# opaque_png IN OUT COLOURS [BITDEPTH]: opaque palette PNG
opaque_png() {
    "$C" "$1" -background black -alpha remove -alpha off +dither -colors $3 \
        "${PNGOPT[@]}" -define png:bit-depth=${4:-8} -define png:color-type=3 "PNG8:$2"
}

# full_png IN OUT: full colour RGBA PNG
full_png() {
    "$C" "$1" "${PNGOPT[@]}" -define png:color-type=6 -define png:bit-depth=8 "PNG32:$2"
}

# full_rgb IN OUT: full colour opaque RGB PNG
full_rgb() {
    "$C" "$1" -background black -alpha remove -alpha off "${PNGOPT[@]}" \
        -define png:color-type=2 -define png:bit-depth=8 "PNG24:$2"
}

# ---------------------------------------------------------------------------
# Draw everything
# ---------------------------------------------------------------------------

mkdir -p "$OUT/icons/32" "$OUT/icons/48" "$OUT/icons/64" "$OUT/icons/128" "$OUT/icons/256"

draw_runner "$TMP/r.png" 24 1;   badge_png "$TMP/r.png" "$OUT/runner.png" '#008000'
draw_runner "$TMP/r2.png" 48 0;  full_png  "$TMP/r2.png" "$OUT/runner@2x.png"

draw_corp "$TMP/c.png" 24 1;     badge_png "$TMP/c.png" "$OUT/corp.png" '#800080'
draw_corp "$TMP/c2.png" 48 0;    full_png  "$TMP/c2.png" "$OUT/corp@2x.png"

draw_logo "$TMP/l.png" 100 1;    opaque_png "$TMP/l.png" "$OUT/logo.png" 32
draw_logo "$TMP/l2.png" 200 0;   full_rgb   "$TMP/l2.png" "$OUT/logo@2x.png"

draw_emblem "$TMP/e.png" 36 1;   opaque_png "$TMP/e.png" "$OUT/emblem.png" 256
draw_emblem "$TMP/e2.png" 72 0;  full_rgb   "$TMP/e2.png" "$OUT/emblem@2x.png"

draw_cog "$TMP/i.png" 32 1;      opaque_png "$TMP/i.png" "$OUT/icon.png" 16 4
cp "$OUT/icon.png" "$OUT/icons/32/pellimar.png"
ico=()
for n in 16 20 24 32 40 48 64 256; do
    draw_cog "$TMP/ico$n.png" $n 0
    full_png "$TMP/ico$n.png" "$TMP/ico$n-32bit.png"
    ico+=("$TMP/ico$n-32bit.png")
done
# Windows takes the 256-pixel image as PNG, the smaller ones as 32-bit bitmaps with alpha.
"$C" "${ico[@]}" "${PNGOPT[@]}" -define png:color-type=6 -define png:bit-depth=8 "$OUT/pellimar.ico"
draw_cog "$TMP/i2.png" 64 0;     full_rgb   "$TMP/i2.png" "$OUT/icon@2x.png"
for n in 48 64 128 256; do
    draw_cog "$TMP/i$n.png" $n 0
    full_png "$TMP/i$n.png" "$OUT/icons/$n/pellimar.png"
done

echo "draw.sh: pictures written to $OUT"
