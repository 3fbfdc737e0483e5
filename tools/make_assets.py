#!/usr/bin/python3
"""Draws the engine's and the toolkit's default images, synthesises its two sounds and builds
its pixel font.

Usage: make_assets.py OUTPUT_DIR [PART ...]   (OUTPUT_DIR is normally assets/voruda; PART is
images, sounds, font or game, all four when none is named; the game's files go beside
OUTPUT_DIR, under assets/images, assets/music and assets/sounds)

Every picture is drawn here from simple shapes so the output is reproducible: the same
script always gives the same files. Sounds are written as WAV and encoded with oggenc.
"""

import array
import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

try:
    import cairo  # only the images need it
except ImportError:
    cairo = None

# One quiet palette for everything: ink-blue greys, a parchment light and a sage accent.
INK = (0.17, 0.19, 0.23)
SLATE = (0.29, 0.32, 0.38)
MIST = (0.45, 0.49, 0.56)
PAPER = (0.86, 0.83, 0.76)
PAPER_HI = (0.95, 0.93, 0.87)
SAGE = (0.48, 0.62, 0.54)
SAGE_HI = (0.60, 0.75, 0.66)
WHITE = (1.0, 1.0, 1.0)

OUT = None


def surface(w, h, fmt=None):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32 if fmt is None else fmt, w, h)
    return s, cairo.Context(s)


def save(s, rel):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    s.write_to_png(path)


def rgb(c, color, a=1.0):
    c.set_source_rgba(color[0], color[1], color[2], a)


def rounded(c, x, y, w, h, r):
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def poly(c, pts):
    c.move_to(*pts[0])
    for p in pts[1:]:
        c.line_to(*p)
    c.close_path()


def rects(w, h, boxes, color, alpha=1.0):
    """A new w x h image with the given (x, y, width, height) boxes filled in one colour."""
    s, c = surface(w, h)
    for box in boxes:
        c.rectangle(*box)
    rgb(c, color, alpha)
    c.fill()
    return s, c


def outline(c, fill, border):
    """Fills the current path and strokes it with a one-pixel border."""
    rgb(c, fill)
    c.fill_preserve()
    rgb(c, border)
    c.set_line_width(1)
    c.stroke()


def panel(c, x, y, w, h, fill, border, r=2.0, shine=None):
    """A rounded panel with a one-pixel border, drawn on whole pixels so it slices cleanly."""
    rounded(c, x + 0.5, y + 0.5, w - 1, h - 1, r)
    outline(c, fill, border)
    if shine:
        c.move_to(x + r + 0.5, y + 1.5)
        c.line_to(x + w - r - 0.5, y + 1.5)
        rgb(c, shine, 0.6)
        c.stroke()


# Shades of a three-state button: normal, highlight, pressed.
BUTTON_STATES = [(PAPER, SLATE, PAPER_HI), (PAPER_HI, INK, WHITE), (MIST, INK, None)]


def arrow_glyph(c, cx, cy, size, direction, color):
    """A filled triangle pointing right/down/left/up, centred on (cx, cy)."""
    h = size / 2.0
    base = {"right": [(-h * 0.7, -h), (h * 0.7, 0), (-h * 0.7, h)],
            "left": [(h * 0.7, -h), (-h * 0.7, 0), (h * 0.7, h)],
            "down": [(-h, -h * 0.7), (h, -h * 0.7), (0, h * 0.7)],
            "up": [(-h, h * 0.7), (h, h * 0.7), (0, -h * 0.7)]}[direction]
    poly(c, [(cx + dx, cy + dy) for dx, dy in base])
    rgb(c, color)
    c.fill()


# ---- engine images -------------------------------------------------------------------------

def engine_button():
    s, c = surface(80, 60)
    for i, (fill, border, shine) in enumerate(BUTTON_STATES):
        panel(c, 0, i * 20, 80, 20, fill, border, 3, shine)
    save(s, "images/ui/button.png")


LOGO = [
    (0x00B922, [(50, 13), (51, 13), (87, 50), (87, 51), (51, 87), (50, 87), (13, 51), (13, 50)]),
    (0xFFC132, [(0, 0), (25, 0), (50, 13), (13, 50), (0, 25)]),
    (0xF5274E, [(100, 0), (75, 0), (51, 13), (87, 50), (100, 25)]),
    (0x3641FF, [(0, 100), (25, 100), (50, 87), (13, 51), (0, 75)]),
    (0x04CDFB, [(100, 100), (75, 100), (51, 87), (87, 51), (100, 75)]),
]


def draw_logo(c, scale):
    c.save()
    c.scale(scale, scale)
    for color, pts in LOGO:
        poly(c, pts)
        c.set_source_rgb(((color >> 16) & 255) / 255, ((color >> 8) & 255) / 255,
                         (color & 255) / 255)
        c.fill()
    c.restore()


def engine_logo():
    s, c = surface(100, 100)
    draw_logo(c, 1.0)
    save(s, "embedded/voruda_system_GraphicLogo.png")
    s, c = surface(16, 16)
    draw_logo(c, 0.16)
    save(s, "images/logo/default.png")


def mouse_cursor():
    s, c = surface(24, 32)
    body = [(0, 0), (0, 31), (7, 24), (12, 31), (15, 29), (11, 22), (23, 23)]
    poly(c, [(x + 0.5, y + 0.5) for x, y in body])
    rgb(c, INK, 0.95)
    c.fill_preserve()
    rgb(c, INK, 0.45)
    c.set_line_width(1)
    c.stroke()
    # The highlight stripe runs parallel to the diagonal edge.
    c.move_to(2.5, 6.5)
    c.line_to(12.5, 16.5)
    rgb(c, WHITE, 0.85)
    c.set_line_width(1.5)
    c.stroke()
    save(s, "embedded/voruda_input_mouse__VorMouse_GraphicCursor.png")


# Virtual pad: name, x, y, width, height, and for buttons a colour and a label.
PAD = [
    ("base", 266, 46, 84, 84, None, None),
    ("thumb", 266, 131, 52, 52, None, None),
    ("a", 0, 0, 132, 45, (0.78, 0.30, 0.30), "A"),
    ("b", 0, 46, 132, 45, (0.86, 0.74, 0.32), "B"),
    ("c", 0, 92, 132, 45, (0.36, 0.74, 0.78), "C"),
    ("down", 0, 138, 132, 45, MIST, "down"),
    ("left", 133, 0, 132, 45, MIST, "left"),
    ("right", 133, 46, 132, 45, MIST, "right"),
    ("up", 133, 92, 132, 45, MIST, "up"),
    ("x", 266, 0, 132, 45, (0.36, 0.48, 0.80), "X"),
    ("y", 133, 138, 132, 45, (0.40, 0.70, 0.42), "Y"),
]


def shade(color, f):
    return tuple(min(1.0, max(0.0, v * f)) for v in color)


def virtual_pad():
    s, c = surface(399, 183)
    lines = []
    for name, x, y, w, h, color, label in PAD:
        lines.append("%s = %d %d %d %d\r\n" % (name, x, y, w, h))
        if color is None:
            r = w / 2.0
            c.arc(x + r, y + r, r - 1, 0, 2 * math.pi)
            rgb(c, INK, 0.85)
            c.fill_preserve()
            if name == "base":
                rgb(c, PAPER, 0.9)
                c.set_line_width(2)
                c.stroke()
            else:
                c.new_path()
            continue
        for i, f in enumerate((1.0, 1.2, 0.75)):
            fx = x + i * 44
            rounded(c, fx + 2.5, y + 2.5, 39, 40, 8)
            rgb(c, shade(color, f))
            c.fill_preserve()
            rgb(c, shade(color, 0.55))
            c.set_line_width(1)
            c.stroke()
            cx, cy = fx + 22, y + 22.5
            if len(label) == 1:
                c.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
                c.set_font_size(20)
                ext = c.text_extents(label)
                c.move_to(cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing)
                rgb(c, WHITE)
                c.show_text(label)
            else:
                arrow_glyph(c, cx, cy, 18, label, WHITE)
    save(s, "embedded/voruda_system_GraphicVirtualInput.png")
    path = os.path.join(OUT, "embedded/voruda_system_VirtualInputData.txt")
    with open(path, "w", newline="") as f:
        f.write("".join(lines))


# ---- transitions -----------------------------------------------------------------------------

def tile_strip(inside, rel):
    """17 frames of 32 x 32 side by side; inside(k, x, y) says whether a pixel is white."""
    s, _ = surface(544, 32)
    data = s.get_data()
    stride = s.get_stride()
    for k in range(17):
        for y in range(32):
            for x in range(32):
                if inside(k, x, y):
                    o = y * stride + (k * 32 + x) * 4
                    data[o:o + 4] = b"\xff\xff\xff\xff"
    s.mark_dirty()
    save(s, rel)


# Squared radii that give each circle frame its opaque pixel count (0, 4, 24 ... 1024).
CIRCLE_R2 = [-1, 0.5, 6.5, 20.5, 44.5, 78.5, 116.5, 162.5, 228.5, 254.5, 288.5, 320.5,
             350.5, 396.5, 422.5, 450.5, 480.5]


def transitions():
    tile_strip(lambda k, x, y: abs(x - 15.5) < k and abs(y - 15.5) < k,
               "embedded/voruda_addons_transition_GraphicTransTileSquare.png")
    tile_strip(lambda k, x, y: k >= 1 and abs(x - 15.5) + abs(y - 15.5) <= 2 * k - 1,
               "embedded/voruda_addons_transition_GraphicTransTileDiamond.png")
    tile_strip(lambda k, x, y: (x - 15.5) ** 2 + (y - 15.5) ** 2 <= CIRCLE_R2[k],
               "embedded/voruda_addons_transition_GraphicTransTileCircle.png")
    s, _ = surface(128, 128, cairo.FORMAT_RGB24)
    data = s.get_data()
    stride = s.get_stride()
    for y in range(128):
        for x in range(128):
            t = x + y
            if t <= 84:
                v = 255
            elif t >= 170:
                v = 0
            else:
                v = int(round(127.5 * (1 + math.cos(math.pi * (t - 84) / 86.0))))
            o = y * stride + x * 4
            data[o:o + 4] = bytes((v, v, v, 255))
    s.mark_dirty()
    save(s, "embedded/voruda_addons_transition__TransitionFade_GraphicDiagonalGradient.png")


# ---- debugger icons --------------------------------------------------------------------------

def icon(name, w, h, draw):
    s, c = surface(w, h)
    c.set_line_width(1)
    c.set_line_cap(cairo.LINE_CAP_SQUARE)
    rgb(c, WHITE)
    draw(c)
    save(s, "embedded/" + name + ".png")


def lines(c, segs):
    for x0, y0, x1, y1 in segs:
        c.move_to(x0 + 0.5, y0 + 0.5)
        c.line_to(x1 + 0.5, y1 + 0.5)
    c.stroke()


def corner_arrows(c, outward):
    for sx, sy in ((0, 0), (9, 0), (0, 9), (9, 9)):
        dx = 1 if sx == 0 else -1
        dy = 1 if sy == 0 else -1
        if outward:
            lines(c, [(sx, sy, sx + 3 * dx, sy), (sx, sy, sx, sy + 3 * dy),
                      (sx, sy, sx + 3 * dx, sy + 3 * dy)])
        else:
            tx, ty = sx + 3 * dx, sy + 3 * dy
            lines(c, [(tx, ty, tx - 2 * dx, ty), (tx, ty, tx, ty - 2 * dy), (sx, sy, tx, ty)])


