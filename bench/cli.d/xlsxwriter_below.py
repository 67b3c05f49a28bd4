#!/usr/bin/env python3
"""What "tamblor insert --place below -o WORKBOOK FOLDER" does, written with XlsxWriter: every
JPEG of a folder in name order, each at its natural size (its DPI honoured) just below the one
before, in one sheet of a new workbook."""
import os
import struct
import sys

import xlsxwriter


def jpeg_size(path):
    """Pixel height and vertical DPI from the JFIF header and the first frame header."""
    with open(path, "rb") as f:
        data = f.read(65536)
    dpi, i = 96.0, 2
    while i + 9 < len(data):
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker == 0xE0 and data[i + 4:i + 8] == b"JFIF" and data[i + 11]:
            y = struct.unpack(">H", data[i + 14:i + 16])[0]
            if y:
                dpi = y * (2.54 if data[i + 11] == 2 else 1.0)
        elif 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return struct.unpack(">H", data[i + 5:i + 7])[0], dpi
        i += 2 + length
    raise ValueError(path)


folder, target = sys.argv[1], sys.argv[2]
workbook = xlsxwriter.Workbook(target)
sheet = workbook.add_worksheet()
top = 0.0  # pixels; rows are 20 px high
for name in sorted(os.listdir(folder)):
    if name.startswith("."):
        continue
    path = os.path.join(folder, name)
    height, dpi = jpeg_size(path)
    row = int(top // 20)
    # XlsxWriter scales the picture by its DPI itself.
    sheet.insert_image(row, 0, path, {"y_offset": round(top - row * 20)})
    top += height * 96.0 / dpi
workbook.close()
