#!/usr/bin/env python3
"""Puts back the backups a delete run took from a working copy of a benchmark tree.

    restore_baks.py TEMPLATE WORK LIST

LIST names the backups of TEMPLATE, one path relative to it a line (bytes as the host has
them). Every one missing from WORK is copied back from TEMPLATE with its time stamps, so the
next delete run finds the same tree as the first. Prints how many it put back.
"""
import os
import shutil
import sys


def main():
    template, work, listing = (os.fsencode(a) for a in sys.argv[1:4])
    restored = 0
    with open(listing, "rb") as f:
        for line in f:
            rel = line.rstrip(b"\n")
            if not rel:
                continue
            target = os.path.join(work, rel)
            if os.path.lexists(target):
                continue
            shutil.copy2(os.path.join(template, rel), target)
            restored += 1
    print(restored)


if __name__ == "__main__":
    main()
