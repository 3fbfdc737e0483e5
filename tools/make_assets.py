#!/usr/bin/python3
"""Draws the engine's and the toolkit's default images, synthesises its two sounds and builds
its pixel font.

Usage: make_assets.py OUTPUT_DIR [PART ...]   (OUTPUT_DIR is normally assets/voruda; PART is
images, sounds or font, all three when none is named)

Every picture is drawn here from simple shapes so the output is reproducible: the same
script always gives the same files. Sounds are written as WAV and encoded with oggenc.
"""

import math
import os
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
    s, c = surface(16, 16)
    panel(c, 0, 0, 16, 16, PAPER, SLATE, 3, PAPER_HI)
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


def main():
    global OUT
    parts = sys.argv[2:] or ["images", "sounds", "font"]
    if len(sys.argv) < 2 or not set(parts) <= {"images", "sounds", "font"}:
        sys.exit("usage: make_assets.py OUTPUT_DIR [images|sounds|font ...]")
    OUT = sys.argv[1]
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


if __name__ == "__main__":
    main()
