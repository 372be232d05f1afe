# Writes the test picture as TGA files with Pillow in the four forms the skin loader reads:
# uncompressed (type 2) and run-length encoded (type 10), each bottom row first and top row
# first, plus the picture's own pixels as raw RGBA rows, top row first.
import sys

from PIL import Image

folder = sys.argv[1]
width, height = 7, 5
picture = Image.new("RGBA", (width, height))
for y in range(height):
    for x in range(width):
        # Runs of equal pixels for the encoder and single ones between them.
        if y == 2:
            picture.putpixel((x, y), (200, 10, 30, 255))
        else:
            picture.putpixel((x, y), (x * 30, y * 50, (x * y * 13) % 256, 40 + x * 30))
for name, rle, orientation in (("plain-bottom", False, -1), ("plain-top", False, 1),
                               ("rle-bottom", True, -1), ("rle-top", True, 1)):
    picture.save(f"{folder}/{name}.tga", rle=rle, orientation=orientation)
picture.convert("RGB").save(f"{folder}/rgb24.tga")
with open(f"{folder}/pixels.rgba", "wb") as raw:
    raw.write(picture.tobytes())
