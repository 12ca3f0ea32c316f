#!/usr/bin/env python3
"""Counts the digit groups of one column of a semicolon-separated file, for checking the Benford analysis.

Usage: benford_count.py FILE COLUMN POSITION DIGITS, with COLUMN counted from 1 and the first line a title row. Prints
one line per group that occurred: the group, its count and the sum of its values with two decimals.
"""

import sys
from decimal import Decimal


def main(path, column, position, digits):
    threshold = 10 ** (position + digits - 1)
    groups = {}
    with open(path, encoding="utf-8-sig", newline="") as source:
        next(source)
        for line in source:
            cells = line.rstrip("\r\n").split(";")
            text = cells[column - 1].strip() if column <= len(cells) else ""
            if not text:
                continue
            value = Decimal(text)
            if value < threshold:
                continue
            whole = str(int(value))
            group = int(whole[position - 1:position - 1 + digits])
            count, total = groups.get(group, (0, Decimal(0)))
            groups[group] = (count + 1, total + value)
    for group in sorted(groups):
        count, total = groups[group]
        print(f"{group} {count} {total:.2f}")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
