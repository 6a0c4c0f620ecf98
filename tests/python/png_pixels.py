"""Reads the pixels of a PNG file as the tool writes them (8-bit RGB or RGBA,
not interlaced), so that tests can compare pictures pixel for pixel without
an imaging library."""

import struct
import zlib

import numpy as np


def _chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def _paeth(a, b, c):
    p = a.astype(np.int16) + b - c
    pa, pb, pc = np.abs(p - a), np.abs(p - b), np.abs(p - c)
    return np.where((pa <= pb) & (pa <= pc), a, np.where(pb <= pc, b, c))


def _unfilter(rows, width, depth):
    """Undoes the filter of each row; rows holds one filter byte per row."""
    out = np.zeros((len(rows), width * depth), dtype=np.uint8)
    above = np.zeros(width * depth, dtype=np.uint8)
    for y, row in enumerate(rows):
        kind, line = row[0], row[1:].astype(np.uint8)
        if kind == 0:
            current = line
        elif kind == 2:
            current = line + above
        elif kind in (1, 3, 4):
            current = np.zeros_like(line)
            left = np.zeros(depth, dtype=np.uint8)
            upper_left = np.zeros(depth, dtype=np.uint8)
            for x in range(0, width * depth, depth):
                up = above[x:x + depth]
                if kind == 1:
                    predicted = left
                elif kind == 3:
                    predicted = ((left.astype(np.uint16) + up) // 2).astype(np.uint8)
                else:
                    predicted = _paeth(left, up, upper_left).astype(np.uint8)
                left = line[x:x + depth] + predicted
                current[x:x + depth] = left
                upper_left = up
        else:
            raise ValueError(f"unknown PNG filter {kind}")
        out[y] = current
        above = current
    return out


def read_png(path):
    """The pixels of `path` as an array of height x width x 3 bytes (red, green, blue)."""
    with open(path, "rb") as f:
        data = f.read()
    header, compressed = None, b""
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, bits, colour, _, _, interlace = header
    if bits != 8 or colour not in (2, 6) or interlace != 0:
        raise ValueError(f"unsupported PNG: {bits} bits, colour type {colour}, interlace {interlace}")
    depth = 3 if colour == 2 else 4
    raw = np.frombuffer(zlib.decompress(compressed), dtype=np.uint8)
    rows = raw.reshape(height, 1 + width * depth)
    pixels = _unfilter(rows, width, depth).reshape(height, width, depth)
    return pixels[:, :, :3].copy()