def debugger_icons():
    p = "voruda_system_debug_"
    icon(p + "stats__Stats_GraphicMaximizeButton", 10, 10, lambda c: corner_arrows(c, True))
    icon(p + "stats__Stats_GraphicMinimizeButton", 10, 10, lambda c: corner_arrows(c, False))
    icon(p + "interaction_tools_GraphicCursorCross", 11, 11,
         lambda c: lines(c, [(5, 0, 5, 10), (0, 5, 10, 5)]))

    def mover(c):
        lines(c, [(5, 0, 5, 10), (0, 5, 10, 5), (4, 1, 6, 1), (4, 9, 6, 9), (1, 4, 1, 6),
                  (9, 4, 9, 6)])
    icon(p + "interaction_tools_GraphicMoverTool", 11, 11, mover)

    def eraser(c):
        poly(c, [(1, 7), (6, 2), (10, 6), (5, 11)])
        c.fill()
        rgb(c, MIST)
        poly(c, [(1, 7), (3, 5), (7, 9), (5, 11)])
        c.fill()
    icon(p + "interaction_tools_GraphicEraserTool", 11, 11, eraser)

    def handle(c):
        for i in (3, 6, 9):
            rgb(c, INK, 0.8)
            lines(c, [(i + 1, 9, 9, i + 1)])
            rgb(c, WHITE, 0.85)
            lines(c, [(i, 9, 9, i)])
    icon(p + "_Window_GraphicWindowHandle", 10, 10, handle)

    def pointer(c):
        poly(c, [(1, 1), (1, 9), (3.5, 7), (5.5, 10), (7, 9), (5, 6), (8, 6)])
        c.fill_preserve()
        rgb(c, MIST)
        c.stroke()
    icon(p + "GraphicInteractive", 11, 11, pointer)
    icon(p + "GraphicCloseButton", 8, 8, lambda c: lines(c, [(1, 1, 6, 6), (6, 1, 1, 6)]))

    def tri(direction):
        return lambda c: arrow_glyph(c, 5.5, 5.5, 8, direction, WHITE)
    icon(p + "GraphicArrowRight", 11, 11, tri("right"))
    icon(p + "GraphicArrowLeft", 11, 11, tri("left"))
    icon(p + "GraphicConsole", 11, 11, lambda c: lines(c, [(2, 2, 5, 5), (5, 5, 2, 8),
                                                           (6, 8, 9, 8)]))

    def brush(c):
        c.set_line_width(2)
        c.set_line_cap(cairo.LINE_CAP_ROUND)
        c.move_to(2, 9)
        c.curve_to(4, 6, 6, 5, 9, 2)
        c.stroke()
    icon(p + "GraphicBitmapLog", 11, 11, brush)

    def watch(c):
        c.arc(4.5, 4.5, 3, 0, 2 * math.pi)
        c.stroke()
        lines(c, [(7, 7, 9, 9)])
    icon(p + "GraphicWatch", 11, 11, watch)

    def stats(c):
        for i, top in enumerate((7, 4, 1)):
            c.rectangle(1 + i * 3, top, 2, 10 - top)
        c.fill()
    icon(p + "GraphicStats", 11, 11, stats)
    icon(p + "GraphicLog", 11, 11,
         lambda c: lines(c, [(1, y, 9, y) for y in (1, 3, 5, 7, 9)]))

    def box3d(c):
        lines(c, [(1, 3, 7, 3), (7, 3, 7, 9), (7, 9, 1, 9), (1, 9, 1, 3),
                  (1, 3, 3, 1), (7, 3, 9, 1), (7, 9, 9, 7), (3, 1, 9, 1), (9, 1, 9, 7)])
    icon(p + "_VorDebugger_GraphicDrawDebug", 11, 11, box3d)
    icon(p + "_VorDebugger_GraphicVoruda", 12, 12, lambda c: draw_logo(c, 0.12))


# ---- toolkit skins ---------------------------------------------------------------------------

UI = "voruda-ui/img/"


def ui_buttons():
    for name, glyph in (("button", None), ("button_arrow_down", "down"),
                        ("button_arrow_left", "left"), ("button_arrow_right", "right"),
                        ("button_arrow_up", "up")):
        s, c = surface(18, 54)
        for i, (fill, border, shine) in enumerate(BUTTON_STATES):
            panel(c, 0, i * 18, 18, 18, fill, border, 3, shine)
            if glyph:
                arrow_glyph(c, 9, i * 18 + 9 + (1 if i == 2 else 0), 8, glyph, INK)
        save(s, UI + name + ".png")

    s, c = surface(18, 54)
    for i, (fill, border, _) in enumerate(BUTTON_STATES):
        c.rectangle(0.5, i * 18 + 0.5, 17, 17)
        outline(c, fill, border)
    save(s, UI + "button_thin.png")

    # Toggle: the three states up, then the three states down (selected).
    s, c = surface(18, 108)
    down = [(SAGE, INK, SAGE_HI), (SAGE_HI, INK, WHITE), (shade(SAGE, 0.8), INK, None)]
    for i, (fill, border, shine) in enumerate(BUTTON_STATES + down):
        panel(c, 0, i * 18, 18, 18, fill, border, 3, shine)
    save(s, UI + "button_toggle.png")


def ui_panels():
    # The drop-down's box, sliced with corners of one pixel (1,1,14,14): square corners and a
    # flat fill, so no piece of a rounded corner or a shine is stretched along its edges or
    # over its middle when the box grows.
    s, c = surface(16, 16)
    c.rectangle(0.5, 0.5, 15, 15)
    outline(c, PAPER, SLATE)
    save(s, UI + "box.png")

    s, c = surface(16, 16)
    c.rectangle(2.5, 2.5, 11, 11)
    outline(c, PAPER_HI, SLATE)
    save(s, UI + "check_box.png")

    s, c = surface(16, 16)
    c.move_to(4.5, 8.0)
    c.line_to(7.0, 10.5)
    c.line_to(11.5, 5.0)
    rgb(c, shade(SAGE, 0.7))
    c.set_line_width(2)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()
    save(s, UI + "check_mark.png")

    s, c = surface(18, 18)
    panel(c, 0, 0, 18, 18, INK, SLATE, 3, MIST)
    save(s, UI + "chrome.png")

    s, c = surface(18, 18)
    panel(c, 0, 0, 18, 18, PAPER, MIST, 3, PAPER_HI)
    save(s, UI + "chrome_light.png")

    s, c = rects(12, 12, [(0, 0, 12, 12)], SLATE)
    save(s, UI + "chrome_flat.png")

    s, c = rects(12, 12, [(0, 0, 12, 12)], INK)
    lines_rgb(c, [(0, 0, 11, 0), (0, 0, 0, 11)], shade(INK, 0.6))
    lines_rgb(c, [(1, 11, 11, 11), (11, 1, 11, 11)], MIST)
    save(s, UI + "chrome_inset.png")

    # A tab: a rounded top, open at the bottom edge; the back tab is darker and lower.
    for name, fill, top in (("tab", PAPER, 0), ("tab_back", MIST, 2)):
        s, c = surface(18, 18)
        c.move_to(0.5, 18)
        c.line_to(0.5, top + 3.5)
        c.arc(3.5, top + 3.5, 3, math.pi, 3 * math.pi / 2)
        c.arc(14.5, top + 3.5, 3, 3 * math.pi / 2, 2 * math.pi)
        c.line_to(17.5, 18)
        outline(c, fill, SLATE)
        save(s, UI + name + ".png")

    s, c = surface(16, 16)
    c.rectangle(0.5, 0.5, 15, 15)
    outline(c, WHITE, SLATE)
    save(s, UI + "swatch.png")

    s, c = rects(5, 5, [(0, 0, 5, 5)], WHITE, 0.35)
    save(s, UI + "hilight.png")

    s, _ = surface(5, 5)
    save(s, UI + "invis.png")


def lines_rgb(c, segs, color):
    rgb(c, color)
    c.set_line_width(1)
    lines(c, segs)


def ui_marks():
    s, c = surface(10, 6)
    poly(c, [(0, 0), (10, 0), (5, 6)])
    rgb(c, INK)
    c.fill()
    save(s, UI + "dropdown_mark.png")

    s, c = rects(6, 6, [(0, 2, 6, 2)], INK)
    save(s, UI + "minus_mark.png")

    s, c = rects(6, 6, [(0, 2, 6, 2), (2, 0, 2, 6)], INK)
    save(s, UI + "plus_mark.png")

    s, c = surface(11, 11)
    c.arc(5.5, 5.5, 5, 0, 2 * math.pi)
    outline(c, PAPER_HI, SLATE)
    save(s, UI + "radio.png")

    s, c = surface(11, 11)
    c.arc(5.5, 5.5, 2.5, 0, 2 * math.pi)
    rgb(c, shade(SAGE, 0.7))
    c.fill()
    save(s, UI + "radio_dot.png")

    # The pointing finger: a hand shape whose index finger points right.
    for name, size in (("finger_big", 32), ("finger_small", 16)):
        s, c = surface(size, size)
        c.scale(size / 32.0, size / 32.0)
        rounded(c, 4, 12, 14, 14, 4)
        c.rectangle(12, 12, 17, 5)
        rgb(c, PAPER_HI)
        c.fill()
        rounded(c, 4, 12, 14, 14, 4)
        c.move_to(18, 12)
        c.line_to(27, 12)
        c.arc(27, 14.5, 2.5, -math.pi / 2, math.pi / 2)
        c.line_to(18, 17)
        rgb(c, INK)
        c.set_line_width(1.5)
        c.stroke()
        lines_rgb(c, [(9, 18, 15, 18), (9, 21, 15, 21)], MIST)
        save(s, UI + name + ".png")

    # Tooltip arrows: right, down, left, up; each 15 x 15 frame points away from the box. White
    # on transparent pixels, since the tooltip tints the arrow with its box's background colour
    # (a tint can only darken).
    s, c = surface(60, 15)
    for i, d in enumerate(("right", "down", "left", "up")):
        arrow_glyph(c, i * 15 + 7.5, 7.5, 12, d, WHITE)
    save(s, UI + "tooltip_arrow.png")


# ---- sounds ----------------------------------------------------------------------------------

RATE = 22050


def tone(freq, seconds, volume, attack=0.005, partials=((1, 1.0), (2, 0.3), (3, 0.1))):
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-4.0 * t / seconds)
        v = sum(a * math.sin(2 * math.pi * freq * m * t) for m, a in partials)
        out.append(volume * env * v / 1.4)
    return out


def mix(total, parts):
    buf = [0.0] * int(RATE * total)
    for start, samples in parts:
        o = int(RATE * start)
        for i, v in enumerate(samples):
            if o + i < len(buf):
                buf[o + i] += v
    return buf


def write_ogg(samples, rel):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "sound.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000))
                                   for s in samples))
        # A fixed serial number keeps the output identical from run to run.
        subprocess.run(["oggenc", "-Q", "-q", "3", "-s", "1", "-o", path, wav], check=True)


def sounds():
    write_ogg(mix(0.15, [(0, tone(880, 0.12, 0.6))]), "sounds/beep.ogg")
    # The jingle: a rising arpeggio settling on a soft chord.
    notes = [(0.00, 523.25), (0.14, 659.25), (0.28, 783.99), (0.42, 1046.5)]
    parts = [(t, tone(f, 0.5, 0.35)) for t, f in notes]
    parts += [(0.60, tone(f, 1.1, 0.22)) for f in (523.25, 659.25, 783.99)]
    write_ogg(mix(1.8, parts), "sounds/voruda.ogg")


# ---- the pixel font ----------------------------------------------------------------------------

# "Pixel Small": a monospaced font of whole-pixel squares. At size 8 one pixel is 128 of the
# 1024 units per em, every glyph advances 6 pixels and is drawn within the 5 columns on the
# left, 7 rows above the baseline and 2 below it, so neighbours never touch and each pixel is
# either fully inked or empty. Each glyph below is its rows from the top, '#' inked; a glyph of
# 7 rows has nothing below the baseline.
PX = 128
ADVANCE = 6
ASCENT_ROWS = 7
DESCENT_ROWS = 2

