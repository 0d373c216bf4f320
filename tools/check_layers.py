#!/usr/bin/env python3
"""Holds the include graph between the folders of src/ to the layer order.

The order is the build's table (layers.txt, written by CMake: FOLDER:FOLDERS-IT-MAY-INCLUDE) and the
table in docs/ARCHITECTURE.md; the two must agree. Every include of a file in src/FOLDER must name
FOLDER itself or a folder below it; an include that climbs out with "../" is refused too, since it
would slip past the build's include roots. Prints one line per fault and exits 1, else exits 0.

  tools/check_layers.py --layers build/test/layers.txt [--src src] [--doc docs/ARCHITECTURE.md]
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
DOC_ROW = re.compile(r"^\|\s*`(\w+)/`\s*\|\s*([^|]*)\|", re.MULTILINE)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")


def read_layers(path):
    """FOLDER -> set of folders it names directly, in the build's table."""
    layers = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line:
                continue
            if ":" not in line:
                raise ValueError(f"{path}:{n}: expected FOLDER:DEPS, got {line!r}")
            folder, deps = line.split(":", 1)
            layers[folder] = {d for d in deps.split(",") if d}
    return layers


def read_doc(path):
    """FOLDER -> set of folders it names directly, in the document's table of layers."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    table = {}
    for folder, deps in DOC_ROW.findall(text):
        table[folder] = set(re.findall(r"`(\w+)/`", deps))
    return table


def closure(layers):
    """FOLDER -> every folder it may include (itself, what it names, what those may include).

    Raises ValueError on a cycle or on a name that is no folder of the table."""
    seen = {}

    def visit(folder, path):
        if folder in path:
            raise ValueError("the layers form a cycle: " + " -> ".join(path + [folder]))
        if folder in seen:
            return seen[folder]
        if folder not in layers:
            raise ValueError(f"{path[-1]} names {folder}, which is in no layer")
        below = {folder}
        for dep in layers[folder]:
            below |= visit(dep, path + [folder])
        seen[folder] = below
        return below

    for folder in layers:
        visit(folder, [])
    return seen


def includes(src):
    """(file, line, included path, folder of the file) for every quoted include under src."""
    for folder in sorted(os.listdir(src)):
        top = os.path.join(src, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for m in INCLUDE.finditer(text):
                    line = text.count("\n", 0, m.start()) + 1
                    yield path, line, m.group(1), folder


def check(src, layers, doc=None):
    """The faults found, one line each."""
    faults = []
    if doc is not None:
        for folder in sorted(set(layers) | set(doc)):
            if folder not in doc:
                faults.append(f"docs: the build's layer {folder}/ is missing from the table of layers")
            elif folder not in layers:
                faults.append(f"docs: {folder}/ is in the table of layers but not in the build's")
            elif doc[folder] != layers[folder]:
                faults.append(
                    f"docs: {folder}/ may include {sorted(doc[folder])} in the table of layers but "
                    f"{sorted(layers[folder])} in the build")
    try:
        allowed = closure(layers)
    except ValueError as e:
        return faults + [str(e)]
    present = {f for f in os.listdir(src) if os.path.isdir(os.path.join(src, f))}
    for folder in sorted(present - set(layers)):
        faults.append(f"src/{folder}/ is in no layer")
    for path, line, target, folder in includes(src):
        where = f"{path}:{line}"
        if ".." in target.split("/"):
            faults.append(f'{where}: "{target}" climbs out of its folder; name the folder instead')
            continue
        if "/" not in target:
            continue  # a file beside it
        top = target.split("/", 1)[0]
        if top not in present:
            continue  # not one of ours (a library's header)
        if folder in allowed and top not in allowed[folder]:
            faults.append(f'{where}: {folder}/ includes "{target}", but {top}/ is not below {folder}/')
    return faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--layers", required=True, help="layers.txt from the build folder")
    parser.add_argument("--src", default=os.path.join(os.path.dirname(__file__), "..", "src"))
    parser.add_argument("--doc", help="docs/ARCHITECTURE.md, whose table must agree with the build")
    args = parser.parse_args(argv)
    try:
        layers = read_layers(args.layers)
        doc = read_doc(args.doc) if args.doc else None
    except (OSError, ValueError) as e:
        print(f"check_layers: {e}", file=sys.stderr)
        return 2
    faults = check(args.src, layers, doc)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"check_layers: the includes of {len(layers)} folders keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
