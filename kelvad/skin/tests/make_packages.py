# Writes skin packages for the import tests into the folder given: one good package and the
# broken and hostile ones the importer must refuse.
import stat
import sys
import zipfile

folder = sys.argv[1]
thumbnail = bytes.fromhex(sys.argv[2])


def description(guid, vendor="User", version="18", extra=""):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<skin><name text="Package {guid}"/>'
            f'<guid value="{guid}"/><vendor name="{vendor}"/><version value="{version}"/>'
            f'<thumbnail name="thumbnail"/>{extra}</skin>\n')


def package(name, entries):
    with zipfile.ZipFile(f"{folder}/{name}.twskin", "w", zipfile.ZIP_DEFLATED) as archive:
        for entry in entries:
            if isinstance(entry, zipfile.ZipInfo):
                archive.writestr(entry, "target")
            else:
                archive.writestr(entry[0], entry[1])


good = [("default/skin.xml", description("PKG-GOOD")),
        ("default/images/thumbnail.png", thumbnail)]
package("good", good)
package("backslashes", [("default\\skin.xml", description("PKG-BACK")),
                        ("default\\images\\thumbnail.png", thumbnail)])
with zipfile.ZipFile(f"{folder}/empty.twskin", "w") as archive:
    pass
package("nodescription", [("images/thumbnail.png", thumbnail)])
package("brokenxml", [("default/skin.xml", "<skin><name text='x'>"),
                      ("default/images/thumbnail.png", thumbnail)])
package("foreign", [("default/skin.xml", description("PKG-FOREIGN", vendor="Somebody")),
                    ("default/images/thumbnail.png", thumbnail)])
package("version15", [("default/skin.xml", description("PKG-OLD", version="15")),
                      ("default/images/thumbnail.png", thumbnail)])
package("dotdot", good + [("../escaped.txt", "outside")])
package("dotdotdeep", good + [("default/../../escaped.txt", "outside")])
package("absolute", good + [("/tmp/tw-skin-absolute-escape.txt", "outside")])
package("drive", good + [("C:/escaped.txt", "outside")])
package("backslashdotdot", good + [("..\\escaped.txt", "outside")])
link = zipfile.ZipInfo("default/images/link.png")
link.create_system = 3
link.external_attr = (stat.S_IFLNK | 0o777) << 16
package("link", good + [link])

# Damaged copies of a good package: each changes one byte of the deflated data of one entry
# (every byte in turn), kept where Python's zipfile finds the entry damaged.
import io

notes = ("Notes of the package: colours, pictures and the menu looks, written out at some "
         "length so that the entry is deflated into a block of its own. " * 2).encode()
package("notes", good + [("default/notes.txt", notes)])
with open(f"{folder}/notes.twskin", "rb") as source:
    whole = source.read()
with zipfile.ZipFile(f"{folder}/notes.twskin") as archive:
    info = archive.getinfo("default/notes.txt")
name_length = int.from_bytes(whole[info.header_offset + 26:info.header_offset + 28], "little")
extra_length = int.from_bytes(whole[info.header_offset + 28:info.header_offset + 30], "little")
start = info.header_offset + 30 + name_length + extra_length
made = 0
for at in range(start, start + info.compress_size):
    damaged = bytearray(whole)
    damaged[at] ^= 0xFF
    try:
        with zipfile.ZipFile(io.BytesIO(bytes(damaged))) as archive:
            archive.read("default/notes.txt")
        continue
    except Exception:
        pass
    with open(f"{folder}/damaged_{at - start:04d}.twskin", "wb") as target:
        target.write(damaged)
    made += 1
assert made > 0
