#!/usr/bin/env python3
"""Keeps sources whose file-scope names collide out of the batches of a unity build.

    scripts/unity-collisions.py SOURCES BATCH_SIZE OUT

SOURCES has one line "target<TAB>source" per source, in the order of the target's sources.
In a unity build the sources of one batch are one translation unit: two of them that both
define a name in an anonymous namespace, or as a static function or constant, clash. This
reads every source's names at file scope (a light reading of the text, not a parse), forms the
batches as CMake does, and takes a source that would clash with an earlier one of its batch
out of the batches (it is then compiled by itself), until no batch clashes. OUT is written as
CMake lists, one per target: TW_UNITY_SKIP_<target>.
"""
import collections
import os
import re
import sys

# Names a test source defines at file scope in every file: macros of GoogleTest that expand to
# unique names, and namespace aliases that mean the same in every file.
IGNORED = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "INSTANTIATE_TEST_SUITE_P", "fs", "stdfs"}
KEYWORDS = set("""if for while switch return sizeof decltype alignof alignas static_assert
    operator template typename const constexpr consteval constinit static inline struct class
    enum union using namespace auto void int bool char double float unsigned long short signed
    std new delete throw noexcept explicit public private protected virtual override final
    friend extern mutable volatile default case else do try catch""".split())


LEXEMES = re.compile(r"""R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)"|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|//[^\n]*|/\*.*?\*/""", re.S)


def without_comments_and_literals(text):
    """The text with comments removed and literals emptied, read in one pass from the start
    (a // inside a literal starts no comment)."""

    def replace(match):
        lexeme = match.group(0)
        if lexeme.startswith(("//", "/*")):
            return " "
        return "''" if lexeme.startswith("'") else '""'

    text = LEXEMES.sub(replace, text)
    return re.sub(r"^\s*#.*$", "", text, flags=re.M)


def declared_name(statement, in_anonymous, definition=False):
    """The name a statement at namespace scope declares, if it has internal linkage or defines a
    class (two sources that define one class of one name break the one-definition rule, which
    only a unity build shows)."""
    statement = re.sub(r"\s+", " ", statement).strip()
    alias = re.match(r"namespace (\w+) ?=", statement)
    if alias and in_anonymous:
        return alias.group(1)
    if not statement or statement.startswith(("using namespace", "friend", "namespace ")):
        return None
    # An alias names a thing for the rest of the batch.
    match = re.match(r"using (\w+) ?=", statement)
    if match:
        return match.group(1)
    if statement.startswith("using "):
        return None
    internal = re.match(r"(template ?<.*?> ?)?(static|constexpr|const)\b", statement)
    class_definition = definition and re.match(
        r"(?:template ?<.*?> ?)?(?:class|struct|union) (\w+)(?: final)? ?(?::[^:]|$)", statement)
    if class_definition:
        return class_definition.group(1)
    if not in_anonymous:
        # Outside an anonymous namespace only static functions and constants are internal;
        # a definition of a member (X::f) is not.
        if not internal or re.search(r"\w+::~?\w+ ?\(", statement):
            return None
    match = re.match(r"(?:template ?<.*?> ?)?(?:class|struct|union|enum(?: class| struct)?) (\w+)",
                     statement)
    if match:
        return match.group(1)
    for match in re.finditer(r"(\w+) ?(\(|=|\[|$)", statement):
        if match.group(1) not in KEYWORDS and not match.group(1).isdigit():
            return match.group(1)
    return None


def further_declarators(statement):
    """The names after the first of a declaration of several (constexpr int a = 1, b = 2)."""
    depth = 0
    names = []
    for index, char in enumerate(statement):
        if char in "([{<":
            depth += 1
        elif char in ")]}>":
            depth -= 1
        elif char == "," and depth == 0:
            match = re.match(r"\s*(\w+)\s*(=|$|,|\[)", statement[index + 1:])
            if match:
                names.append(match.group(1))
    return names


