"""Writes the path lists of the command-line tests into the folder given as argument: the same
paths in UTF-16 of both byte orders with a byte-order mark, in UTF-8 with and without one, and a
plain list without any mark."""
import os
import sys

folder = sys.argv[1]
paths = ["/music/Äpfel und Birnen.flac", "/music/\U0001F3B5 song.ogg", "", "  zeta.mp3\t",
         "  inner  spaces  .wav  "]
text = "\r\n".join(paths) + "\r\n"
files = {
    "utf16le.txt": "\ufeff".encode("utf-16-le") + text.encode("utf-16-le"),
    "utf16be.txt": "\ufeff".encode("utf-16-be") + text.encode("utf-16-be"),
    "utf8.txt": text.encode("utf-8"),
    "utf8bom.txt": b"\xef\xbb\xbf" + text.encode("utf-8"),
    "plain.txt": b"abc.mp3\ndef.mp3",
}
for name, data in files.items():
    with open(os.path.join(folder, name), "wb") as out:
        out.write(data)
