#!/usr/bin/env python3
"""Writes the unity batches of one target and prints their paths.

usage: unity_batches.py TARGET ROOT OUTDIR BATCHSIZE RENAMED SOURCE...

Sources are grouped by folder, so that adding a file reshuffles only the
batches of its own folder (the others stay cached). Within a folder, a source
joins the first batch in which none of its file-local names (those declared
at the top of an anonymous namespace) is taken already: two sources of one
batch are one translation unit, and their anonymous namespaces merge. The
names that every source declares by convention (RENAMED, comma-separated,
such as kComponent) are renamed per source by macros instead; the headers of
the batch are included first, so that these macros touch only the sources'
own text. A using-directive in a source reaches every source after it, so
the names it brings in count as taken too.
Includes are relative to ROOT, so no batch holds an absolute path
and ccache shares results between clones of the same sources.
"""
import os
import re
import sys

SHARED_BY_CONVENTION = set()


def strip_comments_and_literals(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif text.startswith('R"', i) and re.match(r'R"([^(\s]*)\(', text[i:]):
            delimiter = re.match(r'R"([^(\s]*)\(', text[i:]).group(1)
            j = text.find(")" + delimiter + '"', i)
            out.append('""')
            i = n if j < 0 else j + len(delimiter) + 2
        elif text[i] in "\"'":
            quote, j = text[i], i + 1
            while j < n and text[j] != quote and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append('""')
            i = j + 1
        else:
            out.append(text[i])
            i += 1
    return "".join(out)


def read_code(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip_comments_and_literals(f.read())
    return re.sub(r"^\s*#.*$", "", text, flags=re.M)


def declared_names(text, opening):
    """Names declared at the top of the namespace blocks that `opening` (a
    pattern ending in the opening brace) starts."""
    names = set()
    for match in re.finditer(opening, text):
        statements, depth, start, j = [], 1, match.end(), match.end()
        while j < len(text) and depth > 0:
            c = text[j]
            if c == "{":
                if depth == 1:
                    statements.append(text[start:j])
                depth += 1
            elif c == "}":
                depth -= 1
                if depth == 1:
                    start = j + 1
            elif c == ";" and depth == 1:
                statements.append(text[start:j])
                start = j + 1
            j += 1
        for statement in statements:
            statement = re.sub(r"template\s*<[^;{]*?>\s*", "", statement.strip())
            if not statement:
                continue
            m = re.match(r"(?:struct|class|union|enum(?:\s+class)?)\s+(\w+)", statement) or re.match(
                r"using\s+(\w+)\s*=", statement)
            if not m:
                head = re.split(r"[=(\[{]", statement, maxsplit=1)[0].strip()
                m = re.search(r"(\w+)\s*$", head)
            if m and m.group(1) != "operator":
                names.add(m.group(1))
    return names


def claims(path, namespaces):
    """What a source takes in its batch: (name, owner) pairs. Its file-local
    names are its own; a using-declaration brings in its name, and a
    using-directive brings in the names of that namespace
    (collected from the headers), owned by the namespace, so the sources that
    share a directive may share a batch."""
    text = read_code(path)
    taken = {(name, path) for name in declared_names(text, r"\bnamespace\s*\{") - SHARED_BY_CONVENTION}
    for used in re.findall(r"^\s*using\s+namespace\s+([\w:]+)\s*;", text, re.M):
        short = used.split("::")[-1]
        if short not in ("Korvid", "std"):
            taken |= {(name, short) for name in namespaces.get(short, ())}
            taken.add(("namespace " + short, short))
    for used, name in re.findall(r"^using\s+(?:::)?((?:\w+::)*\w+)::(\w+)\s*;", text, re.M):
        short = used.split("::")[-1]
        if short not in ("Korvid", "std"):
            taken.add((name, short))
    return taken


def header_namespaces(root):
    """For each namespace the headers declare, its names with the headers
    (by file name) that declare them."""
    found = {}
    for folder, _, files in os.walk(root):
        for name in files:
            if name.endswith(".h"):
                text = read_code(os.path.join(folder, name))
                for match in re.finditer(r"\bnamespace\s+(?:\w+::)*(\w+)\s*\{", text):
                    opening = r"\bnamespace\s+(?:\w+::)*" + match.group(1) + r"\s*\{"
                    names = found.setdefault(match.group(1), {})
                    for declared in declared_names(text, opening):
                        names.setdefault(declared, set()).add(name)
    return found


def shadowed_elsewhere(source, namespaces):
    """Whether a file-local name of the source is also declared in a namespace
    it uses, by a header it does not include itself: in a batch with that
    header, the other declaration could be chosen instead."""
    text = read_code(source)
    local = declared_names(text, r"\bnamespace\s*\{") - SHARED_BY_CONVENTION
    included = {os.path.basename(h.strip('<>"')) for h in headers_of([source])}
    for used in re.findall(r"^\s*using\s+namespace\s+([\w:]+)\s*;", text, re.M):
        declared = namespaces.get(used.split("::")[-1], {})
        if any(name in declared and not declared[name] <= included for name in local):
            return True
    return False


def headers_of(sources):
    """The includes of the sources, in order of first appearance."""
    found = []
    for source in sources:
        with open(source, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r'\s*#\s*include\s*([<"][^>"]+[>"])', line)
                if m and m.group(1) not in found:
                    found.append(m.group(1))
    return found


def conflicts(taken, wanted):
    owners = {}
    for name, owner in taken:
        owners.setdefault(name, set()).add(owner)
    return any(owners.get(name, {owner}) != {owner} for name, owner in wanted)


def main():
    target, root, outdir, size = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    renamed = [name for name in sys.argv[5].split(",") if name]
    SHARED_BY_CONVENTION.update(renamed)
    sources = sorted(sys.argv[6:])
    folders = {}
    for source in sources:
        folders.setdefault(os.path.dirname(os.path.relpath(source, root)), []).append(source)
    os.makedirs(outdir, exist_ok=True)
    namespaces = header_namespaces(root)
    written = []
    for folder in sorted(folders):
        batches = []  # [claims taken, sources, closed]
        for source in folders[folder]:
            wanted = claims(source, namespaces)
            if shadowed_elsewhere(source, namespaces):
                batches.append([set(), [source], True])
                continue
            for taken, members, closed in batches:
                if not closed and len(members) < size and not conflicts(taken, wanted):
                    taken |= wanted
                    members.append(source)
                    break
            else:
                batches.append([set(wanted), [source], False])
        for index, (_, members, _) in enumerate(batches):
            lines = ["// Generated: a unity batch of %s." % target]
            for header in headers_of(members):
                lines.append("#include %s" % header)
            for number, source in enumerate(members):
                lines += ["#define %s %s_%d" % (name, name, number) for name in renamed]
                lines.append('#include "%s"' % os.path.relpath(source, root))
                lines += ["#undef %s" % name for name in renamed]
            content = "\n".join(lines) + "\n"
            tag = folder.replace("/", "_") or "top"
            path = os.path.join(outdir, "%s_%s_%d.cpp" % (target, tag, index))
            old = None
            if os.path.exists(path):
                with open(path, encoding="utf-8") as f:
                    old = f.read()
            if old != content:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(content)
            written.append(path)
    sys.stdout.write(";".join(written))


if __name__ == "__main__":
    main()
