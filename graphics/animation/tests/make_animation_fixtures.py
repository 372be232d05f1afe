#!/usr/bin/env python3
"""Writes the animation tests' fixtures into the folder given as the only argument.

Animation archives are written by zipfile, GIF files by Pillow. For every GIF a small composer
of its own reads the file back (blocks, LZW data, interlacing) and composes each frame from
the frames before it by their disposal: 0 and 1 leave the frame drawn, 2 fills its rectangle
with the background colour, 3 leaves nothing of it. The composed frames go to NAME.rgba (RGBA
rows, frame after frame) and the facts to NAME.json; the C++ tests compare with both.
"""

import io
import json
import os
import sys
import zipfile

from PIL import Image, ImageDraw


def png_bytes(size, colour):
    out = io.BytesIO()
    Image.new("RGB", size, colour).save(out, "PNG")
    return out.getvalue()


def jpg_bytes(size, colour):
    out = io.BytesIO()
    Image.new("RGB", size, colour).save(out, "JPEG", quality=95)
    return out.getvalue()


def write_archives(folder):
    size = (40, 20)
    with zipfile.ZipFile(os.path.join(folder, "frames.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("animation.xml", '<?xml version="1.0" encoding="UTF-8"?>\n'
                                    '<animation delay="80"/>\n')
        z.writestr("f10.png", png_bytes(size, (0, 0, 255)))
        z.writestr("f2.png", png_bytes(size, (0, 255, 0)))
        z.writestr("notes.txt", "not a frame")
        z.writestr("f1.png", png_bytes(size, (255, 0, 0)))
        z.writestr("spin.gif", b"GIF89a")
        # More digits than any integer holds: the frame comes after every other one.
        z.writestr("z" + "9" * 30 + ".png", png_bytes(size, (255, 255, 0)))
        z.writestr("f3.PNG", png_bytes(size, (255, 0, 255)))
        z.writestr("f4.png", b"\x89PNG\r\n\x1a\n damaged")
        z.writestr("f5.jpg", jpg_bytes(size, (0, 255, 255)))
    with zipfile.ZipFile(os.path.join(folder, "delay0.zip"), "w") as z:
        z.writestr("animation.xml", '<animation delay="0"/>')
        z.writestr("a.png", png_bytes((8, 8), (10, 20, 30)))
    with zipfile.ZipFile(os.path.join(folder, "badxml.zip"), "w") as z:
        z.writestr("animation.xml", '<animation delay="70"')
        z.writestr("a.png", png_bytes((8, 8), (10, 20, 30)))
    with zipfile.ZipFile(os.path.join(folder, "noimages.zip"), "w") as z:
        z.writestr("animation.xml", '<animation delay="50"/>')
        z.writestr("readme.txt", "nothing to show")
    with open(os.path.join(folder, "notazip.zip"), "wb") as f:
        f.write(b"this is no archive" * 10)
    write_spinner(os.path.join(folder, "spinner.zip"))
    with zipfile.ZipFile(os.path.join(folder, "kinds.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        bmp = io.BytesIO()
        Image.new("RGB", (30, 10), (10, 200, 30)).save(bmp, "BMP")
        z.writestr("pictures/a.bmp", bmp.getvalue())
        z.writestr("pictures/b.PNG", png_bytes((10, 30), (200, 10, 30)))
        z.writestr("pictures/c.JPG", jpg_bytes((16, 16), (20, 30, 220)))
        gif = io.BytesIO()
        Image.new("P", (4, 4), 1).save(gif, "GIF")
        z.writestr("pictures/d.gif", gif.getvalue())
        z.writestr("pictures/e.png", b"\x89PNG\r\n\x1a\n broken")


def write_spinner(path):
    """Eight frames of a busy indicator: a ring of dots whose bright dot goes round."""
    import math
    scale, size, dots = 4, 48, 8
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("animation.xml", '<animation delay="90"/>')
        for frame in range(dots):
            big = Image.new("RGBA", (size * scale, size * scale), (0, 0, 0, 0))
            draw = ImageDraw.Draw(big)
            for dot in range(dots):
                angle = 2 * math.pi * dot / dots - math.pi / 2
                age = (frame - dot) % dots
                radius = (6 - age * 0.45) * scale
                cx = (size / 2 + 16 * math.cos(angle)) * scale
                cy = (size / 2 + 16 * math.sin(angle)) * scale
                shade = int(230 - age * 24)
                draw.ellipse((cx - radius, cy - radius, cx + radius, cy + radius),
                             fill=(30, 110 + shade // 4, shade, 255 - age * 22))
            out = io.BytesIO()
            big.resize((size, size), Image.LANCZOS).save(out, "PNG")
            z.writestr("spinner/dots_%02d.png" % (frame + 1), out.getvalue())


# --- GIF files -------------------------------------------------------------------------------

PALETTE = [
    (255, 0, 255),   # 0: transparent
    (40, 60, 150),   # 1: background
    (220, 40, 40),   # 2
    (40, 180, 70),   # 3
    (250, 210, 40),  # 4
    (250, 250, 250),  # 5
    (20, 20, 20),    # 6
]


def palette_image(size, index):
    image = Image.new("P", size, index)
    flat = [c for rgb in PALETTE for c in rgb]
    image.putpalette(flat + [0] * (768 - len(flat)))
    return image


def write_gifs(folder):
    size = (64, 48)
    frames = []
    # 0: the whole screen, kept (disposal 1).
    f = palette_image(size, 5)
    ImageDraw.Draw(f).rectangle((4, 4, 27, 19), fill=2)
    frames.append(f)
    # 1: a green square, then back to the background (disposal 2).
    f = frames[-1].copy()
    ImageDraw.Draw(f).rectangle((10, 24, 29, 43), fill=3)
    frames.append(f)
    # 2: a yellow bar that is taken back (disposal 3).
    f = frames[0].copy()
    ImageDraw.Draw(f).rectangle((36, 6, 59, 15), fill=4)
    frames.append(f)
    # 3: a dark ring with a transparent hole, kept (disposal 0).
    f = frames[0].copy()
    draw = ImageDraw.Draw(f)
    draw.rectangle((34, 22, 57, 41), fill=6)
    draw.rectangle((40, 28, 51, 35), fill=0)
    frames.append(f)
    # 4: a red dot.
    f = frames[3].copy()
    ImageDraw.Draw(f).rectangle((2, 40, 6, 44), fill=2)
    frames.append(f)
    path = os.path.join(folder, "anim.gif")
    frames[0].save(path, save_all=True, append_images=frames[1:], duration=[100, 250, 40, 170, 60],
                   disposal=[1, 2, 3, 0, 1], transparency=0, background=1, loop=0,
                   optimize=False)
    compose_file(path, os.path.join(folder, "anim"), require_features=True)

    small = [palette_image((8, 6), 2), palette_image((8, 6), 3)]
    path = os.path.join(folder, "small.gif")
    small[0].save(path, save_all=True, append_images=small[1:], duration=[30, 40], background=1)
    compose_file(path, os.path.join(folder, "small"), require_features=False)


def lzw_decode(min_code_size, data, pixel_count):
    clear = 1 << min_code_size
    end = clear + 1
    bits = int.from_bytes(data, "little")
    total = len(data) * 8
    position = 0
    code_size = min_code_size + 1
    table = [[i] for i in range(clear)] + [None, None]
    out = []
    previous = None
    while position + code_size <= total and len(out) < pixel_count:
        code = (bits >> position) & ((1 << code_size) - 1)
        position += code_size
        if code == clear:
            code_size = min_code_size + 1
            table = [[i] for i in range(clear)] + [None, None]
            previous = None
            continue
        if code == end:
            break
        if previous is None:
            entry = table[code]
        elif code < len(table):
            entry = table[code]
            table.append(previous + [entry[0]])
        elif code == len(table):
            entry = previous + [previous[0]]
            table.append(entry)
        else:
            raise ValueError("bad LZW code")
        out.extend(entry)
        previous = entry
        if len(table) == (1 << code_size) and code_size < 12:
            code_size += 1
    return out[:pixel_count] + [0] * (pixel_count - len(out))


def read_sub_blocks(data, position):
    chunks = []
    while True:
        length = data[position]
        position += 1
        if length == 0:
            return b"".join(chunks), position
        chunks.append(data[position:position + length])
        position += length


def deinterlace(rows):
    order = list(range(0, len(rows), 8)) + list(range(4, len(rows), 8)) + \
        list(range(2, len(rows), 4)) + list(range(1, len(rows), 2))
    result = [None] * len(rows)
    for source, target in enumerate(order):
        result[target] = rows[source]
    return result


def parse_gif(data):
    assert data[:6] in (b"GIF87a", b"GIF89a")
    width, height, flags, background, _ = data[6], data[8], data[10], data[11], data[12]
    width = int.from_bytes(data[6:8], "little")
    height = int.from_bytes(data[8:10], "little")
    position = 13
    global_palette = None
    if flags & 0x80:
        count = 2 << (flags & 7)
        global_palette = [tuple(data[position + 3 * i:position + 3 * i + 3]) for i in range(count)]
        position += 3 * count
    frames = []
    control = {"disposal": 0, "delay": 0, "transparent": None}
    while position < len(data):
        kind = data[position]
        position += 1
        if kind == 0x3B:
            break
        if kind == 0x21:
            label = data[position]
            position += 1
            block, position = read_sub_blocks(data, position)
            if label == 0xF9:
                packed = block[0]
                control = {"disposal": (packed >> 2) & 7,
                           "delay": int.from_bytes(block[1:3], "little") * 10,
                           "transparent": block[3] if packed & 1 else None}
            continue
        assert kind == 0x2C, "unexpected block"
        left, top, w, h = (int.from_bytes(data[position + i:position + i + 2], "little")
                           for i in (0, 2, 4, 6))
        packed = data[position + 8]
        position += 9
        palette = global_palette
        if packed & 0x80:
            count = 2 << (packed & 7)
            palette = [tuple(data[position + 3 * i:position + 3 * i + 3]) for i in range(count)]
            position += 3 * count
        min_code_size = data[position]
        position += 1
        block, position = read_sub_blocks(data, position)
        pixels = lzw_decode(min_code_size, block, w * h)
        rows = [pixels[r * w:(r + 1) * w] for r in range(h)]
        if packed & 0x40:
            rows = deinterlace(rows)
        frames.append(dict(control, left=left, top=top, width=w, height=h, rows=rows,
                           palette=palette, interlaced=bool(packed & 0x40)))
        control = {"disposal": 0, "delay": 0, "transparent": None}
    back = None
    if global_palette is not None and background < len(global_palette):
        back = global_palette[background] + (255,)
    return width, height, back, frames


def compose(width, height, back, frames):
    fill = back if back is not None else (0, 0, 0, 0)

    def draw(canvas, frame):
        for y, row in enumerate(frame["rows"]):
            for x, index in enumerate(row):
                cx, cy = frame["left"] + x, frame["top"] + y
                if cx >= width or cy >= height or index == frame["transparent"]:
                    continue
                palette = frame["palette"]
                rgb = palette[index] if index < len(palette) else (0, 0, 0)
                canvas[cy * width + cx] = rgb + (255,)

    def clear(canvas, frame):
        for cy in range(frame["top"], min(height, frame["top"] + frame["height"])):
            for cx in range(frame["left"], min(width, frame["left"] + frame["width"])):
                canvas[cy * width + cx] = fill

    result = []
    for i, frame in enumerate(frames):
        canvas = [fill] * (width * height)
        for earlier in frames[:i]:
            if earlier["disposal"] in (0, 1):
                draw(canvas, earlier)
            elif earlier["disposal"] == 2:
                clear(canvas, earlier)
        draw(canvas, frame)
        result.append(canvas)
    return result


def compose_file(path, stem, require_features):
    with open(path, "rb") as f:
        width, height, back, frames = parse_gif(f.read())
    if require_features:
        # The fixture must hold what the tests are about.
        disposals = {frame["disposal"] for frame in frames}
        assert {0, 1, 2, 3} <= disposals, disposals
        assert any(f["left"] or f["top"] for f in frames), "no frame with an offset"
        assert any(f["width"] < width or f["height"] < height for f in frames), "no small frame"
        assert any(f["transparent"] is not None and
                   any(f["transparent"] in row for row in f["rows"]) for f in frames), \
            "no transparent pixel"
        assert len({f["delay"] for f in frames}) > 1, "no different delays"
    composed = compose(width, height, back, frames)
    with open(stem + ".rgba", "wb") as f:
        for canvas in composed:
            f.write(bytes(c for pixel in canvas for c in pixel))
    with open(stem + ".json", "w") as f:
        json.dump({"width": width, "height": height, "count": len(frames),
                   "delays": [frame["delay"] for frame in frames],
                   "disposals": [frame["disposal"] for frame in frames]}, f)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write_archives(folder)
    write_gifs(folder)


if __name__ == "__main__":
    main()
