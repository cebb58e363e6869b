#!/usr/bin/env python3
"""A text file of 80-byte lines ended by CR LF, each beginning with its 10-digit line number.

Usage: make_text.py FILE [--bytes N]   (N defaults to 1 GiB; the file holds N div 80 lines)
"""
import argparse

FILLER = b"abcdefghij klmnopqrst uvwxyz ABCDEFGHIJ KLMNOPQRST UVWXYZ 0123456789"[:67]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("file")
    parser.add_argument("--bytes", type=int, default=1 << 30)
    args = parser.parse_args()
    lines = args.bytes // 80
    with open(args.file, "wb", buffering=1 << 20) as out:
        chunk = []
        for number in range(1, lines + 1):
            chunk.append(b"%010d %s\r\n" % (number, FILLER))
            if len(chunk) == 100000:
                out.write(b"".join(chunk))
                chunk = []
        out.write(b"".join(chunk))


if __name__ == "__main__":
    main()
