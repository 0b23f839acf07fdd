#!/usr/bin/python3
"""Reads every #include in the program's folders and refuses those that break
the layering, whatever their form.

The rules (layers.json, written by the build) name each library's folder, the
folders of the libraries it links and the include paths its compiler gets. An include is resolved as the compiler
does: a quoted one first beside the including file ("../../transfer/Reread.h"
too), then along the include paths. It is refused when it reaches

- a file of the tree outside the folders of the library's links (a higher
  folder, a logic folder's ui/, tests/);
- a header below an include path that the library's compiler does not get
  (<QtWidgets/QLabel> or <QtWidgets> from a library that links Qt Core only,
  comm/src/ from outside the library);
- a header found only on another library's include paths (<QLabel> there).

Usage: include_scan.py <layers.json>. Prints one line per refused include and
exits 1 when there is any.
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")


def inside(path, folder):
    return path == folder or path.startswith(folder.rstrip("/") + "/")


class Rules:
    def __init__(self, rules):
        self.root = os.path.normpath(rules["root"])
        self.implicit = [os.path.normpath(p) for p in rules["implicit_paths"]]
        self.parts = []
        for part in rules["parts"]:
            self.parts.append({
                "library": part["library"],
                "folder": self.absolute(part["folder"]),
                "may_include": [self.absolute(f) for f in part["may_include"]],
                "include_paths": [os.path.normpath(p) for p in part["include_paths"]],
            })
        # Longest folder first, so that core/ui/ is not taken for core/.
        self.parts.sort(key=lambda p: len(p["folder"]), reverse=True)
        # The include paths that only some libraries get, longest first.
        self.owners = sorted({p for part in self.parts for p in part["include_paths"]}
                             - set(self.implicit) - {self.root}, key=len, reverse=True)

    def absolute(self, folder):
        return os.path.normpath(os.path.join(self.root, folder))

    def part_of(self, path):
        for part in self.parts:
            if inside(path, part["folder"]):
                return part
        return None

    def owner(self, path):
        """The longest include path, other than the top and the compiler's
        own, that holds the file."""
        for p in self.owners:
            if inside(path, p):
                return p
        return None


def resolve(name, quoted, including_file, paths):
    candidates = [os.path.dirname(including_file)] if quoted else []
    for folder in candidates + paths:
        path = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(path):
            return path
    return None


def check(rules, part, including_file, name, quoted):
    """The reason an include is refused, or None."""
    path = resolve(name, quoted, including_file, part["include_paths"] + rules.implicit)
    if path is None:
        elsewhere = resolve(name, False, including_file, rules.owners)
        if elsewhere is not None:
            return f"{name} lies on the include path {rules.owner(elsewhere)}, which {part['library']} does not get"
        return None  # a file the build generates
    owner = rules.owner(path)
    if owner is not None:
        if owner not in part["include_paths"]:
            return f"{name} lies on the include path {owner}, which {part['library']} does not get"
        return None
    if not inside(path, rules.root):
        return None  # the system's headers
    target = rules.part_of(path)
    rel = os.path.relpath(path, rules.root)
    if target is None:
        return f"{rel} lies outside the program's folders"
    if target["folder"] not in part["may_include"]:
        return f"{rel} belongs to {target['library']}, which {part['library']} does not link"
    return None


def scan(rules):
    refused = []
    for part in rules.parts:
        for folder, dirs, files in os.walk(part["folder"]):
            dirs.sort()
            for file_name in sorted(files):
                path = os.path.join(folder, file_name)
                if not file_name.endswith(SOURCE_SUFFIXES) or rules.part_of(path) is not part:
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        reason = check(rules, part, path, m.group(2).strip(), m.group(1) == '"')
                        if reason:
                            refused.append(f"{os.path.relpath(path, rules.root)}:{number}: "
                                           f"{line.strip()}: {reason}")
    return refused


def main():
    if len(sys.argv) != 2:
        print("usage: include_scan.py <layers.json>", file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        rules = Rules(json.load(f))
    refused = scan(rules)
    for line in refused:
        print(line)
    print(f"{len(refused)} include(s) refused")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
