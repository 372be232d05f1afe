#!/usr/bin/env python3
"""Checks the shape of the suite's maps: docs/ARCHITECTURE.md, docs/platform.md and the
README.md of every module folder (a folder whose CMakeLists.txt calls tw_library).

It checks structure, not prose:
  - every module folder has a README.md of at most 4,000 characters;
  - ARCHITECTURE.md has at most 25,000 characters;
  - every path-shaped name in backticks in ARCHITECTURE.md and platform.md exists;
  - every row of platform.md has at most 400 characters;
  - every type-shaped name in backticks in the Roads section occurs in the sources.

Usage: check-docs.py [ROOT]   (ROOT defaults to the repository of this script)
It reads only; a self-test of the rules on small in-memory trees runs first.
"""
import os
import re
import sys

README_LIMIT = 4000
ARCH_LIMIT = 25000
ROW_LIMIT = 400

TW_LIBRARY_CALL = re.compile(r"^\s*tw_library\s*\(", re.M)
BACKTICKED = re.compile(r"`([^`\n]+)`")
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*$")
PATHLIKE = re.compile(r"^[A-Za-z0-9_+-][A-Za-z0-9_.+-]*(/[A-Za-z0-9_.+-]+)*/?$")


class Tree:
    """What the rules look at, read from disk or made up by the self-test."""

    def __init__(self, module_dirs, readmes, arch, platform, top_entries, exists, words):
        self.module_dirs = module_dirs  # folder paths relative to the root
        self.readmes = readmes  # folder -> README text, or None
        self.arch = arch  # text of ARCHITECTURE.md, or None
        self.platform = platform  # text of platform.md, or None
        self.top_entries = top_entries  # names at the root
        self.exists = exists  # relative path -> bool
        self.words = words  # names -> bool, "occurs in a .h/.cpp file"


def path_names(text, top_entries, trailing_slash=True):
    """Backticked names shaped like a path into the tree: a folder or file below a top-level
    entry that exists ("kelvad/app", "legacy/fs/ISOVolume.h"), or, with trailing_slash,
    anything ending in "/" ("ced/")."""
    found = []
    for name in BACKTICKED.findall(text):
        name = name.strip()
        if not PATHLIKE.match(name) or "/" not in name:
            continue
        if name.split("/")[0] in top_entries or (trailing_slash and name.endswith("/")):
            found.append(name)
    return found


def section(text, title):
    m = re.search(r"^## " + re.escape(title) + r"\s*$(.*?)(?=^## |\Z)", text, re.M | re.S)
    return m.group(1) if m else None


def check(tree):
    errors = []
    for d in sorted(tree.module_dirs):
        text = tree.readmes.get(d)
        if text is None:
            errors.append(f"{d}: module folder without README.md")
        elif len(text.encode("utf-8")) > README_LIMIT:
            size = len(text.encode("utf-8"))
            errors.append(f"{d}/README.md: {size} characters, at most {README_LIMIT}")

    if tree.arch is None:
        errors.append("docs/ARCHITECTURE.md is missing")
    else:
        size = len(tree.arch.encode("utf-8"))
        if size > ARCH_LIMIT:
            errors.append(f"docs/ARCHITECTURE.md: {size} characters, at most {ARCH_LIMIT}")
        for name in path_names(tree.arch, tree.top_entries):
            if not tree.exists(name.rstrip("/")):
                errors.append(f"docs/ARCHITECTURE.md names `{name}`, which does not exist")
        roads = section(tree.arch, "Roads")
        if roads is None:
            errors.append("docs/ARCHITECTURE.md has no Roads section")
        else:
            for name in BACKTICKED.findall(roads):
                if IDENTIFIER.match(name) and not tree.words(name.split("::")[-1]):
                    errors.append(f"Roads name `{name}`, which occurs in no .h/.cpp file")

    if tree.platform is None:
        errors.append("docs/platform.md is missing")
    else:
        for n, line in enumerate(tree.platform.splitlines(), 1):
            if line.startswith("|") and not re.match(r"^\|[-| :]*$", line):
                if len(line) > ROW_LIMIT:
                    errors.append(f"docs/platform.md:{n}: row of {len(line)} characters, at most {ROW_LIMIT}")
        # The platform rows also name installed places ("bin/") and file stems ("a/b/File").
        for name in path_names(tree.platform, tree.top_entries, trailing_slash=False):
            if not (tree.exists(name.rstrip("/")) or tree.exists(name + ".h")):
                errors.append(f"docs/platform.md names `{name}`, which does not exist")
    return errors


