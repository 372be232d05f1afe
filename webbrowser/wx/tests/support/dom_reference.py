#!/usr/bin/python3
"""The elements of an HTML file as an HTML parser and a CSS selector engine see them.

"all FILE" prints every element of the parsed tree in document order, "select FILE SELECTOR"
the elements the selector matches; one line each: the tag name, a space and the id.
"""

import sys

import bs4
import html5lib


def line(tag, element_id):
    return "%s %s" % (tag, element_id or "")


def main():
    mode, path = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as source:
        text = source.read()
    if mode == "all":
        tree = html5lib.parse(text, namespaceHTMLElements=False)
        for element in tree.iter():
            print(line(element.tag, element.get("id")))
    else:
        soup = bs4.BeautifulSoup(text, "html5lib")
        for element in soup.select(sys.argv[3]):
            print(line(element.name, element.get("id")))


if __name__ == "__main__":
    main()
