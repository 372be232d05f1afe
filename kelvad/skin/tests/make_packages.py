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