GLYPHS = {
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
    "!": ["..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."],
    '"': [".#.#.", ".#.#.", ".#.#.", ".....", ".....", ".....", "....."],
    "#": [".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."],
    "$": ["..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."],
    "%": ["##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"],
    "&": [".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"],
    "'": ["..#..", "..#..", "..#..", ".....", ".....", ".....", "....."],
    "(": ["...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."],
    ")": [".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."],
    "*": [".....", "..#..", "#.#.#", ".###.", "#.#.#", "..#..", "....."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    ",": [".....", ".....", ".....", ".....", ".....", "..##.", "..##.", "...#.", "..#.."],
    "-": [".....", ".....", ".....", "#####", ".....", ".....", "....."],
    ".": [".....", ".....", ".....", ".....", ".....", ".##..", ".##.."],
    "/": [".....", "....#", "...#.", "..#..", ".#...", "#....", "....."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "7": ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    "8": [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    "9": [".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."],
    ":": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."],
    ";": [".....", ".##..", ".##..", ".....", ".##..", ".##..", "..#..", ".#..."],
    "<": ["...#.", "..#..", ".#...", "#....", ".#...", "..#..", "...#."],
    "=": [".....", ".....", "#####", ".....", "#####", ".....", "....."],
    ">": [".#...", "..#..", "...#.", "....#", "...#.", "..#..", ".#..."],
    "?": [".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."],
    "@": [".###.", "#...#", "....#", ".##.#", "#.#.#", "#.#.#", ".###."],
    "A": [".###.", "#...#", "#...#", "#...#", "#####", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "H": ["#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "J": ["..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#.."],
    "Z": ["#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"],
    "[": [".###.", ".#...", ".#...", ".#...", ".#...", ".#...", ".###."],
    "\\": [".....", "#....", ".#...", "..#..", "...#.", "....#", "....."],
    "]": [".###.", "...#.", "...#.", "...#.", "...#.", "...#.", ".###."],
    "^": ["..#..", ".#.#.", "#...#", ".....", ".....", ".....", "....."],
    "_": [".....", ".....", ".....", ".....", ".....", ".....", ".....", "#####"],
    "`": [".#...", "..#..", "...#.", ".....", ".....", ".....", "....."],
    "a": [".....", ".....", ".###.", "....#", ".####", "#...#", ".####"],
    "b": ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "####."],
    "c": [".....", ".....", ".###.", "#....", "#....", "#...#", ".###."],
    "d": ["....#", "....#", ".##.#", "#..##", "#...#", "#...#", ".####"],
    "e": [".....", ".....", ".###.", "#...#", "#####", "#....", ".###."],
    "f": ["..##.", ".#..#", ".#...", "###..", ".#...", ".#...", ".#..."],
    "g": [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    "h": ["#....", "#....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "i": ["..#..", ".....", ".##..", "..#..", "..#..", "..#..", ".###."],
    "j": ["...#.", ".....", "..##.", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."],
    "k": ["#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."],
    "l": [".##..", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "m": [".....", ".....", "##.#.", "#.#.#", "#.#.#", "#...#", "#...#"],
    "n": [".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"],
    "o": [".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."],
    "p": [".....", ".....", "####.", "#...#", "#...#", "#...#", "####.", "#....", "#...."],
    "q": [".....", ".....", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#"],
    "r": [".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."],
    "s": [".....", ".....", ".####", "#....", ".###.", "....#", "####."],
    "t": [".#...", ".#...", "###..", ".#...", ".#...", ".#..#", "..##."],
    "u": [".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"],
    "v": [".....", ".....", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "w": [".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    "x": [".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"],
    "y": [".....", ".....", "#...#", "#...#", "#...#", "#...#", ".####", "....#", ".###."],
    "z": [".....", ".....", "#####", "...#.", "..#..", ".#...", "#####"],
    "{": ["...##", "..#..", "..#..", ".#...", "..#..", "..#..", "...##"],
    "|": ["..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "}": ["##...", "..#..", "..#..", "...#.", "..#..", "..#..", "##..."],
    "~": [".....", ".....", ".#...", "#.#.#", "...#.", ".....", "....."],
    "\u2018": ["...#.", "..#..", "..#..", ".....", ".....", ".....", "....."],
    "\u2019": ["..#..", "..#..", ".#...", ".....", ".....", ".....", "....."],
    "\u201c": ["..#.#", ".#.#.", ".#.#.", ".....", ".....", ".....", "....."],
    "\u201d": [".#.#.", ".#.#.", "#.#..", ".....", ".....", ".....", "....."],
}

# The glyph drawn for characters the font lacks, when a renderer asks for it at all: an empty box.
NOTDEF = ["#####", "#...#", "#...#", "#...#", "#...#", "#...#", "#####"]


def glyph_outline(rows):
    """The glyph as one rectangle contour per horizontal run of inked pixels, clockwise."""
    from fontTools.pens.ttGlyphPen import TTGlyphPen

    assert len(rows) <= ASCENT_ROWS + DESCENT_ROWS and all(len(r) == 5 for r in rows), rows
    pen = TTGlyphPen(None)
    for i, row in enumerate(rows):
        top = (ASCENT_ROWS - i) * PX
        x = 0
        while x < len(row):
            if row[x] != "#":
                x += 1
                continue
            end = x
            while end < len(row) and row[end] == "#":
                end += 1
            pen.moveTo((x * PX, top - PX))
            pen.lineTo((x * PX, top))
            pen.lineTo((end * PX, top))
            pen.lineTo((end * PX, top - PX))
            pen.closePath()
            x = end
    return pen.glyph()


def pixel_font():
    from fontTools.fontBuilder import FontBuilder

    chars = sorted(GLYPHS)
    names = [".notdef"] + ["uni%04X" % ord(ch) for ch in chars]
    fb = FontBuilder(unitsPerEm=8 * PX, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({ord(ch): "uni%04X" % ord(ch) for ch in chars})
    glyphs = {".notdef": glyph_outline(NOTDEF)}
    for ch in chars:
        glyphs["uni%04X" % ord(ch)] = glyph_outline(GLYPHS[ch])
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (ADVANCE * PX, glyphs[n].xMin if glyphs[n].numberOfContours else 0)
                               for n in names})
    ascent, descent = ASCENT_ROWS * PX, DESCENT_ROWS * PX
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
    fb.setupNameTable({
        "familyName": "Pixel",
        "styleName": "Small",
        "uniqueFontIdentifier": "Quillfen: Pixel Small",
        "fullName": "Pixel Small",
        "psName": "Pixel-Small",
        "version": "Version 1.000",
        "copyright": "Drawn for Quillfen by its developers; under the project's own licence.",
    })
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
                usWinAscent=ascent, usWinDescent=descent, sxHeight=5 * PX, sCapHeight=7 * PX,
                achVendID="QFEN", fsType=0)
    fb.font["OS/2"].panose["bProportion"] = 9  # monospaced
    fb.setupPost(isFixedPitch=1)
    # A fixed date (2021-01-01, in seconds since 1904) keeps the file the same from run to run.
    fb.font["head"].created = 3692304000
    fb.font["head"].modified = 3692304000
    fb.font.recalcTimestamp = False
    path = os.path.join(OUT, "fonts", "pixelsmall.ttf")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    fb.save(path)



# ---- the game's assets ---------------------------------------------------------------------------
#
# The interrogation game's 48 images, 6 music tracks and 6 sound effects, written under
# assets/images, assets/music and assets/sounds (beside assets/voruda), and a contact sheet of
# every image at 2x with its name (build/game-contact-sheet.png, not shipped). The pictures are
# pixel art: each is painted pixel by pixel on a small canvas (whole pixels, no smoothing) in one
# muted olive palette, and every random choice comes from a generator seeded by the picture's
# name, so each run gives the same files.

GAME_OUT = None

# The olive palette: the window's light 0xD2DBB5, the disclaimer's 0x727C58 and the transition's
# 0x545D3E, with darker and lighter steps and a few muted accents.
OL_LIGHT = (0xD2, 0xDB, 0xB5)
OL_PALE = (0xE8, 0xEC, 0xD2)
OL_MID = (0x72, 0x7C, 0x58)
OL_DARK = (0x54, 0x5D, 0x3E)
OL_DEEP = (0x3A, 0x41, 0x29)
OL_NIGHT = (0x25, 0x2A, 0x1A)
OL_BLACK = (0x16, 0x19, 0x10)
BOX_FILL = (0x34, 0x3A, 0x26)
BOX_LINE = (0xC8, 0xD1, 0xA8)
WOOD = (0x6E, 0x5F, 0x3F)
WOOD_HI = (0x86, 0x76, 0x50)
WOOD_LO = (0x52, 0x46, 0x2E)
SKIN = (0xB4, 0x93, 0x6C)
SKIN_HI = (0xC8, 0xA8, 0x80)
SKIN_LO = (0x8C, 0x70, 0x50)
SKIN_DEEP = (0x66, 0x50, 0x38)
HAIR = (0xC4, 0xC2, 0xB2)
HAIR_LO = (0x94, 0x93, 0x86)
MANILA = (0xB8, 0xAE, 0x7E)
MANILA_LO = (0x94, 0x8A, 0x5E)
PAPER_G = (0xE2, 0xE0, 0xC8)
METAL = (0x4A, 0x4E, 0x46)
METAL_HI = (0x78, 0x7C, 0x70)
RUST = (0x8A, 0x4A, 0x38)
BRUISE = (0x6E, 0x56, 0x66)
BLOOD = (0x7A, 0x30, 0x28)
GLOW = (0xF2, 0xEC, 0xB8)
EMBER = (0xE0, 0x7A, 0x3A)


class Px:
    """A w x h canvas of straight (not premultiplied) RGBA pixels, painted on whole pixels."""

    def __init__(self, w, h, fill=None):
        self.w, self.h = w, h
        self.p = [(0, 0, 0, 0)] * (w * h) if fill is None else [tuple(fill) + (255,)] * (w * h)

    def put(self, x, y, col, a=255):
        x, y = int(x), int(y)
        if not (0 <= x < self.w and 0 <= y < self.h) or a <= 0:
            return
        if a >= 255:
            self.p[y * self.w + x] = (col[0], col[1], col[2], 255)
            return
        r, g, b, da = self.p[y * self.w + x]
        sa = a / 255.0
        oa = sa + da / 255.0 * (1 - sa)
        if oa <= 0:
            return
        mixc = lambda s, d: int(round((s * sa + d * (da / 255.0) * (1 - sa)) / oa))
        self.p[y * self.w + x] = (mixc(col[0], r), mixc(col[1], g), mixc(col[2], b), int(round(oa * 255)))

    def get(self, x, y):
        return self.p[y * self.w + x]

    def rect(self, x, y, w, h, col, a=255):
        for yy in range(int(y), int(y + h)):
            for xx in range(int(x), int(x + w)):
                self.put(xx, yy, col, a)

    def ellipse(self, cx, cy, rx, ry, col, a=255):
        for yy in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for xx in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (xx + 0.5 - cx) / rx, (yy + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0:
                    self.put(xx, yy, col, a)

    def poly(self, pts, col, a=255):
        ys = [p[1] for p in pts]
        for yy in range(int(min(ys)), int(max(ys)) + 1):
            cy = yy + 0.5
            xs = []
            for i in range(len(pts)):
                (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % len(pts)]
                if (y0 <= cy < y1) or (y1 <= cy < y0):
                    xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for xx in range(int(math.ceil(xs[i] - 0.5)), int(math.ceil(xs[i + 1] - 0.5))):
                    self.put(xx, yy, col, a)

    def line(self, x0, y0, x1, y1, col, a=255, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)
            o = width // 2
            for dy in range(width):
                for dx in range(width):
                    self.put(x + dx - o, y + dy - o, col, a) if a >= 255 else None
            if a < 255:
                self.put(x, y, col, a)

    def band(self, x0, y0, x1, y1, w0, w1, col):
        """A tapered stroke (a limb) from (x0, y0), w0 wide, to (x1, y1), w1 wide."""
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1
        nx, ny = -dy / n, dx / n
        self.poly([(x0 + nx * w0 / 2, y0 + ny * w0 / 2), (x1 + nx * w1 / 2, y1 + ny * w1 / 2),
                   (x1 - nx * w1 / 2, y1 - ny * w1 / 2), (x0 - nx * w0 / 2, y0 - ny * w0 / 2)], col)

    def outline(self, col, a=255):
        """Draws a one-pixel line around every opaque shape, outside it."""
        solid = [px[3] > 128 for px in self.p]
        for y in range(self.h):
            for x in range(self.w):
                if solid[y * self.w + x]:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < self.w and 0 <= yy < self.h and solid[yy * self.w + xx]:
                        self.put(x, y, col, a)
                        break

    def blit(self, other, ox, oy, alpha=1.0):
        for y in range(other.h):
            for x in range(other.w):
                r, g, b, a = other.p[y * other.w + x]
                if a:
                    self.put(ox + x, oy + y, (r, g, b), int(a * alpha))

    def scaled(self, k):
        out = Px(self.w * k, self.h * k)
        for y in range(out.h):
            row = y // k * self.w
            for x in range(out.w):
                out.p[y * out.w + x] = self.p[row + x // k]
        return out

    def surface(self):
        s = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.w, self.h)
        stride = s.get_stride()
        data = bytearray(stride * self.h)
        for y in range(self.h):
            for x in range(self.w):
                r, g, b, a = self.p[y * self.w + x]
                o = y * stride + x * 4
                data[o:o + 4] = bytes((b * a // 255, g * a // 255, r * a // 255, a))
        s.get_data()[:] = bytes(data)
        s.mark_dirty()
        return s


GAME_IMAGES = {}


def shade_of(col, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in col)


def glyph(px, ch, x, y, col, k=1):
    """Paints one glyph of the pixel font's table at scale k (k x k blocks)."""
    for r, row in enumerate(GLYPHS[ch]):
        for c, bit in enumerate(row):
            if bit == "#":
                px.rect(x + c * k, y + r * k, k, k, col)


def label(px, text, x, y, col, k=1):
    for i, ch in enumerate(text):
        glyph(px, ch, x + i * 6 * k, y, col, k)


def game_image(name, px):
    GAME_IMAGES[name] = px
    path = os.path.join(GAME_OUT, "images", name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    px.surface().write_to_png(path)


def speckle(px, rnd, x, y, w, h, col, count, a=255):
    for _ in range(count):
        px.put(x + rnd.randrange(w), y + rnd.randrange(h), col, a)


# -- the interrogation room --

def g_tembok():
    rnd = random.Random("tembok")
    px = Px(480, 270, OL_MID)
    # Plaster panels: a lighter upper wall, a darker dado below a rail at y 150.
    for y in range(270):
        for x in range(480):
            base = OL_MID if y < 150 else OL_DARK
            f = 1.0 + 0.05 * math.sin(x * 0.021 + y * 0.013) + rnd.uniform(-0.03, 0.03)
            px.put(x, y, shade_of(base, f))
    for x in range(0, 480, 96):
        px.rect(x, 0, 1, 150, shade_of(OL_MID, 0.86))
        px.rect(x + 1, 0, 1, 150, shade_of(OL_MID, 1.08))
    px.rect(0, 148, 480, 2, OL_DEEP)
    px.rect(0, 150, 480, 3, shade_of(OL_MID, 1.15))
    px.rect(0, 153, 480, 1, OL_DEEP)
    for x in range(0, 480, 40):
        px.rect(x, 154, 1, 116, shade_of(OL_DARK, 0.85))
    # Cracks and stains.
    for sx, sy, n in ((60, 20, 28), (400, 60, 22), (330, 110, 14)):
        x, y = sx, sy
        for _ in range(n):
            px.put(x, y, OL_DEEP)
            x += rnd.choice((-1, 0, 1))
            y += 1
    for _ in range(6):
        cx, cy = rnd.randrange(20, 460), rnd.randrange(10, 140)
        px.ellipse(cx, cy, rnd.randrange(6, 16), rnd.randrange(4, 10), OL_DEEP, 40)
    # A small barred vent high on the wall, right.
    px.rect(372, 22, 40, 24, OL_DEEP)
    px.rect(374, 24, 36, 20, OL_NIGHT)
    for x in range(376, 410, 6):
        px.rect(x, 24, 2, 20, METAL)
    # The edges darken toward the corners, drawn into the wall itself.
    for y in range(270):
        for x in range(480):
            d = max(abs(x - 240) / 240.0, abs(y - 110) / 160.0)
            if d > 0.6:
                px.put(x, y, OL_NIGHT, int(min(1.0, (d - 0.6) / 0.4) * 150) // 15 * 15)
    game_image("tembok", px)


def g_kursi():
    px = Px(50, 80)
    for x0 in (0, 43):
        px.rect(x0, 4, 7, 76, WOOD_LO)
        px.rect(x0 + 1, 4, 2, 76, WOOD)
    px.rect(0, 0, 50, 11, WOOD)
    px.rect(1, 1, 48, 2, WOOD_HI)
    px.rect(0, 10, 50, 1, WOOD_LO)
    px.rect(4, 30, 42, 6, WOOD_LO)
    px.rect(4, 30, 42, 1, WOOD)
    for x in (0, 49):
        px.put(x, 0, (0, 0, 0), 0)
    px.p[0] = px.p[49] = (0, 0, 0, 0)
    game_image("kursi", px)


def dukun(name, eyes="open", mouth="shut", bruise=0, dead=False):
    rnd = random.Random("dukun")
    px = Px(102, 112)
    tilt = 7 if dead else 0          # the head falls to his right when knocked out
    drop = 9 if dead else 0
    # Shoulders and a dark collarless shirt with a bead necklace.
    px.poly([(4, 112), (10, 84), (28, 72), (74, 72), (92, 84), (98, 112)], OL_NIGHT)
    px.poly([(14, 112), (18, 88), (30, 78), (40, 76), (40, 112)], OL_BLACK)
    px.poly([(36, 72), (66, 72), (60, 86), (51, 92), (42, 86)], SKIN_LO)   # the neck's open collar
    for i in range(11):
        t = i / 10.0
        bx = 38 + 26 * t
        by = 84 + 10 * math.sin(math.pi * t)
        px.rect(round(bx), round(by), 2, 2, RUST if i % 2 else OL_LIGHT)
    # Neck.
    px.rect(42, 58 + drop // 2, 18, 18, SKIN_LO)
    px.rect(42, 58 + drop // 2, 3, 18, SKIN_DEEP)
    hx, hy = 51 + tilt, 36 + drop     # the head's centre
    # Long grey hair behind the head.
    px.poly([(hx - 19, hy - 8), (hx + 19, hy - 8), (hx + 20, hy + 22), (hx - 20, hy + 22)], HAIR_LO)
    # The face.
    px.ellipse(hx, hy, 18, 24, SKIN)
    px.ellipse(hx - 5, hy - 6, 9, 12, SKIN_HI)
    px.ellipse(hx + 13, hy + 4, 5, 14, SKIN_LO)
    # The headcloth: a dark band with a faded pattern, its knot on the left.
    px.poly([(hx - 20, hy - 10), (hx - 16, hy - 24), (hx, hy - 28), (hx + 16, hy - 24), (hx + 20, hy - 10)], OL_DEEP)
    for i in range(-16, 18, 5):
        px.put(hx + i, hy - 18, OL_MID)
        px.put(hx + i + 2, hy - 14, OL_MID)
    px.rect(hx - 20, hy - 11, 40, 2, OL_DARK)
    px.rect(hx - 22, hy - 14, 4, 5, OL_DEEP)          # the knot, and its two ends hanging
    px.rect(hx - 23, hy - 9, 2, 7, OL_DEEP)
    px.rect(hx - 20, hy - 9, 2, 5, OL_DARK)
    # Hair at the temples.
    px.rect(hx - 19, hy - 9, 3, 14, HAIR)
    px.rect(hx + 16, hy - 9, 3, 14, HAIR)
    # Brows, eyes, wrinkles.
    ey = hy - 2
    for s in (-1, 1):
        ex = hx + s * 7
        px.rect(ex - 4, ey - 4, 8, 2, HAIR)
        if dead:
            # Crossed eyes: little x marks.
            for d in range(-2, 3):
                px.put(ex + d, ey + d, OL_BLACK)
                px.put(ex + d, ey - d, OL_BLACK)
        elif eyes == "open":
            px.rect(ex - 3, ey, 6, 2, OL_PALE)
            px.rect(ex - 1 + s, ey, 2, 2, OL_BLACK)
            px.rect(ex - 3, ey + 2, 6, 1, SKIN_LO)
        else:
            px.rect(ex - 3, ey + 1, 6, 1, SKIN_DEEP)
        px.put(ex + s * 5, ey + 1, SKIN_LO)
        px.put(ex + s * 5, ey + 3, SKIN_LO)
    px.rect(hx - 8, hy - 8, 16, 1, SKIN_LO)     # a furrowed forehead
    # Nose.
    px.rect(hx - 1, hy - 1, 3, 9, SKIN_LO)
    px.rect(hx - 3, hy + 7, 7, 2, SKIN_DEEP)
    # Cheek lines.
    px.line(hx - 8, hy + 6, hx - 10, hy + 14, SKIN_LO)
    px.line(hx + 8, hy + 6, hx + 10, hy + 14, SKIN_LO)
    # Moustache and a thin grey beard.
    px.poly([(hx - 9, hy + 12), (hx + 9, hy + 12), (hx + 11, hy + 16), (hx - 11, hy + 16)], HAIR)
    px.poly([(hx - 7, hy + 19), (hx + 7, hy + 19), (hx + 3, hy + 30), (hx - 3, hy + 30)], HAIR_LO)
    # Mouth.
    my = hy + 17
    if dead:
        px.rect(hx - 4, my, 8, 2, SKIN_DEEP)
        px.rect(hx + 2, my + 2, 2, 3, BLOOD)
    elif mouth == "shut":
        px.rect(hx - 5, my, 10, 1, SKIN_DEEP)
    elif mouth == "half":
        px.rect(hx - 5, my - 1, 10, 3, OL_BLACK)
        px.rect(hx - 4, my - 1, 8, 1, OL_PALE)
    else:
        px.rect(hx - 5, my - 1, 10, 5, OL_BLACK)
        px.rect(hx - 4, my - 1, 8, 1, OL_PALE)
        px.rect(hx - 3, my + 3, 6, 1, BLOOD)
    # Bruises.
    if bruise >= 1 or dead:
        px.ellipse(hx - 9, hy + 1, 5, 4, BRUISE, 170)
        px.rect(hx + 12, hy - 6, 2, 3, BLOOD)
    if bruise >= 2 or dead:
        px.ellipse(hx + 8, hy + 4, 6, 5, BRUISE, 200)
        px.ellipse(hx - 10, hy + 8, 4, 3, BRUISE, 200)
        px.rect(hx - 2, hy + 9, 2, 4, BLOOD)
        px.line(hx - 14, hy - 8, hx - 11, hy - 4, BLOOD)
    game_image(name, px)


def g_dukun():
    dukun("dukun_normal")
    dukun("dukun_ketip", eyes="closed")
    dukun("dukun_ngomong1", mouth="half")
    dukun("dukun_ngomong2", mouth="open")
    dukun("dukun_luka1", bruise=1, mouth="half")
    dukun("dukun_luka2", bruise=2, eyes="closed", mouth="half")
    dukun("dukun_mati", dead=True)


def g_meja():
    rnd = random.Random("meja")
    px = Px(480, 70, WOOD)
    for y in range(70):
        f = 0.92 + 0.12 * (1 - y / 70.0)
        for x in range(480):
            g = math.sin(x * 0.05 + math.sin(y * 0.3 + x * 0.004) * 3) * 0.04
            px.put(x, y, shade_of(WOOD, f + g + rnd.uniform(-0.015, 0.015)))
    px.rect(0, 0, 480, 2, WOOD_HI)
    px.rect(0, 2, 480, 1, WOOD_LO)
    for y in (22, 46):
        px.rect(0, y, 480, 1, WOOD_LO)
    for x in (0, 479):
        px.rect(x, 0, 1, 70, WOOD_LO)
    for _ in range(14):
        x, y = rnd.randrange(480), rnd.randrange(4, 70)
        px.rect(x, y, rnd.randrange(6, 20), 1, WOOD_LO)
    game_image("meja", px)


def folder_stack(name, w, h, n, seed):
    rnd = random.Random(seed)
    px = Px(w, h)
    y = h
    for i in range(n):
        t = rnd.randrange(5, 9)
        y -= t
        dx = rnd.randrange(0, 5)
        col = MANILA if i % 3 else shade_of(MANILA, 0.85)
        if i % 4 == 2:
            col = shade_of(OL_MID, 1.1)
        px.rect(dx, y, w - 6, t, col)
        px.rect(dx, y, w - 6, 1, shade_of(col, 1.15))
        px.rect(dx, y + t - 1, w - 6, 1, shade_of(col, 0.7))
        if rnd.random() < 0.5:
            px.rect(dx + rnd.randrange(4, 20), y + 1, rnd.randrange(10, 24), 2, PAPER_G)
        if y < 10:
            break
    px.rect(0, h - 1, w, 1, OL_NIGHT)
    px.outline(OL_NIGHT, 150)
    game_image(name, px)


def g_props():
    folder_stack("file1", 56, 60, 9, "file1")
    folder_stack("file2", 50, 56, 8, "file2")
    # The ashtray: a shallow metal dish with two butts.
    px = Px(32, 16)
    px.ellipse(16, 9, 16, 7, METAL)
    px.ellipse(16, 8, 15, 6, METAL_HI)
    px.ellipse(16, 8, 11, 4, OL_NIGHT)
    px.rect(9, 7, 7, 2, PAPER_G)
    px.rect(9, 7, 2, 2, MANILA_LO)
    px.rect(18, 8, 6, 2, PAPER_G)
    px.rect(22, 8, 2, 2, OL_BLACK)
    px.rect(3, 6, 3, 1, METAL)
    game_image("asbak", px)
    # The mug; its steam rises above the rim (the smoke sprite stands there).
    px = Px(20, 24)
    px.rect(2, 6, 13, 17, OL_PALE)
    px.rect(2, 6, 3, 17, OL_LIGHT)
    px.rect(12, 6, 3, 17, shade_of(OL_LIGHT, 0.8))
    px.ellipse(8.5, 6, 6.5, 2.5, OL_LIGHT)
    px.ellipse(8.5, 6, 5, 1.6, (0x3A, 0x28, 0x18))
    px.rect(15, 10, 4, 2, OL_PALE)
    px.rect(17, 10, 2, 9, OL_PALE)
    px.rect(15, 17, 4, 2, OL_PALE)
    px.rect(3, 22, 11, 1, shade_of(OL_LIGHT, 0.7))
    px.outline(OL_NIGHT)
    game_image("kopi", px)
    # A pistol lying on its side, muzzle left.
    px = Px(44, 20)
    px.rect(2, 4, 32, 7, METAL)
    px.rect(2, 4, 32, 2, METAL_HI)
    px.rect(2, 7, 28, 1, OL_NIGHT)
    px.poly([(24, 10), (36, 10), (41, 18), (32, 19)], WOOD_LO)
    px.rect(33, 11, 5, 5, WOOD)
    px.rect(19, 11, 7, 4, METAL)
    px.rect(21, 11, 3, 3, OL_NIGHT)
    px.rect(32, 2, 3, 3, METAL)
    px.outline(OL_BLACK)
    game_image("pistol", px)
    # A cigarette pack, top down, two cigarettes out.
    px = Px(26, 16)
    px.rect(1, 4, 22, 11, OL_PALE)
    px.rect(1, 4, 22, 4, (0x8A, 0x3E, 0x30))
    px.rect(9, 9, 6, 4, (0x8A, 0x3E, 0x30))
    px.rect(14, 1, 10, 2, PAPER_G)
    px.rect(14, 1, 3, 2, MANILA)
    px.rect(16, 0, 10, 1, PAPER_G)
    px.outline(OL_NIGHT)
    game_image("rokok", px)
    # A matchbox, a match beside it.
    px = Px(18, 12)
    px.rect(1, 2, 14, 8, MANILA)
    px.rect(1, 2, 14, 1, shade_of(MANILA, 1.15))
    px.rect(3, 4, 10, 4, (0x6A, 0x3A, 0x2C))
    px.rect(5, 5, 6, 2, OL_PALE)
    px.rect(1, 10, 16, 1, WOOD_HI)
    px.rect(15, 10, 2, 1, RUST)
    px.outline(OL_NIGHT)
    game_image("korek", px)


def sleeve(px, pts):
    px.poly(pts, OL_DEEP)


def fist(px, x, y, s=1.0, knuckles=True):
    """A clenched fist seen from the knuckles, about 28 x 24 at scale 1."""
    w, h = int(28 * s), int(24 * s)
    px.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, SKIN)
    px.ellipse(x + w / 2 - 3, y + h / 2 - 3, w / 3, h / 3, SKIN_HI)
    if knuckles:
        for i in range(4):
            kx = x + 4 + i * (w - 8) / 3.0
            px.rect(round(kx) - 1, y + h // 3, 2, h // 2, SKIN_LO)
    px.rect(x + 2, y + h - 5, w - 6, 2, SKIN_DEEP)


def resting_hand():
    """The interrogator's right hand flat on the table, palm down, fingers toward the upper left,
    the sleeve coming in from the bottom right."""
    px = Px(80, 48)
    px.band(54, 30, 84, 52, 22, 30, OL_DEEP)          # the jacket sleeve
    px.band(54, 30, 60, 35, 22, 23, OL_DARK)          # its cuff
    px.band(44, 24, 54, 30, 18, 20, SKIN_LO)          # the wrist
    px.poly([(18, 12), (44, 8), (54, 24), (46, 34), (22, 32)], SKIN)   # the back of the hand
    px.poly([(22, 14), (40, 11), (46, 20), (26, 24)], SKIN_HI)
    for k, fy in enumerate((11, 17, 23, 29)):
        x0 = 6 + k
        px.rect(x0, fy, 16 - k, 5, SKIN)
        px.rect(x0, fy, 16 - k, 1, SKIN_HI)
        px.rect(x0 - 1, fy + 1, 1, 3, SKIN)
        px.rect(x0, fy + 5, 16 - k, 1, SKIN_DEEP)
        px.rect(x0 + 12 - k, fy + 1, 2, 2, SKIN_HI)     # the knuckle
    px.band(40, 32, 28, 40, 7, 6, SKIN_LO)            # the thumb, tucked under
    px.rect(27, 38, 4, 3, SKIN)
    px.outline(OL_BLACK, 220)
    return px


def mirrored(px):
    out = Px(px.w, px.h)
    for y in range(px.h):
        out.p[y * px.w:(y + 1) * px.w] = px.p[y * px.w:(y + 1) * px.w][::-1]
    return out


def g_hands():
    game_image("righthand", resting_hand())
    # The left hand, the mirror of the right, a lit cigarette between two fingers, its glowing
    # tip at (66, 4), just under where the scene spawns the smoke.
    px = mirrored(resting_hand())
    px.line(57, 15, 65, 5, PAPER_G, width=2)
    px.line(57, 15, 59, 13, MANILA_LO, width=2)
    px.rect(65, 3, 2, 2, EMBER)
    px.put(66, 4, GLOW)
    px.put(67, 3, OL_BLACK, 120)
    game_image("lefthand", px)


def g_arms():
    # Striking: the fist near (15, 15), the forearm down to the pivot (190, 150).
    px = Px(200, 160)
    px.band(110, 88, 199, 168, 40, 50, OL_DEEP)
    px.band(112, 90, 130, 106, 40, 44, OL_DARK)
    px.band(26, 24, 116, 92, 26, 36, SKIN_LO)
    px.band(26, 22, 112, 86, 14, 20, SKIN)
    fist(px, 1, 2, 1.15)
    for i in range(3):
        px.line(40 + i * 6, 6 + i * 10, 70 + i * 6, 2 + i * 10, OL_PALE)
    px.outline(OL_BLACK, 200)
    game_image("memukul", px)
    # Raised to slam: the flat hand in the top 48 rows at the left, the forearm to (150, 123).
    px = Px(160, 130)
    px.band(90, 76, 162, 136, 38, 46, OL_DEEP)
    px.band(30, 30, 96, 80, 24, 34, SKIN_LO)
    px.band(30, 28, 92, 74, 12, 18, SKIN)
    px.ellipse(22, 24, 22, 14, SKIN)
    px.ellipse(18, 20, 14, 8, SKIN_HI)
    for i in range(4):
        px.rect(2, 14 + i * 6, 14, 2, SKIN_LO)
    px.poly([(34, 36), (44, 46), (36, 46)], SKIN)
    px.outline(OL_BLACK, 200)
    game_image("gebrak", px)


def g_splash():
    rnd = random.Random("splash")
    px = Px(480, 270)
    cx, cy = 240, 140
    rays = [(rnd.uniform(0, 2 * math.pi), rnd.uniform(0.5, 1.0)) for _ in range(18)]
    for y in range(270):
        for x in range(480):
            dx, dy = x + 0.5 - cx, (y + 0.5 - cy) * 1.4
            d = math.hypot(dx, dy)
            ang = math.atan2(dy, dx)
            reach = 90.0
            for a0, r in rays:
                diff = abs((ang - a0 + math.pi) % (2 * math.pi) - math.pi)
                if diff < 0.07:
                    reach = max(reach, 230 * r * (1 - diff / 0.07))
            a = max(0.0, 1.0 - d / reach)
            a = int(a * a * 230) // 23 * 23     # stepped, so the burst reads as pixel art
            if a:
                px.put(x, y, OL_PALE if a < 180 else (255, 255, 240), a)
    game_image("splash", px)


def g_lampu():
    px = Px(50, 90)
    px.rect(24, 0, 2, 56, OL_BLACK)
    px.rect(22, 54, 6, 5, METAL)
    px.poly([(20, 58), (30, 58), (48, 76), (2, 76)], METAL)
    px.poly([(20, 58), (24, 58), (8, 76), (2, 76)], METAL_HI)
    px.rect(0, 76, 50, 3, OL_NIGHT)
    px.ellipse(25, 81, 8, 6, GLOW)
    px.ellipse(23, 80, 3, 3, (255, 255, 240))
    px.outline(OL_BLACK, 160)
    game_image("lampu", px)


def shadow(name, strength):
    # The cone of light from the bulb (about (241, 70) on screen): light inside, dark around it.
    px = Px(480, 270)
    for y in range(270):
        for x in range(60, 420):
            # How far outside the cone (a wedge widening downward from the lamp).
            half = 30 + max(0, y - 60) * 0.85
            out = (abs(x + 0.5 - 240) - half) / 60.0
            dark = max(0.0, min(1.0, out + 0.35))
            if y < 60:
                dark = max(dark, min(1.0, (60 - y) / 80.0 + 0.3))
            # Fade out toward the transparent margins at both sides.
            edge = min(1.0, (x - 60) / 70.0, (419 - x) / 70.0)
            a = int(dark * edge * strength * 255) // 12 * 12
            if a > 0:
                px.put(x, y, OL_BLACK, a)
    game_image(name, px)


def frames(name, fw, fh, n, paint):
    px = Px(fw * n, fh)
    for i in range(n):
        sub = Px(fw, fh)
        paint(sub, i)
        px.blit(sub, i * fw, 0)
    game_image(name, px)


def g_effects():
    def coffee(s, i):
        if i == 6:
            s.put(14, 4, OL_PALE, 40)
            return
        t = i / 5.0
        rnd = random.Random("smokecoffee%d" % i)
        a = int(200 * (1 - t * 0.8))
        for k in range(5):
            cx = 14 + math.sin(t * 4 + k) * 4 + rnd.uniform(-1, 1)
            cy = 24 - t * 14 - k * 3
            r = 2 + t * 3 + k * 0.4
            s.ellipse(cx, cy, r, r * 0.8, OL_PALE, a // (1 + k // 3))
    frames("smokecoffee", 28, 28, 7, coffee)

    def cigar(s, i):
        if i == 6:
            return
        t = i / 5.0
        a = int(190 * (1 - t * 0.85))
        for k in range(10):
            y = 13 - k - t * 3
            x = 7 + math.sin(k * 0.7 + t * 5) * (1 + t * 2)
            s.put(x, y, OL_PALE, a)
            if t > 0.4 and k % 3 == 0:
                s.put(x + 1, y, OL_PALE, a // 2)
    frames("smokecigar", 14, 14, 7, cigar)

    def star(s, i):
        ang = i * (2 * math.pi / 5) / 5
        pts = []
        for k in range(10):
            r = 7 if k % 2 == 0 else 3
            a = ang + k * math.pi / 5
            pts.append((8 + r * math.cos(a), 8 + r * math.sin(a)))
        s.poly(pts, (0xF0, 0xDC, 0x70))
        s.put(8, 8, (255, 255, 220))
        s.outline(OL_NIGHT)
    frames("puyeng", 16, 16, 5, star)

    # A startled "!" burst.
    px = Px(32, 32)
    pts = []
    for k in range(16):
        r = 15 if k % 2 == 0 else 10
        a = k * math.pi / 8
        pts.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    px.poly(pts, OL_PALE)
    px.rect(14, 7, 4, 12, (0x8A, 0x3E, 0x30))
    px.rect(14, 21, 4, 4, (0x8A, 0x3E, 0x30))
    px.outline(OL_NIGHT)
    game_image("ekspresikaget", px)
    # Knocked out: a swirl with two small stars.
    px = Px(32, 32)
    for i in range(120):
        t = i / 120.0 * 3 * math.pi
        r = 2 + t * 1.2
        px.rect(round(16 + r * math.cos(t)), round(16 + r * 0.7 * math.sin(t)), 2, 2, OL_PALE)
    for sx, sy in ((5, 5), (26, 24)):
        px.rect(sx - 1, sy - 3, 2, 6, (0xF0, 0xDC, 0x70))
        px.rect(sx - 3, sy - 1, 6, 2, (0xF0, 0xDC, 0x70))
    px.outline(OL_NIGHT)
    game_image("ekspresimati", px)


def badge():
    px = Px(36, 36)
    px.ellipse(18, 18, 17, 17, OL_DEEP)
    px.ellipse(18, 18, 15, 15, OL_DARK)
    px.ellipse(16, 15, 11, 10, shade_of(OL_DARK, 1.12))
    return px


def g_icons():
    # The soft question: a speech bubble holding "?".
    px = badge()
    px.ellipse(18, 16, 12, 9, OL_PALE)
    px.poly([(12, 22), (18, 23), (10, 30)], OL_PALE)
    glyph(px, "?", 14, 10, OL_DEEP, 1)
    glyph(px, "?", 15, 10, OL_DEEP, 1)
    game_image("icon1", px)
    # The smash: a flat hand slamming down on a table edge, with impact marks.
    px = badge()
    px.rect(4, 25, 28, 3, WOOD_HI)
    px.rect(4, 28, 28, 3, WOOD_LO)
    px.band(26, 6, 22, 20, 8, 9, SKIN_LO)            # the wrist coming down from above
    px.poly([(8, 21), (26, 17), (29, 25), (7, 25)], SKIN)   # the palm flat on the plank
    px.rect(8, 21, 18, 1, SKIN_HI)
    for x in (11, 15, 19):
        px.rect(x, 22, 1, 3, SKIN_LO)
    px.line(4, 15, 7, 19, OL_PALE)
    px.line(6, 11, 9, 16, OL_PALE)
    px.line(32, 15, 30, 19, OL_PALE)
    game_image("icon2", px)
    # The punch: a fist head-on.
    px = badge()
    fist(px, 5, 8, 0.95)
    px.rect(11, 26, 14, 4, SKIN_LO)
    game_image("icon3", px)


def g_dialog():
    # The box: a light one-pixel border inside a dark outline, rounded within the 10-pixel
    # corners; every edge row and column is the same along its length, so tiling shows no seam.
    px = Px(30, 30)
    r = 4.0
    for y in range(30):
        for x in range(30):
            cx = min(max(x + 0.5, r), 30 - r)
            cy = min(max(y + 0.5, r), 30 - r)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d > r:
                continue
            if d > r - 1 or x in (0, 29) or y in (0, 29):
                px.put(x, y, OL_BLACK)
            elif d > r - 2 or x in (1, 28) or y in (1, 28):
                px.put(x, y, BOX_LINE)
            else:
                px.put(x, y, BOX_FILL)
    game_image("dialogbox", px)
    # The tail: its top two rows lie over the box's bottom border (light, then the outline) and
    # open it; below, a narrowing triangle with the same border.
    px = Px(10, 8)
    for y in range(8):
        lo, hi = (0, 9) if y < 2 else (y - 1, 10 - y)
        if hi < lo:
            continue
        for x in range(lo, hi + 1):
            if y == 0:
                col = BOX_LINE if x in (lo, hi) else BOX_FILL
            elif x == lo or x == hi:
                col = OL_BLACK
            elif x == lo + 1 or x == hi - 1 or y == 7:
                col = BOX_LINE
            else:
                col = BOX_FILL
            px.put(x, y, col)
    px.put(4, 7, OL_BLACK)
    px.put(5, 7, OL_BLACK)
    game_image("dialogpointer", px)


def g_mapcase():
    rnd = random.Random("mapcase")
    px = Px(226, 226)
    # Worn paper with uneven edges.
    for y in range(226):
        for x in range(226):
            e = min(x, y, 225 - x, 225 - y)
            if e < 3 and rnd.random() < 0.5 - e * 0.15:
                continue
            f = 1.0 + rnd.uniform(-0.025, 0.025) - 0.08 * (1 - min(1, e / 20.0))
            px.put(x, y, shade_of(PAPER_G, f))
    ink = OL_DEEP
    # The river, winding from top right to bottom left.
    pts = [(226, 40), (190, 60), (170, 100), (150, 130), (110, 150), (70, 190), (40, 226)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        px.line(x0, y0, x1, y1, (0x6E, 0x80, 0x70), width=3)
    # The forest in the north: rows of little trees.
    for i in range(46):
        tx, ty = rnd.randrange(12, 170), rnd.randrange(14, 86)
        px.poly([(tx, ty - 6), (tx + 4, ty + 2), (tx - 4, ty + 2)], OL_MID)
        px.rect(tx, ty + 2, 1, 2, WOOD_LO)
    # The path from the village north into the forest.
    for k in range(0, 110, 4):
        px.rect(round(96 + math.sin(k * 0.05) * 10), 200 - k, 2, 2, ink)
    # The village: a cluster of roofs.
    for hx, hy in ((80, 190), (96, 196), (112, 188), (88, 206), (106, 204), (124, 200), (72, 204)):
        px.rect(hx - 5, hy - 2, 10, 6, shade_of(MANILA, 0.9))
        px.poly([(hx - 7, hy - 2), (hx, hy - 8), (hx + 7, hy - 2)], RUST)
    # The crime scene: a circled cross.
    sx, sy = 70, 52
    for r in (11, 12):
        for a in range(0, 360, 4):
            px.put(sx + r * math.cos(math.radians(a)), sy + r * math.sin(math.radians(a)), BLOOD)
    for d in range(-6, 7):
        px.rect(sx + d, sy + d, 2, 2, BLOOD)
        px.rect(sx + d, sy - d, 2, 2, BLOOD)
    # A compass mark, top right.
    px.line(200, 12, 200, 36, ink)
    px.poly([(200, 8), (204, 18), (196, 18)], ink)
    glyph(px, "N", 198, 38, ink)
    px.rect(4, 4, 218, 1, OL_MID, 90)
    game_image("mapcase", px)


# -- the title menu and the unused files --

LOGO_LETTERS = {
    "Q": [".####.", "##..##", "##..##", "##..##", "##..##", "##.###", "##..##", ".#####", "....##"],
    "u": ["......", "......", "##..##", "##..##", "##..##", "##..##", "##..##", ".#####", "......"],
    "i": ["..##..", "......", ".###..", "..##..", "..##..", "..##..", "..##..", ".####.", "......"],
    "l": [".###..", "..##..", "..##..", "..##..", "..##..", "..##..", "..##..", ".####.", "......"],
    "f": ["...###", "..##..", "..##..", "######", "..##..", "..##..", "..##..", "..##..", "......"],
    "e": ["......", "......", ".####.", "##..##", "######", "##....", "##..##", ".####.", "......"],
    "n": ["......", "......", "#####.", "##..##", "##..##", "##..##", "##..##", "##..##", "......"],
}


def logo_lettering(k):
    """The game's name in the logo's block letters, k pixels to a block."""
    word = "Quillfen"
    w = len(word) * 7 * k - k
    px = Px(w, 9 * k)
    for i, ch in enumerate(word):
        for r, row in enumerate(LOGO_LETTERS[ch]):
            for c, bit in enumerate(row):
                if bit == "#":
                    x, y = i * 7 * k + c * k, r * k
                    px.rect(x, y, k, k, OL_LIGHT)
                    px.rect(x, y, k, 1, OL_PALE)
                    px.rect(x, y + k - 1, k, 1, shade_of(OL_LIGHT, 0.8))
    return px


def g_logo():
    px = Px(344, 96)
    word = logo_lettering(6)
    ox, oy = (344 - word.w) // 2, 8
    shadow_px = Px(word.w, word.h)
    for i, p in enumerate(word.p):
        if p[3]:
            shadow_px.p[i] = OL_BLACK + (255,)
    px.blit(shadow_px, ox + 4, oy + 4, 0.6)
    px.blit(word, ox, oy)
    px.outline(OL_BLACK)
    # A rule and three small case marks under the name.
    px.rect(ox, 74, word.w, 2, OL_LIGHT)
    px.rect(ox, 76, word.w, 1, OL_BLACK)
    text = "CASE FILES"
    label(px, text, 172 - len(text) * 6, 80, OL_LIGHT, 2)
    game_image("logotitle", px)


def g_bgmainmenu():
    rnd = random.Random("BGmainmenu")
    px = Px(480, 270)
    # A dark desk top lit by a lamp at the upper left.
    for y in range(270):
        for x in range(480):
            d = math.hypot(x - 90, (y - 40) * 1.3) / 420.0
            f = 0.55 + 0.6 * max(0, 1 - d) ** 2 + rnd.uniform(-0.02, 0.02)
            g = math.sin(y * 0.08 + math.sin(x * 0.01) * 2) * 0.04
            px.put(x, y, shade_of(WOOD_LO, f + g))
    for y in (60, 130, 200):
        px.rect(0, y, 480, 1, shade_of(WOOD_LO, 0.6))
    # The desk lamp, top left: its round base and the shade seen from above.
    px.ellipse(40, 30, 22, 14, METAL)
    px.ellipse(40, 28, 18, 11, METAL_HI)
    px.ellipse(40, 28, 8, 5, GLOW)
    px.line(58, 34, 90, 60, OL_BLACK, width=3)
    px.ellipse(96, 64, 10, 7, METAL)
    # Loose case papers, a photograph and a pen around the edges (the middle stays clear).
    for (x, y, w, h, col) in ((414, 8, 56, 78, PAPER_G), (404, 158, 64, 84, shade_of(PAPER_G, 0.95)),
                              (14, 150, 50, 70, MANILA), (420, 92, 48, 56, PAPER_G)):
        px.rect(x + 3, y + 3, w, h, OL_BLACK, 120)
        px.rect(x, y, w, h, col)
        for ly in range(y + 10, y + h - 8, 6):
            px.rect(x + 6, ly, rnd.randrange(w // 2, w - 12), 1, OL_MID)
    px.rect(428, 30, 24, 20, OL_DARK)
    px.rect(430, 32, 20, 16, OL_MID)
    px.ellipse(440, 39, 4, 5, OL_DEEP)
    px.line(360, 200, 396, 184, OL_BLACK, width=2)
    px.line(360, 200, 364, 198, OL_PALE)
    px.ellipse(140, 230, 16, 10, shade_of(WOOD_LO, 0.7), 120)
    px.ellipse(140, 230, 12, 7, shade_of(WOOD_LO, 1.0), 255)
    game_image("BGmainmenu", px)


def sheet(n, open_):
    px = Px(56, 64)
    if open_:
        # An open case file: a folder cover behind a white sheet with a photograph and lines.
        px.rect(0, 4, 56, 60, MANILA_LO)
        px.rect(3, 0, 50, 62, PAPER_G)
        px.rect(3, 0, 50, 1, OL_PALE)
        px.rect(7, 6, 14, 16, OL_DARK)
        px.rect(9, 8, 10, 12, OL_MID)
        px.ellipse(14, 13, 3, 4, OL_DEEP)
        for y in range(26, 58, 5):
            px.rect(7, y, 40 if y % 2 else 32, 1, OL_MID)
        px.rect(40, 2, 4, 10, METAL_HI)
        glyph(px, str(n), 28, 6, BLOOD, 2)
    else:
        col = (MANILA, shade_of(MANILA, 0.92), shade_of(OL_MID, 1.25), shade_of(MANILA, 0.85))[n % 4]
        tab = {2: 32, 3: 28, 4: 2, 5: 18}[n]
        px.rect(tab, 0, 20, 6, col)
        px.rect(0, 5, 56, 59, col)
        px.rect(0, 5, 56, 1, shade_of(col, 1.12))
        # The number stands where the overlapping neighbours leave the sheet visible.
        nx = {2: 36, 3: 30, 4: 5, 5: 22}[n]
        px.rect(nx - 3, 22, 16, 18, shade_of(col, 1.1))
        px.rect(nx - 3, 22, 16, 1, shade_of(col, 0.8))
        glyph(px, str(n), nx, 25, OL_DEEP, 2)
        px.rect(6, 48, 44, 1, shade_of(col, 0.75))
        px.rect(6, 52, 30, 1, shade_of(col, 0.75))
    px.outline(OL_NIGHT)
    game_image("lembaranmainmenu%d" % n, px)


def g_sheets():
    for n in range(1, 6):
        sheet(n, n == 1)


def crop(px, w, h):
    out = Px(w, h)
    for y in range(h):
        out.p[y * w:(y + 1) * w] = px.p[y * px.w:y * px.w + w]
    return out


FRAME_SIZES = {"smokecoffee": 28, "smokecigar": 14, "puyeng": 16}


def compose(layers):
    px = Px(480, 270)
    for name, x, y in layers:
        img = GAME_IMAGES[name]
        if name in FRAME_SIZES:
            img = crop(img, FRAME_SIZES[name], img.h)
        px.blit(img, x, y)
    return px


# The scene in its drawing order, at the screen positions the interrogation scene uses, with one
# frame of each smoke.
SCENE_LAYOUT = [("tembok", 0, 0), ("kursi", 215, 120), ("dukun_normal", 189, 91), ("meja", 0, 200),
                ("file1", 44, 144), ("file2", 68, 149), ("asbak", 110, 225), ("kopi", 380, 205),
                ("smokecoffee", 387, 185), ("smokecoffee", 377, 180), ("smokecoffee", 382, 175),
                ("pistol", 330, 235), ("rokok", 105, 250), ("korek", 140, 245), ("righthand", 280, 222),
                ("lefthand", 150, 222), ("smokecigar", 210, 212), ("shadow1", 0, 0), ("shadow2", 0, 0),
                ("shadow3", 0, 0), ("lampu", 216, -17)]

TITLE_LAYOUT = [("BGmainmenu", 0, 0), ("logotitle", 68, 50), ("lembaranmainmenu3", 208, 218),
                ("lembaranmainmenu2", 176, 222), ("lembaranmainmenu1", 148, 208),
                ("lembaranmainmenu4", 257, 212), ("lembaranmainmenu5", 278, 207)]


def g_unused():
    px = Px(480, 270, OL_DARK)
    px.rect(40, 40, 400, 190, OL_DEEP)
    px.rect(42, 42, 396, 186, OL_MID)
    word = logo_lettering(5)
    px.blit(word, (480 - word.w) // 2, 70)
    label(px, "AN INTERROGATION", 240 - 16 * 6, 150, OL_PALE, 2)
    label(px, "MADE WITH VORUDA", 240 - 16 * 3, 190, OL_LIGHT, 1)
    game_image("credits", px)
    px = Px(80, 24)
    px.rect(0, 0, 80, 24, OL_BLACK)
    px.rect(1, 1, 78, 22, BOX_LINE)
    px.rect(2, 2, 76, 20, BOX_FILL)
    px.p[0] = px.p[79] = px.p[23 * 80] = px.p[23 * 80 + 79] = (0, 0, 0, 0)
    game_image("panelbutton", px)
    game_image("sample", compose(SCENE_LAYOUT))
    game_image("titlescreensample", compose(TITLE_LAYOUT))


def blit_rotated(dst, img, x, y, ox, oy, degrees):
    """Draws img as a sprite at (x, y) turned by degrees (clockwise) about its origin (ox, oy)."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    px0, py0 = x + ox, y + oy
    for sy in range(dst.h):
        for sx in range(dst.w):
            dx, dy = sx + 0.5 - px0, sy + 0.5 - py0
            ix, iy = int(math.floor(dx * ca + dy * sa + ox)), int(math.floor(-dx * sa + dy * ca + oy))
            if 0 <= ix < img.w and 0 <= iy < img.h:
                r, g, b, al = img.p[iy * img.w + ix]
                if al:
                    dst.put(sx, sy, (r, g, b), al)


def check_pictures(folder):
    """Composed screens at 2x, for checking the placements by eye (not shipped)."""
    def write(px, name):
        px.scaled(2).surface().write_to_png(os.path.join(folder, "game-%s-2x.png" % name))
    write(GAME_IMAGES["sample"], "scene")
    write(GAME_IMAGES["titlescreensample"], "title")
    # The punch at its peak: the arm at (200, 152), turned 10 degrees about (190, 150).
    layers = [l for l in SCENE_LAYOUT if l[0] not in ("righthand", "shadow1", "shadow2", "shadow3", "lampu")]
    px = compose([(n if n != "dukun_normal" else "dukun_luka1", x, y) for n, x, y in layers])
    blit_rotated(px, GAME_IMAGES["memukul"], 200, 152, 190, 150, 10)
    px.blit(GAME_IMAGES["splash"], 0, 0, 0.6)
    px.blit(GAME_IMAGES["lampu"], 216, -17)
    write(px, "punch")
    # The slam raised (20 degrees about (150, 123)), the startled mark, the two panels and a
    # choice with its tooltip bubble.
    px = compose([l for l in layers])
    blit_rotated(px, GAME_IMAGES["gebrak"], 280, 222, 150, 123, 20)
    px.blit(GAME_IMAGES["ekspresikaget"], 299, 81)
    px.blit(crop(GAME_IMAGES["puyeng"], 16, 16), 230, 86)
    for x, y, w, h in ((90, 15, 300, 60), (160 + 18 - 40, 185, 80, 30)):
        box = nine_slice(GAME_IMAGES["dialogbox"], w, h)
        px.blit(box, x, y)
    px.blit(GAME_IMAGES["dialogpointer"], 90 + 210, 15 + 58)
    px.blit(GAME_IMAGES["dialogpointer"], 138 + 48, 185 + 28)
    for i, x in enumerate((160, 222, 284)):
        px.blit(GAME_IMAGES["icon%d" % (i + 1)], x, 220)
    write(px, "smash")
    # The report over the scene: the map and the box at their places, six icons.
    px = compose(layers)
    px.blit(GAME_IMAGES["mapcase"], -4, 26)
    px.blit(nine_slice(GAME_IMAGES["dialogbox"], 240, 230), 230, 30)
    for row, n in ((0, 3), (1, 2), (2, 1)):
        for i in range(n):
            icon = GAME_IMAGES["icon%d" % (row + 1)]
            px.blit(shrink(icon, 0.7), 240 + 30 * i, 40 + 30 * row)
    write(px, "report")


def nine_slice(img, w, h):
    """The box image stretched the way the game's nine-slice draws it (10-pixel frame, tiled)."""
    out = Px(w, h)
    def src(v, size, full):
        if v < 10:
            return v
        if v >= size - 10:
            return full - (size - v)
        return 10 + (v - 10) % (full - 20)
    for y in range(h):
        for x in range(w):
            out.p[y * w + x] = img.p[src(y, h, img.h) * img.w + src(x, w, img.w)]
    return out


def shrink(img, k):
    w, h = int(img.w * k), int(img.h * k)
    out = Px(w, h)
    for y in range(h):
        for x in range(w):
            out.p[y * w + x] = img.p[int(y / k) * img.w + int(x / k)]
    return out


def contact_sheet():
    """Every image at 2x with its name, in rows, for looking at before committing."""
    pad, width = 16, 2000
    placed, x, y, row_h = [], pad, pad, 0
    for name in sorted(GAME_IMAGES, key=str.lower):
        img = GAME_IMAGES[name]
        w, h = max(img.w * 2, len("%s %dx%d" % (name, img.w, img.h)) * 8), img.h * 2 + 14
        if x + w > width - pad:
            x, y, row_h = pad, y + row_h + pad, 0
        placed.append((name, x, y))
        x += max(w, len("%s %dx%d" % (name, img.w, img.h)) * 8) + pad
        row_h = max(row_h, h)
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, y + row_h + pad)
    c = cairo.Context(s)
    c.set_source_rgb(0.45, 0.45, 0.45)
    c.paint()
    for name, x, y in placed:
        img = GAME_IMAGES[name]
        c.set_source_rgb(0.55, 0.55, 0.55)
        c.rectangle(x, y + 14, img.w * 2, img.h * 2)
        c.fill()
        c.save()
        c.translate(x, y + 14)
        c.scale(2, 2)
        c.set_source_surface(img.surface(), 0, 0)
        c.get_source().set_filter(cairo.FILTER_NEAREST)
        c.paint()
        c.restore()
        c.set_source_rgb(1, 1, 1)
        c.select_font_face("monospace")
        c.set_font_size(12)
        c.move_to(x, y + 11)
        c.show_text("%s %dx%d" % (name, img.w, img.h))
    path = os.path.join(GAME_OUT, "..", "build", "game-contact-sheet.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    s.write_to_png(path)
    check_pictures(os.path.dirname(path))


def game_images():
    g_tembok()
    g_kursi()
    g_dukun()
    g_meja()
    g_props()
    g_hands()
    g_arms()
    g_splash()
    g_lampu()
    shadow("shadow1", 0.45)
    shadow("shadow2", 0.3)
    shadow("shadow3", 0.2)
    g_effects()
    g_icons()
    g_dialog()
    g_mapcase()
    g_logo()
    g_bgmainmenu()
    g_sheets()
    g_unused()
    contact_sheet()


# -- the game's music and sound effects --
#
# 16-bit PCM mono WAV at 22,050 Hz. The tracks share a few instruments (a low pulse, a dull
# tick, a detuned pad and a soft struck tone) in A minor. A looping track is rendered one bar
# longer than its length and the overhang is added back onto its start, so the notes that ring
# over the end continue at the start and the loop has no seam. Effects peak at -3 dBFS, music
# at -5 dBFS.

def g_env(n, attack, release):
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    return [min(1.0, i / a, (n - i) / r) for i in range(n)]


def g_add(buf, start, samples, gain=1.0):
    o = int(round(start * RATE))
    for i, v in enumerate(samples):
        j = o + i
        if 0 <= j < len(buf):
            buf[j] += v * gain


def g_struck(freq, seconds, decay=3.0, partials=((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))):
    n = int(seconds * RATE)
    w = [2 * math.pi * freq * m / RATE for m, _ in partials]
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.004) * math.exp(-decay * t) * min(1.0, (n - i) / (0.02 * RATE))
        out.append(env * sum(a * math.sin(wk * i) for wk, (_, a) in zip(w, partials)) / 1.5)
    return out


def g_pad(freqs, seconds, attack=1.0, release=1.2):
    n = int(seconds * RATE)
    env = g_env(n, attack, release)
    out = [0.0] * n
    for f in freqs:
        for det in (0.997, 1.003):
            w = 2 * math.pi * f * det / RATE
            for i in range(n):
                out[i] += math.sin(w * i) * env[i]
    k = 1.0 / (2 * len(freqs))
    return [v * k for v in out]


def g_pulse(freq, seconds=0.5):
    n = int(seconds * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (1 + 0.6 * math.exp(-t * 40))
        ph += 2 * math.pi * f / RATE
        out.append(math.sin(ph) * min(1.0, t / 0.003) * math.exp(-t * 7) * min(1.0, (n - i) / 200.0))
    return out


def g_noise(rnd, seconds, decay, tone=0.5):
    """A burst of noise through a one-pole low-pass (tone 0 dark … 1 bright)."""
    n = int(seconds * RATE)
    out, lp = [], 0.0
    for i in range(n):
        t = i / RATE
        lp += tone * (rnd.uniform(-1, 1) - lp)
        out.append(lp * min(1.0, t / 0.001) * math.exp(-decay * t) * min(1.0, (n - i) / 60.0))
    return out


def g_tick(rnd, bright=0.8):
    s = g_noise(rnd, 0.03, 180, bright)
    w = 2 * math.pi * 2400 / RATE
    return [v * 0.7 + 0.3 * math.sin(w * i) * math.exp(-i / 120.0) for i, v in enumerate(s)]


A2, C3, D3, E3, F3, G3, A3, B3 = 110.0, 130.81, 146.83, 164.81, 174.61, 196.0, 220.0, 246.94
C4, D4, E4, F4, G4, A4, B4, C5, E5 = 261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25, 659.25

CHORDS = {"Am": (A2 * 2, C3 * 2, E3 * 2), "F": (F3, A3, C4), "Dm": (D3, F3, A3), "E": (E3, G3 * 1.0595, B3),
          "G": (G3, B3, D4), "C": (C3 * 2, E3 * 2, G3 * 2)}
ROOT = {"Am": A2, "F": F3 / 2, "Dm": D3 / 2 * 2, "E": E3 / 2 * 2, "G": G3 / 2, "C": C3}


def g_render(seed, bars, bar_s, progression, melody, loop, pulse=True, ticks=True, pad_gain=0.5,
             tick_every=1, lead_gain=0.35, pulse_gain=0.6):
    """Lays out one track: the progression's pad and pulse, ticks and a sparse melody."""
    rnd = random.Random(seed)
    total = bars * bar_s
    buf = [0.0] * int(round((total + bar_s) * RATE))
    beat = bar_s / 4
    for b in range(bars):
        chord = progression[b % len(progression)]
        t0 = b * bar_s
        g_add(buf, t0, g_pad(CHORDS[chord], bar_s + 0.8, 0.6, 0.8), pad_gain)
        if pulse:
            for k in (0, 2):
                g_add(buf, t0 + k * beat, g_pulse(ROOT[chord] / 2 if ROOT[chord] > 100 else ROOT[chord]), pulse_gain)
        if ticks:
            for k in range(0, 8, tick_every):
                g_add(buf, t0 + k * beat / 2, g_tick(rnd, 0.6 if k % 2 else 0.9), 0.18 if k % 2 else 0.26)
    for start, freq, length in melody:
        if start < total:
            g_add(buf, start * beat, g_struck(freq, length * beat + 0.8, 2.2), lead_gain)
    n = int(round(total * RATE))
    if loop:
        for i in range(n, len(buf)):
            buf[i - n] += buf[i]
        # The loop is now circular; start it, within its first 5 ms, where neighbouring samples
        # differ least, so the jump from the last sample back to the first is a small one.
        buf = buf[:n]
        k = min(range(1, 110), key=lambda i: abs(buf[i] - buf[i - 1]))
        return buf[k:] + buf[:k]
    return buf[:n]


def g_normalise(buf, dbfs):
    peak = max(abs(v) for v in buf) or 1.0
    k = 10 ** (dbfs / 20.0) / peak
    return [v * k for v in buf]


def g_write_wav(samples, folder, name):
    path = os.path.join(GAME_OUT, folder, name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = array.array("h", (int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    if sys.byteorder != "little":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def g_melody(seed, bars, notes, density):
    rnd = random.Random(seed)
    out = []
    for b in range(bars):
        for k in range(4):
            if rnd.random() < density:
                out.append((b * 4 + k + rnd.choice((0, 0.5)), rnd.choice(notes), rnd.choice((1, 2))))
    return out


MUSIC_DB, SFX_DB = -5.0, -3.0


def game_music():
    bar = 3.0  # 80 beats a minute, four to the bar
    minor = (A3, C4, E4, D4, B3, E4, A4)
    # The title's introduction (9 s, played once) and its loop (24 s).
    intro = g_render("title", 3, bar, ["Am", "F", "E"], [(0, A4, 2), (2, E4, 2), (4, C5, 2), (6, B4, 2),
                                                         (8, A4, 4)], False, pulse=False, ticks=False)
    fade = len(intro) - int(1.5 * RATE)
    intro = [v * (min(1.0, (len(intro) - i) / (1.5 * RATE)) if i > fade else 1.0) for i, v in enumerate(intro)]
    g_write_wav(g_normalise(intro, MUSIC_DB), "music", "BGM_title_screen")
    loop = g_render("title_loop", 8, bar, ["Am", "F", "Dm", "E"], g_melody("tl", 8, minor, 0.35), True,
                    ticks=False, pulse_gain=0.4)
    g_write_wav(g_normalise(loop, MUSIC_DB), "music", "BGM_title_screen_loop")
    # The interrogation theme: sparse, a low pulse and a ticking clock.
    theme = g_render("game", 12, bar, ["Am", "Am", "F", "E"], g_melody("gs", 12, (A3, C4, E4, B3), 0.12), True,
                     pad_gain=0.3, lead_gain=0.25)
    g_write_wav(g_normalise(theme, MUSIC_DB), "music", "BGM_game_start")
    section = g_render("game_loop", 8, bar, ["Am", "Dm", "F", "E"], g_melody("gl", 8, (A3, C4, E4), 0.1), True,
                       pad_gain=0.3, lead_gain=0.25)
    g_write_wav(g_normalise(section, MUSIC_DB), "music", "BGM_game_start_loop")
    # After the first punch: darker and slower, the tick every beat.
    dark = g_render("after_hit", 7, 24.0 / 7, ["Dm", "Am", "E", "Am"], g_melody("ah", 7, (A2 * 2, C3 * 2, E3 * 2, F3), 0.15),
                    True, pad_gain=0.45, tick_every=2, lead_gain=0.3, pulse_gain=0.75)
    g_write_wav(g_normalise(dark, MUSIC_DB), "music", "BGM_after_hit_loop")
    # The confession: 66 s, slow, thinning out and fading at its end.
    story = g_render("secret", 11, 6.0, ["Am", "F", "C", "E", "Am", "Dm", "F", "E", "Am", "F", "Am"],
                     g_melody("ss", 11, (A3, C4, E4, G4, A4), 0.3), False, ticks=False, pulse_gain=0.35, lead_gain=0.3)
    n = len(story)
    story = [v * min(1.0, (n - i) / (8.0 * RATE)) for i, v in enumerate(story)]
    g_write_wav(g_normalise(story, MUSIC_DB), "music", "BGM_secret_story")


def game_sounds():
    rnd = random.Random("sounds")
    # A UI click: a short bright tick.
    click = [0.0] * int(0.05 * RATE)
    g_add(click, 0, g_tick(rnd, 0.9))
    g_add(click, 0.004, g_struck(1800, 0.04, 90, ((1, 1.0),)), 0.5)
    g_write_wav(g_normalise(click, SFX_DB), "sounds", "SFX_click")
    # Paper: bright crackles over a soft rustle.
    paper = [0.0] * int(0.6 * RATE)
    g_add(paper, 0, [v * math.sin(math.pi * i / (0.6 * RATE)) for i, v in enumerate(g_noise(rnd, 0.6, 0.5, 0.7))], 0.5)
    for _ in range(14):
        g_add(paper, rnd.uniform(0.02, 0.5), g_noise(rnd, 0.05, 90, 0.9), rnd.uniform(0.3, 0.8))
    g_write_wav(g_normalise(paper, SFX_DB), "sounds", "SFX_paper")
    # Two punches: a falling low thump under a slap, the second lower, shorter and duller.
    for name, f0, f1, length, slap in (("SFX_punch1", 130, 55, 0.35, 0.8), ("SFX_punch2", 95, 38, 0.3, 0.35)):
        n = int(length * RATE)
        out, ph = [], 0.0
        for i in range(n):
            t = i / RATE
            ph += 2 * math.pi * (f1 + (f0 - f1) * math.exp(-t * 18)) / RATE
            out.append(math.sin(ph) * min(1.0, t / 0.002) * math.exp(-t * 11) * min(1.0, (n - i) / 100.0))
        g_add(out, 0, g_noise(rnd, 0.06, 60, slap), 0.7)
        g_write_wav(g_normalise(out, SFX_DB), "sounds", name)
    # The table: wooden modes ringing under a hard knock, and a short rattle of things on it.
    n = int(0.45 * RATE)
    table = [0.0] * n
    for f, a, d in ((95, 1.0, 10), (210, 0.6, 14), (410, 0.35, 20), (730, 0.2, 30)):
        g_add(table, 0, g_struck(f, 0.45, d, ((1, 1.0),)), a)
    g_add(table, 0, g_noise(rnd, 0.08, 45, 0.6), 0.9)
    for k in range(5):
        g_add(table, 0.05 + k * 0.035, g_tick(rnd, 0.7), 0.15)
    table = [v * min(1.0, (n - i) / 300.0) for i, v in enumerate(table)]
    g_write_wav(g_normalise(table, SFX_DB), "sounds", "SFX_table_hit")
    # One typewriter tick.
    typing = [0.0] * int(0.04 * RATE)
    g_add(typing, 0, g_noise(rnd, 0.04, 150, 0.95))
    g_add(typing, 0, g_struck(3200, 0.03, 160, ((1, 1.0),)), 0.4)
    g_write_wav(g_normalise(typing, SFX_DB), "sounds", "SFX_typing")


def main():
    global OUT
    global GAME_OUT
    parts = sys.argv[2:] or ["images", "sounds", "font", "game"]
    if len(sys.argv) < 2 or not set(parts) <= {"images", "sounds", "font", "game"}:
        sys.exit("usage: make_assets.py OUTPUT_DIR [images|sounds|font|game ...]")
    OUT = sys.argv[1]
    GAME_OUT = os.path.dirname(os.path.abspath(OUT))
    if "images" in parts:
        if cairo is None:
            sys.exit("make_assets.py: the images need python3-cairo")
        engine_button()
        engine_logo()
        mouse_cursor()
        virtual_pad()
        transitions()
        debugger_icons()
        ui_buttons()
        ui_panels()
        ui_marks()
    if "sounds" in parts:
        sounds()
    if "font" in parts:
        pixel_font()
    if "game" in parts:
        if cairo is None:
            sys.exit("make_assets.py: the game's images need python3-cairo")
        game_images()
        game_music()
        game_sounds()


if __name__ == "__main__":
    main()