def skipped(root, dirpath, name):
    if name.startswith("."):
        return True
    # Build trees inside the checkout are no part of the sources.
    return dirpath == root and name.startswith("build")


def read_tree(root):
    module_dirs, readmes, sources = [], {}, []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [n for n in dirnames if not skipped(root, dirpath, n)]
        rel = os.path.relpath(dirpath, root)
        if "CMakeLists.txt" in filenames and rel != ".":
            with open(os.path.join(dirpath, "CMakeLists.txt"), encoding="utf-8", errors="replace") as f:
                if TW_LIBRARY_CALL.search(f.read()):
                    module_dirs.append(rel)
                    readme = os.path.join(dirpath, "README.md")
                    if os.path.isfile(readme):
                        with open(readme, encoding="utf-8") as r:
                            readmes[rel] = r.read()
        sources += [os.path.join(dirpath, n) for n in filenames if n.endswith((".h", ".cpp"))]

    def text(rel):
        p = os.path.join(root, rel)
        if not os.path.isfile(p):
            return None
        with open(p, encoding="utf-8") as f:
            return f.read()

    words = None

    def occurs(name):
        nonlocal words
        if words is None:
            words = set()
            for p in sources:
                with open(p, encoding="utf-8", errors="replace") as f:
                    words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", f.read()))
        return name in words

    return Tree(module_dirs, readmes, text("docs/ARCHITECTURE.md"), text("docs/platform.md"),
                set(os.listdir(root)), lambda rel: os.path.exists(os.path.join(root, rel)), occurs)


def self_test():
    """The rules on small made-up trees: a sound one passes, each broken copy fails."""
    arch = "# A\n\n`lib/a` and `lib/b/`\n\n## Roads\n\n1. `CThing` meets `ns::COther`.\n\n## Next\n`CNowhere`\n"
    plat = "| facility | here | folder |\n|---|---|---|\n| x | y | `lib/a` |\n"
    paths = {"lib", "lib/a", "lib/b"}

    def tree(**over):
        t = dict(module_dirs=["lib/a", "lib/b"], readmes={"lib/a": "# a\n", "lib/b": "# b\n"},
                 arch=arch, platform=plat, top_entries={"lib", "docs"},
                 exists=lambda p: p in paths, words=lambda w: w in {"CThing", "COther"})
        t.update(over)
        return Tree(**t)

    broken = {
        "missing README": tree(readmes={"lib/a": "# a\n"}),
        "long README": tree(readmes={"lib/a": "x" * (README_LIMIT + 1), "lib/b": "# b\n"}),
        "long map": tree(arch=arch + "x" * ARCH_LIMIT),
        "unknown folder": tree(arch=arch.replace("`lib/b/`", "`lib/gone/`")),
        "unknown type in a road": tree(arch=arch.replace("`CThing`", "`CGone`")),
        "no Roads": tree(arch=arch.replace("## Roads", "## Paths")),
        "long platform row": tree(platform=plat + "| " + "y" * ROW_LIMIT + " |\n"),
        "unknown platform folder": tree(platform=plat.replace("`lib/a`", "`lib/c`")),
        "no platform.md": tree(platform=None),
    }
    failures = []
    if check(tree()):
        failures.append(f"a sound tree fails: {check(tree())}")
    for what, t in broken.items():
        if not check(t):
            failures.append(f"a tree with a {what} passes")
    return failures


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    failures = self_test()
    if failures:
        for f in failures:
            print("self-test:", f)
        return 2
    errors = check(read_tree(root))
    for e in errors:
        print(e)
    if errors:
        print(f"{len(errors)} problem(s) in the documentation's shape")
        return 1
    print("documentation shape: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
