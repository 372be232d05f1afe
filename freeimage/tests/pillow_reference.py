#!/usr/bin/python3
"""Reference pictures made with Pillow for the picture reader's tests.

make FILE W H          writes a JPEG whose four quarters have different colours
expect FILE W H OUT... turns FILE upright by its EXIF orientation (ImageOps.exif_transpose),
                       resizes it to W x H (bilinear) and writes the RGB bytes to OUT
"""
import sys

from PIL import Image, ImageOps


def make(path, width, height):
    image = Image.new("RGB", (width, height))
    colours = [(230, 30, 30), (30, 200, 40), (40, 60, 220), (240, 220, 40)]
    for y in range(height):
        for x in range(width):
            quarter = (1 if x >= width // 2 else 0) + (2 if y >= height // 2 else 0)
            image.putpixel((x, y), colours[quarter])
    image.save(path, "JPEG", quality=95)


def expect(path, width, height, out):
    image = ImageOps.exif_transpose(Image.open(path)).convert("RGB")
    image = image.resize((width, height), Image.BILINEAR)
    with open(out, "wb") as f:
        f.write(image.tobytes())


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
    else:
        # Groups of four arguments: several pictures in one run.
        args = sys.argv[2:]
        for i in range(0, len(args), 4):
            expect(args[i], int(args[i + 1]), int(args[i + 2]), args[i + 3])
