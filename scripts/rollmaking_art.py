#!/usr/bin/env python3
"""Writes the roll-making scene's per-fruit and per-syrup pictures and its scraper pass clips.

Every family (sheet, blade mix, roll; syrup layer, bottle) is one template filled with a palette,
so the fruit's colour carries from the sheet to its rolls. Run from the repository root; the output
is committed, so run it again only after changing a template or a palette.
"""
import json
import math
import os

OUTLINE = "#4A2C2A"
SPRITES = "assets/sprites/RollMaking"
ANIMS = "assets/anims"

# Fruit number -> (name, main colour, light colour, dark colour, colours of the bits).
FRUITS = [
    ("strawberry", "#E8384F", "#FFC9D2", "#C92A42", ["#E8384F", "#FFFFFF"]),
    ("mango", "#FFA62B", "#FFE0B0", "#E08A12", ["#FF8C1A", "#FFD23F"]),
    ("pineapple", "#FFD23F", "#FFF1B0", "#E0B020", ["#F5B800", "#7BC043"]),
    ("mixed fruit", "#F58A9A", "#FFE3D6", "#D9707F", ["#E8384F", "#FFA62B", "#FFD23F", "#7BC043", "#8E5AC8"]),
    ("grapes", "#8E5AC8", "#E2CFF5", "#6F42A6", ["#8E5AC8", "#B48CE0"]),
    ("apple", "#7BC043", "#DDF2C4", "#5E9E2E", ["#7BC043", "#E8384F"]),
]

# Syrup number -> (name, colour, shine colour).
SYRUPS = [
    ("chocolate", "#5A3220", "#8C5A3C"),
    ("strawberry", "#D9304A", "#F57A8C"),
    ("caramel", "#C98A2E", "#F0C070"),
    ("blueberry", "#3C4FA8", "#7A8CE0"),
]

# The sheet: 5.2 x 4.4 world units centred on (-0.5, 2.0), cut into five strips, one per pass.
SHEET_W, SHEET_H = 520, 440
SHEET_CENTRE = (-0.5, 2.0)
STRIP_W = SHEET_W / 5 / 100.0
SHEET_TOP = SHEET_CENTRE[1] + SHEET_H / 200.0
STRIP_X = [round(SHEET_CENTRE[0] - SHEET_W / 200.0 + STRIP_W * (k + 0.5), 3) for k in range(5)]
BLADE_BOTTOM = -1.14  # the scraper sprite's blade edge below its centre
ROLL_Y = 0.08


def svg(w, h, comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"<!-- {comment} -->\n{body}</svg>\n")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def bits(colours, seed, count, w, h, margin, r):
    out = []
    for i in range(count):
        # A fixed scatter (no random module), the same on every run.
        x = margin + (math.sin(seed * 12.9898 + i * 78.233) * 43758.5453 % 1) * (w - 2 * margin)
        y = margin + (math.sin(seed * 39.3468 + i * 11.135) * 24634.6345 % 1) * (h - 2 * margin)
        out.append(f'<circle cx="{abs(x):.0f}" cy="{abs(y):.0f}" r="{r}" fill="{colours[i % len(colours)]}"/>')
    return "".join(out)


def sheet(fruit, n):
    name, main, light, dark, bit = fruit
    body = (f'<defs><linearGradient id="m" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="{light}"/>'
            f'<stop offset="100%" stop-color="{main}" stop-opacity="0.85"/></linearGradient></defs>\n'
            f'<rect x="4" y="4" width="{SHEET_W - 8}" height="{SHEET_H - 8}" rx="36" fill="url(#m)" stroke="{dark}" stroke-width="6"/>\n'
            f'<g opacity="0.9">{bits(bit, n + 1, 26, SHEET_W, SHEET_H, 34, 9)}</g>\n'
            f'<path d="M40 40 Q160 20 300 30" stroke="#FFFFFF" stroke-width="12" stroke-opacity="0.7" stroke-linecap="round" fill="none"/>\n'
            f'<path d="M60 400 Q250 420 470 396" stroke="{dark}" stroke-width="5" stroke-opacity="0.35" stroke-linecap="round" fill="none"/>\n')
    return svg(SHEET_W, SHEET_H, f"The {name} mix spread flat on the cold plate, ready for syrup and rolling.", body)


