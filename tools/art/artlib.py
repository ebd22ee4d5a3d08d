"""Reads the text sources of the game's pictures and turns them into images.

Source format: see tools/art/README.md. Everything here is deterministic, so building twice
gives byte-identical output.
"""
import math
import os
import re
import unicodedata

TRANSPARENT = (0, 0, 0, 0)


class ArtError(Exception):
    pass


def parse_colour(text, palette):
    if text.startswith("#"):
        h = text[1:]
        if len(h) not in (6, 8) or not re.fullmatch(r"[0-9a-fA-F]+", h):
            raise ArtError("bad colour %r" % text)
        vals = [int(h[i:i + 2], 16) for i in range(0, len(h), 2)]
        return tuple(vals) if len(vals) == 4 else tuple(vals) + (255,)
    if len(text) == 1 and text in palette:
        return palette[text]
    raise ArtError("unknown colour %r" % text)


class Image:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [TRANSPARENT] * (w * h)

    def get(self, x, y):
        return self.px[y * self.w + x]

    def put(self, x, y, c):
        """Draws colour c over the pixel (source-over blending for translucent colours)."""
        if not (0 <= x < self.w and 0 <= y < self.h) or c[3] == 0:
            return
        i = y * self.w + x
        if c[3] == 255:
            self.px[i] = c
            return
        d = self.px[i]
        a = c[3] / 255.0
        da = d[3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            self.px[i] = TRANSPARENT
            return
        rgb = tuple(int(round((c[k] * a + d[k] * da * (1 - a)) / oa)) for k in range(3))
        self.px[i] = rgb + (int(round(oa * 255)),)

    def blit(self, src, ox, oy, flipx=False, flipy=False, scale=1, tint=None):
        for y in range(src.h):
            for x in range(src.w):
                c = src.get(src.w - 1 - x if flipx else x, src.h - 1 - y if flipy else y)
                if c[3] == 0:
                    continue
                if tint is not None:
                    c = tint[:3] + (c[3] * tint[3] // 255,)
                for sy in range(scale):
                    for sx in range(scale):
                        self.put(ox + x * scale + sx, oy + y * scale + sy, c)

    def copy(self):
        im = Image(self.w, self.h)
        im.px = list(self.px)
        return im

    def to_bytes(self):
        out = bytearray()
        for c in self.px:
            out += bytes(c)
        return bytes(out)

    # --- shapes -------------------------------------------------------------------------
    def rect(self, x, y, w, h, c):
        if c[3] == 255:
            x0, x1 = max(0, x), min(self.w, x + w)
            if x1 <= x0:
                return
            for yy in range(max(0, y), min(self.h, y + h)):
                self.px[yy * self.w + x0:yy * self.w + x1] = [c] * (x1 - x0)
            return
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def outline(self, x, y, w, h, c):
        for xx in range(x, x + w):
            self.put(xx, y, c)
            self.put(xx, y + h - 1, c)
        for yy in range(y + 1, y + h - 1):
            self.put(x, yy, c)
            self.put(x + w - 1, yy, c)

    def rrect(self, x, y, w, h, r, c):
        for yy in range(h):
            for xx in range(w):
                dx = max(r - xx - 0.5, xx + 0.5 - (w - r), 0)
                dy = max(r - yy - 0.5, yy + 0.5 - (h - r), 0)
                if dx * dx + dy * dy <= r * r:
                    self.put(x + xx, y + yy, c)

    def circle(self, cx, cy, r, c):
        for yy in range(int(cy - r - 1), int(cy + r + 2)):
            for xx in range(int(cx - r - 1), int(cx + r + 2)):
                if (xx + 0.5 - cx) ** 2 + (yy + 0.5 - cy) ** 2 <= r * r:
                    self.put(xx, yy, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(int(round(x0 + (x1 - x0) * i / n)), int(round(y0 + (y1 - y0) * i / n)), c)


class Frame:
    def __init__(self, name, image, pivot=(0.5, 0.5), form_scale=(1, 1)):
        self.name, self.image, self.pivot = name, image, pivot
        # The sprite scale the picture is drawn for (the big hero: stretched 1.5 upward).
        self.form_scale = form_scale
        self.sheet, self.x, self.y = None, 0, 0


class Sheet:
    def __init__(self, name, kind, width=256, columns=8):
        self.name, self.kind, self.width, self.columns = name, kind, width, columns
        self.frames = []  # Frame
        self.solid = {}   # tile name -> bool (tilesets only)


class Font:
    def __init__(self, name, line_height, baseline):
        self.name, self.line_height, self.baseline = name, line_height, baseline
        self.glyphs = {}  # codepoint -> Image
        self.offsets = {}  # codepoint -> rows its picture starts above the line's top (accents)
        self.marks = {}  # combining codepoint -> ("above" | "below", Image)

    def text_width(self, text, scale=1):
        w = 0
        for ch in text:
            g = self.glyphs.get(ord(ch))
            w += ((g.w if g else 3) + 1) * scale
        return max(0, w - scale)

    def draw(self, im, x, y, text, colour, scale=1):
        for ch in text:
            g = self.glyphs.get(ord(ch))
            if g is None:
                x += 4 * scale
                continue
            im.blit(g, x, y, scale=scale, tint=colour)
            x += (g.w + 1) * scale


HEADERS = {"palette", "frame", "draw", "tile", "glyphs", "marks", "compose", "derive", "anim", "nine", "sheet",
           "tileset", "template", "font", "icons", "icon"}
GLYPH_NAMES = {"sp": " ", "hash": "#", "slash": "/"}


class Project:
    """All sheets, frames, animations, nine-slice borders and fonts of the game."""

    def __init__(self):
        self.palette = {".": TRANSPARENT}
        self.sheets = []
        self.frames = {}
        self.anims = {}
        self.nine = {}
        self.fonts = {}
        self.templates = {}  # name -> list of (tile name, solid, grid lines)
        self.icons = []  # (file name, size, frame name): the application icon at each size
        self.current = None

    # --- helpers ------------------------------------------------------------------------
    def add_frame(self, frame, where):
        if frame.name in self.frames:
            raise ArtError("%s: frame %r defined twice" % (where, frame.name))
        if self.current is None:
            raise ArtError("%s: frame %r outside a sheet" % (where, frame.name))
        self.frames[frame.name] = frame
        self.current.frames.append(frame)

    def grid_image(self, lines, where, cmap=None, palette=None):
        pal = palette or self.palette
        width = max(len(l) for l in lines)
        if palette is None and any(len(l) != width for l in lines):
            raise ArtError("%s: grid rows differ in length" % where)
        im = Image(width, len(lines))
        for y, row in enumerate(lines):
            for x, ch in enumerate(row):
                if cmap and ch in cmap:
                    ch = cmap[ch]
                if ch not in pal:
                    raise ArtError("%s: unknown palette character %r" % (where, ch))
                im.put(x, y, pal[ch])
        return im

    @staticmethod
    def parse_opts(tokens, where):
        """Options after a header: pivot X Y, formscale SX SY, map A>b ..., flipx, flipy, shift DX DY,
        grow ROW ROW ... (rows of the source repeated, a row named twice is repeated twice)."""
        opts = {"pivot": None, "formscale": None, "map": {}, "flipx": False, "flipy": False, "shift": (0, 0),
                "grow": []}
        i = 0
        while i < len(tokens):
            t = tokens[i]
            if t == "pivot":
                opts["pivot"] = (float(tokens[i + 1]), float(tokens[i + 2]))
                i += 3
            elif t == "formscale":
                opts["formscale"] = (float(tokens[i + 1]), float(tokens[i + 2]))
                if min(opts["formscale"]) <= 0:
                    raise ArtError("%s: formscale must be positive" % where)
                i += 3
            elif t == "grow":
                i += 1
                while i < len(tokens) and tokens[i].isdigit():
                    opts["grow"].append(int(tokens[i]))
                    i += 1
            elif t == "shift":
                opts["shift"] = (int(tokens[i + 1]), int(tokens[i + 2]))
                i += 3
            elif t in ("flipx", "flipy"):
                opts[t] = True
                i += 1
            elif t == "map":
                i += 1
                while i < len(tokens) and len(tokens[i]) == 3 and tokens[i][1] == ">":
                    opts["map"][tokens[i][0]] = tokens[i][2]
                    i += 1
            else:
                raise ArtError("%s: unknown option %r" % (where, t))
        return opts

    @staticmethod
    def grow_rows(im, rows, where):
        """A taller picture: each listed row of `im` shown once more for each time it is listed
        (legs and bodies lengthen naturally; a head left out keeps its size)."""
        if any(r < 0 or r >= im.h for r in rows):
            raise ArtError("%s: grow row out of the picture" % where)
        order = []
        for y in range(im.h):
            order += [y] * (1 + rows.count(y))
        out = Image(im.w, len(order))
        for ny, y in enumerate(order):
            for x in range(im.w):
                out.px[ny * im.w + x] = im.px[y * im.w + x]
        return out

    # --- loading ------------------------------------------------------------------------
    def load_dir(self, src_dir):
        names = sorted(n for n in os.listdir(src_dir) if n.endswith(".art"))
        for n in names:
            with open(os.path.join(src_dir, n), encoding="utf-8") as f:
                self.load_text(f.read(), n)
        for name, a in self.anims.items():
            for fr in a["frames"]:
                if fr not in self.frames:
                    raise ArtError("animation %r uses missing frame %r" % (name, fr))
        for name in self.nine:
            if name not in self.frames:
                raise ArtError("nine-slice border for missing frame %r" % name)

    def load_text(self, text, fname):
        lines = text.split("\n")
        i = 0
        while i < len(lines):
            raw = lines[i].rstrip()
            where = "%s:%d" % (fname, i + 1)
            i += 1
            if not raw.strip() or raw.lstrip().startswith("#"):
                continue
            body = []
            tokens = raw.split()
            head = tokens[0]
            if head in ("palette", "frame", "draw", "tile", "glyphs", "marks", "compose"):
                while i < len(lines) and lines[i].strip() and \
                        lines[i].split()[0] not in HEADERS:
                    body.append(lines[i].rstrip())
                    i += 1
            try:
                self.handle(head, tokens[1:], body, where)
            except (IndexError, ValueError) as e:
                raise ArtError("%s: %s" % (where, e))

    def handle(self, head, args, body, where):
        if head == "palette":
            for l in body:
                ch, col = l.split()[:2]
                self.palette[ch] = parse_colour(col, self.palette)
        elif head == "sheet":
            width = int(args[2]) if len(args) > 2 and args[1] == "width" else 256
            self.current = Sheet(args[0], "sprites", width=width)
            self.sheets.append(self.current)
        elif head == "icons":
            # The application icon's drawings: frames of their own, in no sheet and not in the atlas.
            self.current = Sheet(args[0], "icons")
        elif head == "icon":
            # icon SIZE FRAME: the icon at SIZE pixels is FRAME of the current icon set, scaled up
            # by a whole number.
            size, frame = int(args[0]), args[1]
            if self.current is None or self.current.kind != "icons":
                raise ArtError("%s: icon outside an icon set" % where)
            f = self.frames.get(frame)
            if f is None or f not in self.current.frames:
                raise ArtError("%s: icon from missing frame %r" % (where, frame))
            if f.image.w != f.image.h or size % f.image.w:
                raise ArtError("%s: icon %d px is not a whole multiple of the square frame %r" % (where, size, frame))
            self.icons.append(("%s-%d.png" % (self.current.name, size), size, frame))
        elif head == "template":
            self.templates[args[0]] = []
            self.current = None
            self._template = args[0]
        elif head == "tile":
            solid = args[1] == "solid"
            if self.current is None or self.current.kind != "tiles":
                self.templates[self._template].append((args[0], solid, body))
            else:
                self.add_tile(args[0], solid, body, {}, where)
        elif head == "tileset":
            # tileset THEME from TEMPLATE [map ...]
            self.current = Sheet(args[0], "tiles", columns=8)
            self.sheets.append(self.current)
            opts = self.parse_opts(args[3:], where)
            for name, solid, grid in self.templates[args[2]]:
                self.add_tile(name, solid, grid, opts["map"], where)
        elif head == "frame":
            opts = self.parse_opts(args[1:], where)
            im = self.grid_image(body, where, opts["map"])
            self.add_frame(Frame(args[0], im, opts["pivot"] or (0.5, 0.5), opts["formscale"] or (1, 1)), where)
        elif head == "derive":
            name, src = args[0], args[1]
            if src not in self.frames:
                raise ArtError("%s: derive from missing frame %r" % (where, src))
            base = self.frames[src]
            opts = self.parse_opts(args[2:], where)
            im = self.remap(base.image, opts["map"])
            out = Image(im.w, im.h)
            out.blit(im, opts["shift"][0], opts["shift"][1], opts["flipx"], opts["flipy"])
            if opts["grow"]:
                out = self.grow_rows(out, opts["grow"], where)
            self.add_frame(Frame(name, out, opts["pivot"] or base.pivot, opts["formscale"] or base.form_scale), where)
        elif head == "draw":
            name, w, h = args[0], int(args[1]), int(args[2])
            opts = self.parse_opts(args[3:], where)
            im = Image(w, h)
            for n, l in enumerate(body):
                self.draw_command(im, l.split(), "%s+%d" % (where, n + 1))
            self.add_frame(Frame(name, im, opts["pivot"] or (0.5, 0.5), opts["formscale"] or (1, 1)), where)
        elif head == "anim":
            name, fps, mode = args[0], float(args[1]), args[2]
            if mode not in ("loop", "once"):
                raise ArtError("%s: animation mode must be loop or once" % where)
            if name in self.anims:
                raise ArtError("%s: animation %r defined twice" % (where, name))
            frames = []
            for t in args[3:]:
                m = re.fullmatch(r"(.+)\*(\d+)", t)
                frames += [m.group(1)] * int(m.group(2)) if m else [t]
            self.anims[name] = {"frames": frames, "fps": fps, "loop": mode == "loop"}
        elif head == "nine":
            self.nine[args[0]] = [int(v) for v in args[1:5]]
        elif head == "font":
            self.fonts[args[0]] = Font(args[0], int(args[2]), int(args[4]))
            self._font = self.fonts[args[0]]
        elif head == "glyphs":
            for l in body:
                key, rows = l.split(None, 1)
                ch = GLYPH_NAMES.get(key, key)
                if len(ch) != 1:
                    raise ArtError("%s: bad glyph name %r" % (where, key))
                grid = [r.replace("#", "w") for r in rows.strip().split("/")]
                self._font.glyphs[ord(ch)] = self.grid_image(grid, where, palette={".": TRANSPARENT, "w": (255, 255, 255, 255)})
        elif head == "marks":
            for l in body:
                code, place, rows = l.split()
                if place not in ("above", "below"):
                    raise ArtError("%s: a mark goes above or below, not %r" % (where, place))
                grid = [r.replace("#", "w") for r in rows.split("/")]
                self._font.marks[int(code, 16)] = (place, self.grid_image(grid, where, palette={".": TRANSPARENT, "w": (255, 255, 255, 255)}))
        elif head == "compose":
            for l in body:
                for ch in l.split()[0] if l.split() else "":
                    self.compose_glyph(ch, where)
        else:
            raise ArtError("%s: unknown statement %r" % (where, head))

    def compose_glyph(self, ch, where):
        """An accented letter from its base glyph and the marks of its canonical decomposition:
        marks above are stacked upward with one clear row over the letter, marks below sit one
        row under it. A letter drawn on its own (o with horn, c with cedilla) serves as a base."""
        font = self._font
        parts = unicodedata.normalize("NFD", ch)
        base, marks = parts[0], []
        for m in parts[1:]:
            joined = unicodedata.normalize("NFC", base + m)
            if len(joined) == 1 and ord(joined) in font.glyphs and ord(joined) not in font.offsets and not marks:
                base = joined
            elif ord(m) in font.marks:
                marks.append(font.marks[ord(m)])
            else:
                raise ArtError("%s: %s (U+%04X) needs the mark U+%04X" % (where, ch, ord(ch), ord(m)))
        if any(place == "above" for place, _ in marks):
            base = {"i": "\u0131", "j": "\u0237"}.get(base, base)  # i and j lose their dot under an accent
        glyph = font.glyphs.get(ord(base))
        if glyph is None:
            raise ArtError("%s: %s (U+%04X) needs the glyph %r" % (where, ch, ord(ch), base))
        rows = [y for y in range(glyph.h) if any(glyph.get(x, y)[3] for x in range(glyph.w))]
        cols = [x for x in range(glyph.w) if any(glyph.get(x, y)[3] for y in range(glyph.h))]
        ink_top, ink_bottom = rows[0], rows[-1]
        ink_left, ink_width = cols[0], cols[-1] - cols[0] + 1
        placed = []  # (image, x, y) in the base's coordinates
        above = ink_top - 1  # the clear row over the letter
        for place, im in marks:
            x = ink_left + (ink_width - im.w) // 2
            if place == "above":
                placed.append((im, x, above - im.h))
                above -= im.h
            else:
                placed.append((im, x, ink_bottom + 2))
        left = min([0] + [x for _, x, _ in placed])
        top = min([0] + [y for _, _, y in placed])
        right = max([glyph.w] + [x + im.w for im, x, _ in placed])
        bottom = max([glyph.h] + [y + im.h for im, _, y in placed])
        out = Image(right - left, bottom - top)
        out.blit(glyph, -left, -top)
        for im, x, y in placed:
            out.blit(im, x - left, y - top)
        font.glyphs[ord(ch)] = out
        font.offsets[ord(ch)] = -top

    def add_tile(self, name, solid, grid, cmap, where):
        full = "%s/%s" % (self.current.name, name)
        im = self.grid_image(grid, where, cmap)
        if im.w != 16 or im.h != 16:
            raise ArtError("%s: tile %r is %dx%d, not 16x16" % (where, full, im.w, im.h))
        self.add_frame(Frame(full, im), where)
        self.current.solid[full] = solid

    def remap(self, im, cmap):
        if not cmap:
            return im
        # Map by colour: source palette char colour -> target char colour.
        cm = {self.palette[a]: self.palette[b] for a, b in cmap.items()}
        out = im.copy()
        out.px = [cm.get(c, c) for c in out.px]
        return out

    def icon_image(self, size, frame):
        src = self.frames[frame].image
        im = Image(size, size)
        im.blit(src, 0, 0, scale=size // src.w)
        return im

    def font(self):
        return self.fonts.get("pixel")

    def draw_command(self, im, t, where):
        pal = self.palette
        col = lambda s: parse_colour(s, pal)
        op = t[0]
        n = lambda k: int(t[k])
        if op == "fill":
            im.rect(0, 0, im.w, im.h, col(t[1]))
        elif op == "rect":
            im.rect(n(1), n(2), n(3), n(4), col(t[5]))
        elif op == "box":
            im.outline(n(1), n(2), n(3), n(4), col(t[5]))
        elif op == "rrect":
            im.rrect(n(1), n(2), n(3), n(4), float(t[5]), col(t[6]))
        elif op == "circle":
            im.circle(float(t[1]), float(t[2]), float(t[3]), col(t[4]))
        elif op == "poly":
            # poly COLOUR X1 Y1 X2 Y2 ...: filled polygon (pixel centres inside)
            c = col(t[1])
            pts = [(float(t[k]), float(t[k + 1])) for k in range(2, len(t), 2)]
            ys = [p[1] for p in pts]
            for yy in range(int(min(ys)), int(max(ys)) + 1):
                cy = yy + 0.5
                xs = []
                for k in range(len(pts)):
                    (x1, y1), (x2, y2) = pts[k], pts[(k + 1) % len(pts)]
                    if (y1 <= cy < y2) or (y2 <= cy < y1):
                        xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
                xs.sort()
                for a, b in zip(xs[0::2], xs[1::2]):
                    for xx in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                        im.put(xx, yy, c)
        elif op == "star":
            # star CX CY R COLOUR: a five-pointed star, point up
            cx, cy, r, c = float(t[1]), float(t[2]), float(t[3]), t[4]
            pts = []
            for k in range(10):
                rad = r if k % 2 == 0 else r * 0.45
                ang = -math.pi / 2 + k * math.pi / 5
                pts += ["%.3f" % (cx + rad * math.cos(ang)), "%.3f" % (cy + rad * math.sin(ang))]
            self.draw_command(im, ["poly", c] + pts, where)
        elif op == "line":
            im.line(n(1), n(2), n(3), n(4), col(t[5]))
        elif op == "vgrad":
            # vgrad X Y W H C1 C2 STEPS: banded vertical gradient
            x, y, w, h, c1, c2 = n(1), n(2), n(3), n(4), col(t[5]), col(t[6])
            steps = int(t[7]) if len(t) > 7 else 8
            for yy in range(h):
                k = min(steps - 1, yy * steps // h) / max(1, steps - 1)
                c = tuple(int(round(c1[j] + (c2[j] - c1[j]) * k)) for j in range(4))
                im.rect(x, y + yy, w, 1, c)
        elif op == "hills":
            # hills BASE AMP PERIOD PHASE COLOUR [AMP2 PERIOD2]: fill below a wavy line
            base, amp, per, ph, c = float(t[1]), float(t[2]), float(t[3]), float(t[4]), col(t[5])
            amp2 = float(t[6]) if len(t) > 6 else 0
            per2 = float(t[7]) if len(t) > 7 else 1
            for x in range(im.w):
                top = base - amp * math.sin(2 * math.pi * (x + ph) / per) - amp2 * math.sin(2 * math.pi * (x + ph * 1.7) / per2)
                im.rect(x, int(round(top)), 1, im.h - int(round(top)), c)
        elif op == "noise":
            # noise X Y W H COLOUR PERCENT SEED: deterministic sprinkled pixels
            x, y, w, h, c, pct, seed = n(1), n(2), n(3), n(4), col(t[5]), n(6), n(7)
            s = seed
            for yy in range(h):
                for xx in range(w):
                    s = (s * 1103515245 + 12345) & 0x7FFFFFFF
                    if (s >> 8) % 100 < pct:
                        im.put(x + xx, y + yy, c)
        elif op == "blit":
            src = self.frames.get(t[1])
            if src is None:
                raise ArtError("%s: blit of missing frame %r" % (where, t[1]))
            flags = t[4:]
            scale = int(flags[flags.index("scale") + 1]) if "scale" in flags else 1
            im.blit(src.image, n(2), n(3), "flipx" in flags, "flipy" in flags, scale)
        elif op in ("text", "ctext"):
            # text X Y COLOUR SCALE words... ; ctext centres on X
            f = self.font()
            if f is None:
                raise ArtError("%s: text before the font is defined" % where)
            scale = n(4)
            s = " ".join(t[5:])
            x = n(1) - (f.text_width(s, scale) // 2 if op == "ctext" else 0)
            f.draw(im, x, n(2), s, col(t[3]), scale)
        elif op == "stext":
            # stext X Y COLOUR SHADOW SCALE words...: centred text with a 1-scale outline
            f = self.font()
            scale = n(5)
            s = " ".join(t[6:])
            x = n(1) - f.text_width(s, scale) // 2
            for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1), (1, 1), (-1, 1), (1, -1), (-1, -1), (0, 2), (1, 2), (-1, 2)):
                f.draw(im, x + dx * scale // 2 if scale > 1 else x + dx, n(2) + (dy * scale // 2 if scale > 1 else dy), s, col(t[4]), scale)
            f.draw(im, x, n(2), s, col(t[3]), scale)
        elif op == "outline":
            # outline COLOUR: draws a 1-pixel border around every opaque pixel
            c = col(t[1])
            src = im.copy()
            for y in range(im.h):
                for x in range(im.w):
                    if src.get(x, y)[3] == 0 and any(
                            0 <= x + dx < im.w and 0 <= y + dy < im.h and src.get(x + dx, y + dy)[3] > 0
                            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                        im.put(x, y, c)
        else:
            raise ArtError("%s: unknown drawing command %r" % (where, op))
