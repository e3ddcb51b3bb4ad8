#!/usr/bin/env python3
"""Code bytes of a linked program by family of function, from its symbol table (nm).

    size_by_symbol.py BINARY [ROWS]

With link-time optimisation the linker map cannot say which source a function came from; the
symbols still say what it is. Functions are grouped by what makes code grow: the JSON library's
templates, the field readers every component instantiates, std::function's handlers, each
third-party decoder, the standard containers by kind, and otherwise the outermost class or
namespace. BINARY must not be stripped.
"""
import collections
import re
import subprocess
import sys

JSON = "nlohmann::json_abi"
FAMILIES = (
    # (family, test on the demangled name); the first match wins
    ("field readers (FieldCodec<>, MemberField<>)", lambda n: n.startswith(("engine::FieldCodec<", "engine::MemberField<"))),
    ("JSON library templates (nlohmann)", lambda n: n.startswith("nlohmann::")),
    ("std::function handlers", lambda n: "std::_Function_handler<" in n or "std::_Function_base" in n),
    ("stb_vorbis (Ogg decoding)", lambda n: n.startswith(("stb_vorbis", "vorbis_", "stbv_")) or n in ("start_decoder", "decode_residue", "inverse_mdct")),
    ("stb_image (PNG decoding)", lambda n: n.startswith("stbi")),
    ("stb_truetype (fonts)", lambda n: n.startswith("stbtt")),
)


def without_return_type(name):
    # A function template's demangled name starts with its return type: "void std::sort<...>(...)".
    space, angle, paren = name.find(" "), name.find("<"), name.find("(")
    if 0 < space and (angle < 0 or space < angle) and (paren < 0 or space < paren):
        return name[space + 1:]
    return name


def family(name):
    name = without_return_type(name)
    if name.startswith("(anonymous namespace)::"):
        name = name[len("(anonymous namespace)::"):]
    for label, test in FAMILIES:
        if test(name):
            return label
    if name.startswith("std::"):
        head = re.split(r"[<(: ]", name[5:], maxsplit=1)[0]
        return "std::" + (head if head else name[5:20])
    if JSON in name:
        return "other code taking JSON values"
    parts = re.split(r"::|<|\(", name)
    if "::" not in name or len(parts) < 2:
        return "(free functions)"
    # The engine is one namespace: its classes are told apart.
    if parts[0] == "engine" and parts[1] and parts[1] != "(anonymous namespace)":
        return "engine::" + parts[1]
    return parts[0]


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: size_by_symbol.py BINARY [ROWS]")
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 25
    listing = subprocess.run(["nm", "-C", "-S", "--size-sort", sys.argv[1]], capture_output=True, text=True)
    if listing.returncode != 0 or not listing.stdout.strip():
        sys.exit(f"size_by_symbol.py: no symbols in {sys.argv[1]} (is it stripped?) {listing.stderr.strip()}")
    size_by = collections.Counter()
    count_by = collections.Counter()
    for line in listing.stdout.splitlines():
        parts = line.split(None, 3)
        if len(parts) < 4 or parts[2] not in ("t", "T", "w", "W"):
            continue
        size = int(parts[1], 16)
        label = family(parts[3])
        size_by[label] += size
        count_by[label] += 1
    total = sum(size_by.values())
    print(f"{'bytes':>10}  {'share':>6}  {'functions':>9}  family")
    for label, size in size_by.most_common(rows):
        print(f"{size:>10}  {100.0 * size / total:>5.1f}%  {count_by[label]:>9}  {label}")
    print(f"{total:>10}  100.0%  {sum(count_by.values()):>9}  code in all")


if __name__ == "__main__":
    main()
