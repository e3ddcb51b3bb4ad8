#!/usr/bin/env python3
"""Sums a callgrind output file's self cost (instructions) by object file.

  bench/callgrind_by_object.py PROGRAM_NAME callgrind.out...

Prints each object's instructions over all the files (callgrind writes one per dump), largest
first, and the program's own object (our code, statically linked), so driver and library work
can be told apart from ours."""
import re
import sys
from collections import defaultdict

def main():
    program = sys.argv[1]
    totals = defaultdict(int)
    for path in sys.argv[2:]:
        read(path, totals)
    grand = sum(totals.values())
    for name, cost in sorted(totals.items(), key=lambda item: -item[1]):
        print(f"{cost:>14,d}  {100.0 * cost / max(grand, 1):5.1f}%  {name}")
    print(f"{grand:>14,d}  total")
    ours = sum(cost for name, cost in totals.items() if name.endswith("/" + program) or name == program)
    print(f"{ours:>14,d}  in {program}")

def read(path, totals):
    names = {}          # "(id)" compression of object names
    current = "?"
    after_call = False  # the cost line after calls= is the callee's inclusive cost: not self
    for line in open(path, errors="replace"):
        line = line.rstrip("\n")
        if line.startswith("ob="):
            m = re.match(r"ob=\((\d+)\)(?: (.*))?", line)
            if m:
                if m.group(2):
                    names[m.group(1)] = m.group(2)
                current = names.get(m.group(1), m.group(1))
            else:
                current = line[3:]
            continue
        if line.startswith("cob="):
            # A callee's object: only its name is learnt here.
            m = re.match(r"cob=\((\d+)\) (.*)", line)
            if m:
                names[m.group(1)] = m.group(2)
            continue
        if line.startswith("calls="):
            after_call = True
            continue
        if not line or not (line[0].isdigit() or line[0] in "+-*"):
            continue
        if after_call:
            after_call = False
            continue
        parts = line.split()
        if len(parts) >= 2 and parts[1].lstrip("-").isdigit():
            totals[current] += int(parts[1])

if __name__ == "__main__":
    main()
