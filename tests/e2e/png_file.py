#!/usr/bin/python3
"""Writes a PNG of one colour to standard output, made row by row, so that a picture of 20000 x 20000
pixels needs no more memory than one row of it.

usage: png_file.py WIDTH HEIGHT RRGGBB [--data-url]
With --data-url it writes the PNG as a data: URL ("data:image/png;base64,...") instead.
"""
import base64
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, rgb):
    packer = zlib.compressobj(9)
    row = b"\0" + bytes(rgb) * width  # filter type 0, then the pixels
    pixels = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8 bits, RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] != "--data-url"):
        sys.exit(__doc__)
    colour = bytes.fromhex(sys.argv[3])
    data = png(int(sys.argv[1]), int(sys.argv[2]), colour)
    if len(sys.argv) == 5:
        data = b"data:image/png;base64," + base64.b64encode(data)
    sys.stdout.buffer.write(data)


if __name__ == "__main__":
    main()