def spiral(cx, cy, rx, ry, turns, phase, steps=60):
    # A spiral from the rim inwards, squashed to the roll's end face.
    pts = []
    for i in range(steps + 1):
        t = i / steps
        a = phase + t * turns * 2 * math.pi
        r = 0.88 - 0.78 * t
        pts.append(f"{cx + rx * r * math.cos(a):.1f} {cy + ry * r * math.sin(a):.1f}")
    return "M" + " L".join(pts)


# The finished roll lies across its strip; its right end faces the player and shows the swirl.
ROLL_W, ROLL_H = 150, 130
ROLL_END = (106, 65, 19, 49)


def roll(fruit):
    name, main, light, dark, bit = fruit
    cx, cy, rx, ry = ROLL_END
    # The bare plate behind the roll covers the last of its strip, edge to edge with its neighbours.
    body = (f'<defs><linearGradient id="r" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="{light}"/>'
            f'<stop offset="60%" stop-color="{main}"/><stop offset="100%" stop-color="{main}"/></linearGradient>'
            f'<radialGradient id="e" cx="45%" cy="40%" r="70%"><stop offset="0%" stop-color="#FFFFFF"/>'
            f'<stop offset="100%" stop-color="{light}"/></radialGradient></defs>\n'
            '<rect x="21" y="25" width="108" height="80" fill="#DCE6EE"/>\n'
            '<ellipse cx="72" cy="116" rx="58" ry="10" fill="#9FB0BF" fill-opacity="0.7"/>\n'
            f'<path d="M{cx} {cy - ry} H42 A19 {ry} 0 0 0 42 {cy + ry} H{cx} Z" fill="url(#r)" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'<path d="M{cx - 16} {cy - ry + 3} Q{cx - 26} {cy} {cx - 16} {cy + ry - 3}" stroke="{dark}" stroke-width="4" stroke-opacity="0.6" fill="none" stroke-linecap="round"/>\n'
            f'<g transform="translate(30 70)">{bits(bit, 3, 3, 60, 34, 8, 3.5)}</g>\n'
            f'<path d="M48 {cy - ry + 12} H{cx - 30}" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-opacity="0.85"/>\n'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#e)" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'<path d="{spiral(cx, cy, rx, ry, 2.2, 0)}" stroke="{main}" stroke-width="6" fill="none" stroke-linecap="round"/>\n')
    return svg(ROLL_W, ROLL_H, f"A finished {name} roll lying on the bare plate, its swirl facing out.", body)


def roll_syrup(s):
    name, colour, shine = s
    cx, cy, rx, ry = ROLL_END
    # Laid over the roll: the syrup between the layers of the swirl and a drizzle over the top.
    drizzle = "M40 30 " + " ".join(f"Q{44 + j * 10} {30 + (34 if j % 2 == 0 else -6)} {50 + j * 10} {34 + (j % 2) * 9}" for j in range(4))
    body = (f'<path d="{spiral(cx, cy, rx, ry, 2.2, math.pi)}" stroke="{colour}" stroke-width="6" fill="none" stroke-linecap="round"/>\n'
            f'<path d="{drizzle}" stroke="{OUTLINE}" stroke-opacity="0.45" stroke-width="15" fill="none" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{drizzle}" stroke="{colour}" stroke-width="11" fill="none" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{drizzle}" stroke="{shine}" stroke-width="2.5" fill="none" stroke-linecap="round" transform="translate(0 -2)"/>\n'
            f'<circle cx="52" cy="76" r="5" fill="{colour}"/><circle cx="74" cy="70" r="4.5" fill="{colour}"/>\n'
            f'<circle cx="{cx - 5}" cy="{cy - 16}" r="3" fill="#FFFFFF" fill-opacity="0.9"/>\n')
    return svg(ROLL_W, ROLL_H, f"{name.capitalize()} syrup swirled inside a finished roll and drizzled over it.", body)


def blade_mix(fruit):
    name, main, light, dark, _ = fruit
    # The roll as it forms: the finished roll's shape, squashed, its swirl starting at the end.
    body = (f'<defs><linearGradient id="c" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="{light}"/>'
            f'<stop offset="100%" stop-color="{main}"/></linearGradient></defs>\n'
            f'<path d="M88 6 H22 A14 20 0 0 0 22 46 H88 Z" fill="url(#c)" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>\n'
            f'<path d="M30 14 H66" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" stroke-opacity="0.8"/>\n'
            f'<ellipse cx="88" cy="26" rx="14" ry="20" fill="{light}" stroke="{OUTLINE}" stroke-width="5"/>\n'
            f'<path d="{spiral(88, 26, 14, 20, 1.6, 0, 40)}" stroke="{dark}" stroke-width="3.5" fill="none" stroke-linecap="round"/>\n')
    return svg(110, 52, f"The {name} mix curling up into a roll in front of the scraper's blade.", body)


def syrup(s):
    name, colour, shine = s
    # Thick wavy ribbons across the sheet with drops between them; the gaps let the mix show.
    ribbons = []
    for i in range(6):
        y = 40 + i * 72
        d = f"M14 {y} " + " ".join(f"Q{60 + j * 100} {y + (22 if j % 2 == 0 else -22)} {110 + j * 100} {y}" for j in range(5))
        ribbons.append(f'<path d="{d}" stroke="{colour}" stroke-width="34" fill="none" stroke-linecap="round"/>')
        ribbons.append(f'<path d="{d}" stroke="{shine}" stroke-width="8" fill="none" stroke-linecap="round" '
                       f'stroke-dasharray="30 70" transform="translate(0 -7)"/>')
    drops = "".join(f'<circle cx="{60 + (i * 97) % 420}" cy="{76 + (i % 5) * 72}" r="{12 + i % 3 * 3}" fill="{colour}"/>'
                    for i in range(12))
    body = f'<g opacity="0.92">{"".join(ribbons)}{drops}</g>\n'
    return svg(SHEET_W, SHEET_H, f"Ribbons of {name} syrup over the whole sheet.", body)


def bottle(s):
    name, colour, shine = s
    body = (f'<defs><linearGradient id="b" x1="0%" y1="0%" x2="100%" y2="0%"><stop offset="0%" stop-color="{shine}"/>'
            f'<stop offset="100%" stop-color="{colour}"/></linearGradient></defs>\n'
            f'<path d="M52 8 H68 L72 34 H48 Z" fill="#F4F8FB" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'<rect x="36" y="30" width="48" height="22" rx="8" fill="{colour}" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'<rect x="14" y="50" width="92" height="142" rx="30" fill="url(#b)" stroke="{OUTLINE}" stroke-width="6"/>\n'
            f'<circle cx="60" cy="122" r="26" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="4"/>\n'
            f'{bottle_icon(name, colour)}\n'
            f'<path d="M30 70 Q26 110 30 150" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" stroke-opacity="0.8" fill="none"/>\n')
    return svg(120, 200, f"A squeeze bottle of {name} syrup with its picture on the label.", body)


def bottle_icon(name, colour):
    if name == "chocolate":
        return (f'<rect x="46" y="108" width="28" height="28" rx="4" fill="{colour}"/>'
                f'<path d="M60 108 V136 M46 122 H74" stroke="#8C5A3C" stroke-width="3"/>')
    if name == "strawberry":
        return (f'<path d="M48 114 Q60 108 72 114 Q70 134 60 140 Q50 134 48 114 Z" fill="{colour}"/>'
                f'<path d="M50 112 L56 106 L60 112 L64 106 L70 112" stroke="#7BC043" stroke-width="4" fill="none"/>')
    if name == "caramel":
        return f'<path d="M60 104 Q72 122 70 128 Q68 140 60 140 Q52 140 50 128 Q48 122 60 104 Z" fill="{colour}"/>'
    return (f'<circle cx="52" cy="126" r="9" fill="{colour}"/><circle cx="68" cy="126" r="9" fill="{colour}"/>'
            f'<circle cx="60" cy="112" r="9" fill="{colour}"/>')


def still_pictures():
    scallops = "".join(f'<path d="M{x} 0 V90 A50 50 0 0 0 {x + 100} 90 V0 Z" fill="{"#FFDCEB" if x // 100 % 2 else "#FFFFFF"}" '
                       f'stroke="#E8A0B8" stroke-width="5"/>' for x in range(0, 1100, 100))
    write(f"{SPRITES}/Bg.svg", svg(1100, 2000, "A warm kitchen: mint tiles under a striped awning, then a wooden counter with its front edge.",
        '<defs><linearGradient id="wood" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#F6CF9C"/>'
        '<stop offset="100%" stop-color="#E2A868"/></linearGradient>'
        '<radialGradient id="glow" cx="50%" cy="45%" r="65%"><stop offset="60%" stop-color="#FFFFFF" stop-opacity="0"/>'
        '<stop offset="100%" stop-color="#A8693A" stop-opacity="0.35"/></radialGradient>'
        '<linearGradient id="front" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#D99A5B"/>'
        '<stop offset="100%" stop-color="#B77A45"/></linearGradient></defs>\n'
        '<rect width="1100" height="2000" fill="url(#wood)"/>\n'
        '<rect width="1100" height="330" fill="#C8F1E4"/>\n'
        + "".join(f'<path d="M{x} 0 V330" stroke="#B2E4D4" stroke-width="5"/>' for x in range(0, 1101, 110))
        + "".join(f'<path d="M0 {y} H1100" stroke="#B2E4D4" stroke-width="5"/>' for y in range(110, 330, 110))
        + f"\n{scallops}\n"
        + '<rect y="316" width="1100" height="34" fill="#C98F5B"/>\n'
        '<rect y="350" width="1100" height="26" fill="#B77A45" fill-opacity="0.25"/>\n'
        + "".join(f'<path d="M0 {y} H1100" stroke="#C98F5B" stroke-width="5" stroke-opacity="0.7"/>' for y in range(620, 1880, 300))
        + "".join(f'<path d="M{x0} {y} Q{x0 + 120} {y - 18} {x0 + 260} {y} T{x0 + 520} {y}" stroke="#D99A5B" stroke-width="6" fill="none" '
                  f'stroke-linecap="round" stroke-opacity="0.6"/>' for i, (x0, y) in enumerate(
                      [(80, 480), (600, 540), (260, 780), (700, 850), (60, 1080), (520, 1150), (200, 1390), (640, 1450), (90, 1700), (560, 1760)]))
        + '\n<rect width="1100" height="2000" fill="url(#glow)"/>\n'
        '<rect y="1868" width="1100" height="132" fill="url(#front)"/>\n'
        '<path d="M0 1872 H1100" stroke="#FFE2BC" stroke-width="10"/>\n'
        '<path d="M0 1884 H1100" stroke="#A8693A" stroke-width="5" stroke-opacity="0.5"/>\n'
        + "".join(f'<path d="M{x} 1900 V2000" stroke="#A8693A" stroke-width="5" stroke-opacity="0.45"/>' for x in range(275, 1100, 275))
        + '\n'))
    write(f"{SPRITES}/Tray.svg", svg(640, 560, "The cold steel plate the mix is spread and rolled on.",
        '<defs><linearGradient id="s" x1="0%" y1="0%" x2="100%" y2="100%"><stop offset="0%" stop-color="#F4F8FB"/>'
        '<stop offset="100%" stop-color="#C4D2DE"/></linearGradient></defs>\n'
        f'<rect x="6" y="14" width="628" height="540" rx="44" fill="#9FB0BF"/>\n'
        f'<rect x="6" y="6" width="628" height="536" rx="44" fill="url(#s)" stroke="{OUTLINE}" stroke-width="6"/>\n'
        '<rect x="36" y="36" width="568" height="476" rx="30" fill="#DCE6EE"/>\n'
        '<path d="M60 60 H260" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>\n'))
    # The scraped strip is the plate's inner face, so a finished strip looks like bare cold steel.
    write(f"{SPRITES}/Rolls/ScrapedStrip.svg", svg(116, 440, "Bare plate where the scraper has taken the mix away, with faint streaks.",
        '<rect width="116" height="440" fill="#DCE6EE"/>\n'
        '<path d="M30 10 V430 M58 10 V430 M86 10 V430" stroke="#C9D6E0" stroke-width="4" stroke-linecap="round"/>\n'))
    write(f"{SPRITES}/DottedLine.svg", svg(16, 440, "A dotted guide line where the scraper will cut the sheet.",
        '<path d="M8 12 V428" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" stroke-dasharray="1 24"/>\n'))
    write(f"{SPRITES}/DoneButton.svg", svg(170, 180, "A round candy-green button with a big check mark.",
        f'<circle cx="85" cy="96" r="76" fill="#4E9A2A"/>\n'
        f'<circle cx="85" cy="86" r="76" fill="#7BC043" stroke="{OUTLINE}" stroke-width="6"/>\n'
        f'<path d="M48 88 L76 116 L124 60" stroke="#FFFFFF" stroke-width="20" stroke-linecap="round" stroke-linejoin="round" fill="none"/>\n'
        '<path d="M40 50 Q60 28 88 24" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" stroke-opacity="0.7" fill="none"/>\n'))
    write(f"{SPRITES}/SyrupPanel.svg", svg(960, 250, "A wooden shelf board the syrup bottles stand on.",
        f'<rect x="6" y="22" width="948" height="222" rx="40" fill="#FFF4B8" stroke="{OUTLINE}" stroke-width="6"/>\n'
        f'<rect x="40" y="182" width="880" height="30" rx="15" fill="#C98F5B" stroke="{OUTLINE}" stroke-width="5"/>\n'
        '<path d="M60 52 H400" stroke="#FFFFFF" stroke-width="12" stroke-linecap="round"/>\n'))


def fruit_icon(name, x, y, r):
    """One piece of fruit for the bowl, centred on (x, y), about 2r across."""
    o = f'stroke="{OUTLINE}" stroke-width="4"'
    shine = f'<ellipse cx="{x - r * 0.35:.0f}" cy="{y - r * 0.4:.0f}" rx="{r * 0.22:.0f}" ry="{r * 0.14:.0f}" fill="#FFFFFF" fill-opacity="0.85"/>'
    if name == "strawberry":
        seeds = "".join(f'<circle cx="{x + dx * r:.0f}" cy="{y + dy * r:.0f}" r="2.5" fill="#FFF4B8"/>'
                        for dx, dy in ((-0.4, -0.1), (0.35, -0.15), (0, 0.25), (-0.2, 0.55), (0.25, 0.5), (0.05, -0.35)))
        return (f'<path d="M{x - r} {y - r * 0.5} Q{x} {y - r * 0.9} {x + r} {y - r * 0.5} Q{x + r * 0.9} {y + r * 0.7} {x} {y + r * 1.1} '
                f'Q{x - r * 0.9} {y + r * 0.7} {x - r} {y - r * 0.5} Z" fill="#E8384F" {o}/>{seeds}'
                f'<path d="M{x - r * 0.55} {y - r * 0.75} L{x - r * 0.15} {y - r * 0.5} L{x} {y - r * 1.05} L{x + r * 0.15} {y - r * 0.5} '
                f'L{x + r * 0.55} {y - r * 0.75}" stroke="#5E9E2E" stroke-width="7" stroke-linejoin="round" stroke-linecap="round" fill="none"/>{shine}')
    if name == "mango":
        return (f'<ellipse cx="{x}" cy="{y}" rx="{r * 1.15:.0f}" ry="{r * 0.85:.0f}" fill="#FFA62B" {o} transform="rotate(-20 {x} {y})"/>'
                f'<path d="M{x + r * 0.7:.0f} {y - r * 0.7:.0f} q10 -12 22 -6" stroke="#5E9E2E" stroke-width="6" stroke-linecap="round" fill="none"/>{shine}')
    if name == "pineapple":
        crown = "".join(f'<path d="M{x + dx} {y - r * 0.8:.0f} L{x + dx * 1.6:.0f} {y - r * 1.7:.0f}" stroke="#5E9E2E" stroke-width="8" stroke-linecap="round"/>'
                        for dx in (-8, 0, 8))
        grid = "".join(f'<path d="M{x - r * 0.6:.0f} {y + k * r * 0.35 - r * 0.2:.0f} l{r * 1.2:.0f} {r * 0.4:.0f}" stroke="#E0B020" stroke-width="3"/>'
                       for k in range(3))
        return (f'{crown}<ellipse cx="{x}" cy="{y + r * 0.1:.0f}" rx="{r * 0.8:.0f}" ry="{r:.0f}" fill="#FFD23F" {o}/>{grid}{shine}')
    if name == "grapes":
        out = []
        for gx, gy in ((-0.5, -0.45), (0.5, -0.45), (0, -0.5), (-0.25, 0.1), (0.25, 0.1), (0, 0.65), (-0.7, 0.1), (0.7, 0.1)):
            out.append(f'<circle cx="{x + gx * r:.0f}" cy="{y + gy * r:.0f}" r="{r * 0.42:.0f}" fill="#8E5AC8" {o}/>'
                       f'<circle cx="{x + gx * r - r * 0.13:.0f}" cy="{y + gy * r - r * 0.14:.0f}" r="{r * 0.1:.0f}" fill="#FFFFFF" fill-opacity="0.8"/>')
        return f'<path d="M{x} {y - r * 0.9:.0f} q4 -14 16 -18" stroke="#5E9E2E" stroke-width="6" stroke-linecap="round" fill="none"/>' + "".join(out)
    return (f'<circle cx="{x}" cy="{y}" r="{r:.0f}" fill="#7BC043" {o}/>'
            f'<path d="M{x} {y - r * 0.8:.0f} q2 -12 8 -16" stroke="{OUTLINE}" stroke-width="5" stroke-linecap="round" fill="none"/>'
            f'<path d="M{x + 6} {y - r:.0f} q16 -14 26 -2 q-14 10 -26 2 Z" fill="#5E9E2E"/>{shine}')


# What each fruit's bowl holds: (kind, x, y, radius), back to front.
BOWL_FRUIT = {
    "strawberry": [("strawberry", x, y, 36) for x, y in ((80, 78), (150, 66), (210, 80), (114, 102), (182, 104))],
    "mango": [("mango", x, y, 40) for x, y in ((88, 84), (170, 72), (132, 104), (206, 100))],
    "pineapple": [("pineapple", 136, 74, 52), ("pineapple", 70, 98, 38), ("pineapple", 206, 98, 40)],
    "mixed fruit": [("grapes", 82, 80, 42), ("mango", 176, 70, 40), ("apple", 214, 100, 36), ("strawberry", 130, 96, 38), ("pineapple", 54, 104, 30)],
    "grapes": [("grapes", 90, 76, 54), ("grapes", 186, 82, 52)],
    "apple": [("apple", x, y, 40) for x, y in ((84, 88), (160, 76), (210, 102), (124, 108))],
}


def fruit_bowl(fruit):
    name, main, light, dark, _ = fruit
    piled = "".join(fruit_icon(*f) for f in BOWL_FRUIT[name])
    body = (f'<defs><linearGradient id="w" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0%" stop-color="#FFFFFF"/>'
            f'<stop offset="100%" stop-color="{light}"/></linearGradient></defs>\n'
            '<ellipse cx="140" cy="212" rx="110" ry="14" fill="#B77A45" fill-opacity="0.45"/>\n'
            f'{piled}\n'
            f'<path d="M22 112 H258 Q252 196 176 206 H104 Q28 196 22 112 Z" fill="url(#w)" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>\n'
            f'<path d="M22 112 H258" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round"/>\n'
            f'<path d="M30 128 H250" stroke="{main}" stroke-width="10" stroke-linecap="round"/>\n'
            + "".join(f'<circle cx="{x}" cy="{y}" r="7" fill="{main}" fill-opacity="0.55"/>' for x, y in ((70, 160), (110, 176), (150, 182), (190, 174), (226, 154)))
            + '\n<path d="M44 146 Q56 176 86 190" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" stroke-opacity="0.9" fill="none"/>\n')
    return svg(280, 230, f"A bowl of {name} on the counter, the fruit the rolls are made of.", body)


def tea_towel():
    stripes = "".join(f'<rect x="{x}" y="0" width="22" height="220" fill="#FF9EBB" fill-opacity="0.55"/>' for x in range(14, 300, 44))
    stripes += "".join(f'<rect x="0" y="{y}" width="300" height="22" fill="#FF9EBB" fill-opacity="0.55"/>' for y in range(14, 220, 44))
    fringe = "".join(f'<path d="M{x} 222 v14" stroke="#FFB3C8" stroke-width="5" stroke-linecap="round"/>' for x in range(14, 300, 16))
    return svg(340, 280, "A pink checked tea towel lying folded on the counter.",
               '<defs><clipPath id="t"><rect width="300" height="220" rx="12"/></clipPath></defs>\n'
               '<g transform="translate(22 24) rotate(-8 150 110)">\n'
               '<rect x="6" y="10" width="300" height="220" rx="12" fill="#B77A45" fill-opacity="0.4"/>\n'
               f'{fringe}\n'
               '<rect width="300" height="220" rx="12" fill="#FFF1F6"/>\n'
               f'<g clip-path="url(#t)">{stripes}</g>\n'
               '<rect width="300" height="220" rx="12" fill="none" stroke="#D9707F" stroke-width="4"/>\n'
               '<path d="M0 150 Q150 134 300 150 V220 H0 Z" fill="#D9707F" fill-opacity="0.18"/>\n'
               '<path d="M0 150 Q150 134 300 150" stroke="#D9707F" stroke-width="4" fill="none"/>\n'
               '</g>\n')


def utensils():
    return svg(300, 200, "A wooden spoon and a whisk resting on the counter.",
               '<ellipse cx="150" cy="178" rx="130" ry="12" fill="#B77A45" fill-opacity="0.4"/>\n'
               '<g transform="rotate(-14 150 100)">\n'
               f'<rect x="20" y="80" width="170" height="18" rx="9" fill="#E8B27A" stroke="{OUTLINE}" stroke-width="5"/>\n'
               f'<ellipse cx="226" cy="89" rx="46" ry="30" fill="#F2C58E" stroke="{OUTLINE}" stroke-width="5"/>\n'
               '<ellipse cx="232" cy="92" rx="28" ry="16" fill="#D99A5B" fill-opacity="0.6"/>\n'
               '<path d="M36 85 H150" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-opacity="0.7"/>\n'
               '</g>\n'
               '<g transform="rotate(10 150 130)">\n'
               f'<rect x="30" y="124" width="100" height="20" rx="10" fill="#8EC9F5" stroke="{OUTLINE}" stroke-width="5"/>\n'
               + "".join(f'<path d="M128 134 Q{200} {134 + d} 262 134 Q{200} {134 - d * 0.2:.0f} 128 134" stroke="#7D8D9C" stroke-width="5" fill="none"/>'
                         for d in (-44, -22, 22, 44))
               + f'<path d="M128 134 H262" stroke="#7D8D9C" stroke-width="5"/>'
               '<path d="M44 130 H100" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-opacity="0.8"/>\n'
               '</g>\n')


def sprinkle_jar():
    dots = "".join(f'<rect x="{34 + (i * 37) % 92}" y="{96 + (i * 23) % 84}" width="14" height="5" rx="2.5" fill="{c}" '
                   f'transform="rotate({(i * 47) % 180} {41 + (i * 37) % 92} {98 + (i * 23) % 84})"/>'
                   for i, c in enumerate(["#E8384F", "#FFA62B", "#FFD23F", "#7BC043", "#8E5AC8", "#8EC9F5"] * 5))
    return svg(170, 230, "A glass jar of rainbow sprinkles with a pink lid.",
               '<ellipse cx="85" cy="214" rx="70" ry="10" fill="#B77A45" fill-opacity="0.4"/>\n'
               f'<rect x="18" y="64" width="134" height="146" rx="30" fill="#F4FBFF" fill-opacity="0.9" stroke="{OUTLINE}" stroke-width="6"/>\n'
               f'{dots}\n'
               f'<rect x="28" y="30" width="114" height="40" rx="14" fill="#FF9EBB" stroke="{OUTLINE}" stroke-width="6"/>\n'
               '<path d="M44 42 H100" stroke="#FFFFFF" stroke-width="7" stroke-linecap="round" stroke-opacity="0.8"/>\n'
               '<path d="M36 90 Q30 140 38 186" stroke="#FFFFFF" stroke-width="10" stroke-linecap="round" stroke-opacity="0.85" fill="none"/>\n')


def key(t, v, interp=None):
    k = {"time": round(t, 3), "value": v}
    if interp:
        k["interp"] = interp
    return k


def pass_clip(k):
    """One pass down strip k: the scraper appears above the strip, pushes the mix down into a roll,
    leaves the bare strip behind (ScraperMask), the roll is made (FinalRollSet, AgainScraperSet)
    and the scraper lifts away."""
    x = STRIP_X[k]
    y0 = round(SHEET_TOP - BLADE_BOTTOM, 3)
    y1 = round(ROLL_Y - BLADE_BOTTOM + 0.22, 3)
    # The strip hangs from just above the blade and grows up to the sheet's top edge.
    pivot = -1.08
    strip_end = round((SHEET_TOP - (y1 + pivot)) / (SHEET_H / 100.0), 4)
    t_in, t_sweep, t_mask, t_roll, t_again, t_end = 0.25, 1.85, 1.85, 1.95, 2.05, 2.45
    tracks = [
        {"property": "localPosition.x", "keys": [key(0, x)]},
        {"property": "localPosition.y", "keys": [key(0, y0), key(t_in, y0, "smooth"), key(t_sweep, y1), key(t_again, y1, "smooth"), key(t_end, y1 + 0.9)]},
        {"property": "alpha", "keys": [key(0, 0), key(t_in, 1), key(t_again, 1), key(t_end, 0)]},
        {"path": "Strip", "property": "localScale.y", "keys": [key(0, 0), key(t_in, 0), key(t_sweep, strip_end)]},
        {"path": "Curl", "property": "localScale.y", "keys": [key(0, 0.4), key(t_in, 0.4), key(t_sweep, 1.0)]},
        {"path": "Curl", "property": "alpha", "keys": [key(0, 0), key(t_in, 1), key(t_again - 0.01, 1), key(t_again, 0)]},
    ]
    events = [{"time": t_mask, "handler": "ScraperMask"}, {"time": t_roll, "handler": "FinalRollSet"},
              {"time": t_again, "handler": "AgainScraperSet"}]
    return {"length": t_end, "loop": False, "tracks": tracks, "events": events}


def twinkle_clip(delay):
    """A sparkle on the counter: it grows, shines and fades, then rests; `delay` staggers the sparkles."""
    t = [delay, delay + 0.45, delay + 0.9]
    return {"length": 3.0, "loop": True, "tracks": [
        {"property": "alpha", "keys": [key(0, 0), key(t[0], 0), key(t[1], 1, "smooth"), key(t[2], 0, "smooth"), key(3.0, 0)]},
        {"property": "localScale.x", "keys": [key(0, 0.4), key(t[0], 0.4), key(t[1], 1, "smooth"), key(t[2], 0.4), key(3.0, 0.4)]},
        {"property": "localScale.y", "keys": [key(0, 0.4), key(t[0], 0.4), key(t[1], 1, "smooth"), key(t[2], 0.4), key(3.0, 0.4)]},
        {"property": "localRotation", "keys": [key(0, 0), key(t[0], 0), key(t[2], 45), key(3.0, 45)]},
    ]}


def main():
    for n, fruit in enumerate(FRUITS):
        write(f"{SPRITES}/RollFullLayer/FinalMixingLayer{n}.svg", sheet(fruit, n))
        write(f"{SPRITES}/Rolls/FinalRoll{n}.svg", roll(fruit))
        write(f"{SPRITES}/Rolls/ScraperLayer{n}.svg", blade_mix(fruit))
        write(f"{SPRITES}/Counter/FruitBowl{n}.svg", fruit_bowl(fruit))
    for k, s in enumerate(SYRUPS):
        write(f"{SPRITES}/Syrup/{k}.svg", syrup(s))
        write(f"{SPRITES}/Bottles/SyrupBottle{k}.svg", bottle(s))
        write(f"{SPRITES}/Rolls/RollSyrup{k}.svg", roll_syrup(s))
    still_pictures()
    write(f"{SPRITES}/Counter/TeaTowel.svg", tea_towel())
    write(f"{SPRITES}/Counter/Utensils.svg", utensils())
    write(f"{SPRITES}/Counter/SprinkleJar.svg", sprinkle_jar())
    write(f"{SPRITES}/Counter/Sparkle.svg", svg(60, 60, "A soft four-pointed sparkle.",
        '<path d="M30 2 Q34 26 58 30 Q34 34 30 58 Q26 34 2 30 Q26 26 30 2 Z" fill="#FFFFFF"/>\n'
        '<circle cx="30" cy="30" r="7" fill="#FFF4B8"/>\n'))
    for k in range(5):
        write(f"{ANIMS}/Scraper{k}Animation.json", json.dumps(pass_clip(k), indent=1) + "\n")
    for k, delay in enumerate((0.2, 1.2, 2.0)):
        write(f"{ANIMS}/CounterTwinkle{k}Anim.json", json.dumps(twinkle_clip(delay), indent=1) + "\n")
    print("strips at x", STRIP_X, "sheet top", SHEET_TOP)


if __name__ == "__main__":
    main()
