#!/usr/bin/env python3
"""Writes the pictures of the dessert photos and the album: the camera, album, bin and
arrow buttons (candy buttons of one template, a colour and an icon each), the polaroid
frame, the friendly picture shown for a photo that cannot be read, and the empty album."""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent / "assets" / "sprites"
OUTLINE = "#4A2C2A"


def candy(light, face, edge, icon, about):
    """A round candy button, 200 px: darker bottom edge, soft gradient, shine blob."""
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
<!-- {about} -->
<defs><linearGradient id="face" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{face}"/></linearGradient></defs>
<ellipse cx="100" cy="186" rx="67.2" ry="8" fill="{OUTLINE}" fill-opacity="0.18"/>
<circle cx="100" cy="109" r="84" fill="{edge}" stroke="{OUTLINE}" stroke-width="6"/>
<circle cx="100" cy="100" r="84" fill="url(#face)" stroke="{OUTLINE}" stroke-width="6"/>
<ellipse cx="53.8" cy="47.9" rx="13.4" ry="7.6" transform="rotate(-40 53.8 47.9)" fill="#FFFFFF" fill-opacity="0.9"/>
<circle cx="70" cy="33" r="4" fill="#FFFFFF" fill-opacity="0.9"/>
{icon}
</svg>
'''


CAMERA = f'''<path d="M78 62 L86 50 H114 L122 62 Z" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>
<rect x="46" y="60" width="108" height="80" rx="18" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="100" cy="100" r="29" fill="#D3ECFF" stroke="{OUTLINE}" stroke-width="5"/>
<circle cx="100" cy="100" r="16" fill="#3E9BE0" stroke="{OUTLINE}" stroke-width="4"/>
<circle cx="93" cy="93" r="5" fill="#FFFFFF"/>
<circle cx="137" cy="75" r="6" fill="#E8384F" stroke="{OUTLINE}" stroke-width="3"/>'''

ALBUM = f'''<g transform="rotate(-8 100 100)">
<rect x="56" y="46" width="88" height="104" rx="8" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="5"/>
<rect x="66" y="56" width="68" height="62" rx="4" fill="#C8F1E4" stroke="{OUTLINE}" stroke-width="3"/>
<path d="M86 96 H114 L110 114 H90 Z" fill="#FF8FB8" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<path d="M85 96 Q84 82 96 84 Q101 74 108 82 Q118 82 115 96 Z" fill="#FFF4B8" stroke="{OUTLINE}" stroke-width="3"/>
<circle cx="101" cy="74" r="5" fill="#E8384F" stroke="{OUTLINE}" stroke-width="2.5"/>
</g>'''

BIN = f'''<path d="M62 68 H138" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>
<path d="M86 66 V56 Q86 50 92 50 H108 Q114 50 114 56 V66" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linejoin="round"/>
<path d="M70 80 H130 L124 146 Q123 152 116 152 H84 Q77 152 76 146 Z" fill="#FFFFFF"/>
<path d="M90 94 V138 M110 94 V138" stroke="#E8384F" stroke-width="7" stroke-linecap="round"/>'''

ARROW_LEFT = '<path d="M116 58 L74 100 L116 142" fill="none" stroke="#FFFFFF" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'
ARROW_RIGHT = '<path d="M84 58 L126 100 L84 142" fill="none" stroke="#FFFFFF" stroke-width="22" stroke-linecap="round" stroke-linejoin="round"/>'

# The window (20, 20, 220 x 220) holds the photo: its centre is 0.2 units above the card's.
POLAROID = f'''<svg xmlns="http://www.w3.org/2000/svg" width="260" height="300" viewBox="0 0 260 300">
<!-- A polaroid card: white border, a wider bottom edge, a strip of tape; the photo sits in the window. -->
<rect x="10" y="16" width="240" height="280" rx="16" fill="{OUTLINE}" fill-opacity="0.18"/>
<rect x="6" y="6" width="248" height="284" rx="16" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="20" y="20" width="220" height="220" rx="4" fill="#FFE9F2"/>
<rect x="96" y="-2" width="68" height="22" rx="4" transform="rotate(-4 130 9)" fill="#FFF4B8" fill-opacity="0.85" stroke="#E8D28A" stroke-width="2"/>
<circle cx="58" cy="266" r="6" fill="#FF8FB8"/><circle cx="130" cy="266" r="6" fill="#FFD23F"/><circle cx="202" cy="266" r="6" fill="#7BC043"/>
</svg>
'''

CUPCAKE_FACE = f'''<path d="M70 120 H150 L140 178 Q138 186 130 186 H90 Q82 186 80 178 Z" fill="#FF8FB8" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<path d="M90 124 L96 184 M110 124 V184 M130 124 L124 184" stroke="#FFB6D0" stroke-width="5"/>
<path d="M66 122 Q58 98 84 96 Q88 70 112 76 Q132 64 142 90 Q164 96 154 122 Z" fill="#FFF4B8" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>
<circle cx="110" cy="64" r="10" fill="#E8384F" stroke="{OUTLINE}" stroke-width="5"/>
<path d="M92 104 Q97 98 102 104 M118 104 Q123 98 128 104" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>
<path d="M100 112 Q110 120 120 112" fill="none" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round"/>
<circle cx="88" cy="112" r="5" fill="#FF8FB8" fill-opacity="0.8"/><circle cx="132" cy="112" r="5" fill="#FF8FB8" fill-opacity="0.8"/>'''

MISSING = f'''<svg xmlns="http://www.w3.org/2000/svg" width="220" height="220" viewBox="0 0 220 220">
<!-- Shown where a photo cannot be read: a sleepy, smiling cupcake with a plaster, under little stars. -->
<defs><linearGradient id="sky" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#D3ECFF"/><stop offset="1" stop-color="#C8F1E4"/></linearGradient></defs>
<rect x="0" y="0" width="220" height="220" fill="url(#sky)"/>
<g transform="translate(0 6)">{CUPCAKE_FACE}</g>
<g transform="rotate(-30 142 94)"><rect x="128" y="86" width="30" height="14" rx="6" fill="#FFDCB8" stroke="{OUTLINE}" stroke-width="3"/><circle cx="138" cy="93" r="1.8" fill="{OUTLINE}"/><circle cx="148" cy="93" r="1.8" fill="{OUTLINE}"/></g>
<path d="M40 40 l5 11 11 5 -11 5 -5 11 -5 -11 -11 -5 11 -5z" fill="#FFD23F"/>
<path d="M178 52 l4 8 8 4 -8 4 -4 8 -4 -8 -8 -4 8 -4z" fill="#FFFFFF"/>
<path d="M36 150 l3 6 6 3 -6 3 -3 6 -3 -6 -6 -3 6 -3z" fill="#FFFFFF"/>
</svg>
'''

EMPTY = f'''<svg xmlns="http://www.w3.org/2000/svg" width="300" height="340" viewBox="0 0 300 340">
<!-- The empty album: a blank polaroid waiting for a dessert, a dotted cupcake in it and sparkles around. -->
<g transform="rotate(-5 150 170)">
<rect x="30" y="36" width="240" height="280" rx="16" fill="{OUTLINE}" fill-opacity="0.18"/>
<rect x="26" y="26" width="248" height="284" rx="16" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="6"/>
<rect x="40" y="40" width="220" height="220" rx="4" fill="#FFF4B8" fill-opacity="0.6"/>
<g transform="translate(40 30)" opacity="0.45">{CUPCAKE_FACE.replace('stroke-width="6"', 'stroke-width="6" stroke-dasharray="10 8"')}</g>
</g>
<path d="M262 40 l6 13 13 6 -13 6 -6 13 -6 -13 -13 -6 13 -6z" fill="#FFD23F" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<path d="M22 250 l5 10 10 5 -10 5 -5 10 -5 -10 -10 -5 10 -5z" fill="#FF8FB8" stroke="{OUTLINE}" stroke-width="3" stroke-linejoin="round"/>
<path d="M276 262 l3 7 7 3 -7 3 -3 7 -3 -7 -7 -3 7 -3z" fill="#8E5AC8"/>
</svg>
'''

FILES = {
    "FinalDecorationScene/CameraBtn": candy("#A8DCFF", "#5AB4F0", "#2F7DBA", CAMERA, "Camera: takes the dessert's photo."),
    "UI/ButtonAlbum": candy("#FFC7DC", "#FF8FB8", "#B26480", ALBUM, "Album: the saved dessert photos."),
    "UI/ButtonBin": candy("#FF9AA6", "#E8384F", "#A0243A", BIN, "Bin: deletes the photo shown."),
    "UI/ButtonArrowLeft": candy("#FFD98F", "#FFA62B", "#C7771A", ARROW_LEFT, "Arrow: the newer photo."),
    "UI/ButtonArrowRight": candy("#FFD98F", "#FFA62B", "#C7771A", ARROW_RIGHT, "Arrow: the older photo."),
    "UI/Polaroid": POLAROID,
    "UI/PhotoMissing": MISSING,
    "UI/AlbumEmpty": EMPTY,
}

if __name__ == "__main__":
    for name, text in FILES.items():
        (ROOT / (name + ".svg")).write_text(text)