def local_headers(path, root, seen, library=None):
    """The headers of the suite that path includes, and those they include from its library's
    folder."""
    folder = os.path.dirname(path)
    if library is None:
        library = folder[:-len("/tests")] if folder.endswith("/tests") else folder
    with open(path, encoding="utf-8", errors="replace") as source:
        included = re.findall(r'^\s*#\s*include\s*"([^"]+)"', source.read(), flags=re.M)
    for name in included:
        for base in (folder, root):
            header = os.path.normpath(os.path.join(base, name))
            if os.path.isfile(header):
                if header not in seen:
                    seen.add(header)
                    if os.path.dirname(header) in (library, library + "/tests"):
                        local_headers(header, root, seen, library)
                break
    return seen


# Xlib's headers define macros of common words (Status, None, Bool, True): a source that
# includes them is compiled by itself.
X11_HEADERS = re.compile(r"^\s*#\s*include\s*<(X11/|gdk/gdkx\.h)", flags=re.M)


def macros_defined(raw):
    """The macros a source defines and leaves defined for the sources after it."""
    defined = set(re.findall(r"^\s*#\s*define\s+(\w+)", raw, flags=re.M))
    defined -= set(re.findall(r"^\s*#\s*undef\s+(\w+)", raw, flags=re.M))
    return defined


def file_scope_names(path, header=False):
    """Names a source gives internal linkage to, the classes it defines at namespace scope, and
    (header=True) every name a header declares at namespace scope; then the namespaces it
    declares inside others, and the names it qualifies without a leading scope (testing:: of
    GoogleTest means another namespace after a vanto::testing)."""
    with open(path, encoding="utf-8", errors="replace") as source:
        raw = source.read()
    text = without_comments_and_literals(raw)
    test_source = not header and "/tests/" in path
    names = macros_defined(raw)
    # Of a header, what it defines outside every namespace; of a source, the names its
    # using-declarations bring there.
    global_names = set()
    namespaces = set()
    qualifiers = set(re.findall(r"(?<![\w:])([a-z_]\w*)::", text))
    # A using-directive at namespace scope makes the namespaces within the one it names visible
    # to the rest of the batch.
    directives = set(re.findall(r"^using namespace ((?!std\b)[\w:]+);", text, flags=re.M))
    paths = set()  # every namespace declared, as a::b::c
    within = collections.defaultdict(set)  # of a header: namespace path: names declared there
    scopes = []  # "anonymous", "namespace" or "block" for each open brace
    path = []  # the names of the open namespaces, one entry per open brace
    statement = ""
    for token in re.findall(r"[{};]|[^{};]+", text):
        at_namespace_scope = all(scope != "block" for scope in scopes)
        if token == "{":
            kind = "block"
            if re.search(r"\bnamespace\s*$", statement):
                kind = "anonymous"
            elif re.search(r'\bnamespace\s+[\w:]+\s*$|extern\s*""\s*$', statement):
                kind = "namespace"
                declared = re.search(r"\bnamespace\s+([\w:]+)\s*$", statement)
                if declared:
                    parts = declared.group(1).split("::")
                    namespaces.update(parts[1:] if not scopes else parts)
                    prefix = "::".join(name for name in path if name)
                    paths.add(f"{prefix}::{declared.group(1)}" if prefix else declared.group(1))
            if kind != "anonymous" and at_namespace_scope:
                # The helpers of a test source are its own even outside an anonymous namespace.
                helper = test_source and re.search(r"\b\w+ ?\([^)]*\)?[^:]*$", statement) \
                    and not re.search(r"\w::~?\w+ ?\(", statement)
                name = declared_name(statement, header or helper or "anonymous" in scopes, True)
                if kind == "namespace" and "anonymous" in scopes and declared:
                    name = declared.group(1)  # a namespace inside an anonymous one
                if name:
                    names.add(name)
                    within["::".join(n for n in path if n)].add(name)
                    if header and not scopes:
                        global_names.add(name)
            scopes.append(kind)
            opened = re.search(r"\bnamespace\s+([\w:]+)\s*$", statement)
            path.append(opened.group(1) if kind == "namespace" and opened else "")
            statement = ""
        elif token == "}":
            if scopes:
                scopes.pop()
                path.pop()
            statement = ""
        elif token == ";":
            declaration = re.match(r"\s*using (?:typename )?[\w:]*::(\w+)\s*$", statement)
            if declaration and not scopes and not header:
                global_names.add(declaration.group(1))
            if at_namespace_scope:
                name = declared_name(statement, header or "anonymous" in scopes)
                if name:
                    names.add(name)
                    within["::".join(n for n in path if n)].add(name)
                    if "(" not in statement.split("=")[0]:
                        names.update(further_declarators(statement))
            statement = ""
        else:
            statement += token
    return names - IGNORED, namespaces, qualifiers, global_names, (directives, paths, within)


