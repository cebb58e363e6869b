#!/usr/bin/env python3
"""Generates a directory tree for the benchmarks of the clean-up run.

    make_tree.py DIR [--dirs N] [--files N] [--bak-percent P] [--seed S]

The tree has N directories (20,000 by default) and N files (200,000), of which P percent
(10) are named *.bak in mixed letter case. Names are a mix of plain 8.3 names and long
names that DOS sees by their aliases; some files are hidden (a leading dot), a few chains
of directories go deep enough that their paths are far longer than 255 characters, and a
few hidden directories hold files that are no backups. Everything is deterministic for a
seed.
"""
import argparse
import os
import random

WORDS = ["report", "notes", "daten", "archiv", "bilder", "src", "lib", "doc", "alt",
         "kunde", "brief", "projekt", "test", "build", "cache", "export", "work", "tmp"]
EXTS = ["txt", "c", "h", "doc", "pas", "dat", "log", "cfg", "docx", "json", "tar.gz", ""]


def name(rng, i, ext):
    base = rng.choice(WORDS)
    style = rng.random()
    if style < 0.5:
        stem = (base[:5] + str(i % 1000)).upper()          # an 8.3 name
    elif style < 0.8:
        stem = "%s %s-%d" % (base, rng.choice(WORDS), i)    # a long name with a blank
    else:
        stem = "%s.%s_%d" % (base.capitalize(), rng.choice(WORDS), i)
    return stem + ("." + ext if ext else "")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("--dirs", type=int, default=20000)
    ap.add_argument("--files", type=int, default=200000)
    ap.add_argument("--bak-percent", type=float, default=10.0)
    ap.add_argument("--seed", type=int, default=1993)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    root = os.path.abspath(args.dir)
    os.makedirs(root, exist_ok=True)

    dirs = [root]
    deep_chains = 4
    deep_length = 40
    for c in range(deep_chains):
        parent = root
        for level in range(deep_length):
            parent = os.path.join(parent, "deep directory level %02d of chain %d" % (level, c))
            os.mkdir(parent)
            dirs.append(parent)
    hidden_dirs = []
    for h in range(10):
        d = os.path.join(root, ".hidden%d" % h)
        os.mkdir(d)
        hidden_dirs.append(d)
    while len(dirs) < args.dirs:
        # Parents are drawn with a bias towards recent directories, which gives depth.
        k = len(dirs)
        parent = dirs[max(0, k - 1 - int(rng.expovariate(1 / 200.0)))] if rng.random() < 0.7 \
            else rng.choice(dirs)
        d = os.path.join(parent, name(rng, k, "" if rng.random() < 0.8 else "old"))
        if os.path.exists(d):
            continue
        os.mkdir(d)
        dirs.append(d)

    baks = int(args.files * args.bak_percent / 100)
    made = 0
    i = 0
    while made < args.files:
        i += 1
        d = rng.choice(dirs)
        is_bak = made < baks
        ext = rng.choice(["bak", "BAK", "Bak"]) if is_bak else rng.choice(EXTS)
        if not is_bak and ext.lower() == "bak":
            continue
        n = name(rng, i, ext)
        if rng.random() < 0.05:
            n = "." + n
        path = os.path.join(d, n)
        if os.path.exists(path):
            continue
        with open(path, "wb") as f:
            f.write(b"x" * rng.randrange(0, 600))
        made += 1
    for d in hidden_dirs:
        for j in range(5):
            with open(os.path.join(d, "file%d.txt" % j), "wb") as f:
                f.write(b"hidden")
    print("%d directories, %d files (%d *.bak) in %s" % (len(dirs), made, baks, root))


if __name__ == "__main__":
    main()
