#!/usr/bin/env python3
"""Bytes each input file keeps in a linked program, from a GNU linker map (-Wl,-Map=FILE).

    size_by_object.py MAP [ROWS]

Counts the input sections the linker kept in the loaded output sections (code, read-only
data, data, exception tables); sections dropped by --gc-sections are listed apart in the map
and not counted. A static library's members are shown as library(member); with link-time
optimisation the code is in the linker's ltrans objects instead of the sources'.
"""
import collections
import re
import sys

COUNTED = (".text", ".rodata", ".data", ".data.rel.ro", ".eh_frame", ".gcc_except_table", ".init_array", ".bss", ".tbss", ".tdata")
# An input section line: " .text.name  0xADDRESS  0xSIZE  file", or the name alone on a line
# of its own with the rest on the next.
ENTRY = re.compile(r"^ (\.[^\s]+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")


def counted(section):
    return any(section == name or section.startswith(name + ".") for name in COUNTED)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: size_by_object.py MAP [ROWS]")
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 30
    by_file = collections.Counter()
    in_memory_map = False
    pending = None
    with open(sys.argv[1], encoding="utf-8", errors="replace") as map_file:
        for line in map_file:
            line = line.rstrip("\n")
            # GNU ld heads the part "Linker script and memory map", gold "Memory map".
            if line.startswith("Linker script and memory map") or line.startswith("Memory map"):
                in_memory_map = True
                continue
            if not in_memory_map:
                continue
            if re.match(r"^ \.[^\s]+$", line):
                pending = line.strip()
                continue
            match = ENTRY.match(line)
            if not match:
                pending = None
                continue
            section = match.group(1) or pending
            pending = None
            if not section or not counted(section):
                continue
            size = int(match.group(3), 16)
            if size:
                by_file[match.group(4).strip()] += size
    total = sum(by_file.values())
    print(f"{'bytes':>10}  {'share':>6}  input file")
    for name, size in by_file.most_common(rows):
        print(f"{size:>10}  {100.0 * size / total if total else 0:>5.1f}%  {name}")
    print(f"{total:>10}  100.0%  in all, {len(by_file)} input files")


if __name__ == "__main__":
    main()