def main():
    sources_file, batch_size, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    targets = collections.OrderedDict()
    with open(sources_file, encoding="utf-8") as listing:
        for line in listing:
            target, _, source = line.rstrip("\n").partition("\t")
            if source:
                targets.setdefault(target, []).append(source)
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
    names = {}
    header_names = {}

    def names_of(source):
        # A source's own names, the names of the headers of the suite it includes, the
        # namespaces it and they declare within others, and the names it qualifies with.
        if source not in names:
            own, namespaces, qualifiers, brought, (directives, paths, _) = \
                file_scope_names(source)
            within = collections.defaultdict(set)
            included = set()
            headers = {source: brought}
            for header in local_headers(source, root, set()):
                if header not in header_names:
                    header_names[header] = file_scope_names(header, header=True)
                included |= header_names[header][0]
                namespaces |= header_names[header][1]
                qualifiers |= header_names[header][2]
                headers[header] = header_names[header][3]
                paths |= header_names[header][4][1]
                for scope, declared in header_names[header][4][2].items():
                    within[scope] |= declared
            # The namespaces that the source's using-directives make visible to the sources
            # after it.
            leaks = set()
            for used in directives:
                for declared in paths:
                    parent, _, leaf = declared.rpartition("::")
                    if parent == used or parent.endswith("::" + used):
                        leaks.add((leaf, "namespace"))
                for scope, declared in within.items():
                    if scope == used or scope.endswith("::" + used):
                        leaks |= {(name, scope) for name in declared}
            names[source] = (own, included, namespaces, qualifiers, headers, leaks)
        return names[source]

    skipped = collections.defaultdict(list)
    x11 = {}
    for target, sources in targets.items():
        while True:
            kept = [s for s in sources if s not in skipped[target]]
            clash = None
            for start in range(0, len(kept), batch_size):
                seen_own, seen_included, seen_namespaces = set(), set(), set()
                seen_headers = {}  # header: what it defines outside every namespace
                leaked = {}  # name: the namespaces that using-directives made it visible from
                leaked_namespaces = set()
                for source in kept[start:start + batch_size]:
                    if source not in x11:
                        with open(source, encoding="utf-8", errors="replace") as text:
                            x11[source] = X11_HEADERS.search(text.read()) is not None
                    if x11[source]:
                        clash = source
                        break
                    own, included, namespaces, qualifiers, headers, leaks = names_of(source)
                    # Two headers that define one global name cannot both be in a batch.
                    new_headers = {h: n for h, n in headers.items() if h not in seen_headers}
                    earlier_globals = set().union(*seen_headers.values())
                    if any(n & earlier_globals for n in new_headers.values()):
                        clash = source
                        break
                    # Headers are included once per batch, so that only a source's own names
                    # can clash: with another's, or with a header's names. A namespace declared
                    # earlier in the batch hides one of the same name that a source qualifies
                    # with.
                    if (own & (seen_own | seen_included) or included & seen_own
                            or qualifiers & ((seen_namespaces - namespaces) | leaked_namespaces)
                            or own & set(leaked)
                            or any(leaked.get(name, {scope}) != {scope} for name, scope in leaks)):
                        clash = source
                        break
                    seen_own |= own
                    seen_included |= included
                    seen_namespaces |= namespaces
                    seen_headers.update(new_headers)
                    for name, scope in leaks:
                        leaked.setdefault(name, set()).add(scope)
                        if scope == "namespace":
                            leaked_namespaces.add(name)
                if clash:
                    break
            if not clash:
                break
            skipped[target].append(clash)
    with open(out, "w", encoding="utf-8") as result:
        for target, sources in skipped.items():
            if sources:
                result.write(f"set(TW_UNITY_SKIP_{target}\n")
                result.writelines(f'    "{source}"\n' for source in sources)
                result.write(")\n")


if __name__ == "__main__":
    main()
