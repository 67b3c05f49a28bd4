/* The pixel size and dots per inch of a JPEG file, read from its JFIF header and first frame
 * header, as a program placing pictures by their natural size has to. */
#pragma once

#include <stdio.h>

struct jpeg_size {
    int width, height;
    double x_dpi, y_dpi; /* 96 when the file states none */
};

static int read_jpeg_size(const char* path, struct jpeg_size* size) {
    unsigned char b[65536];
    FILE* f = fopen(path, "rb");
    if (!f)
        return 0;
    size_t n = fread(b, 1, sizeof b, f);
    fclose(f);
    size->x_dpi = size->y_dpi = 96;
    for (size_t i = 2; i + 9 < n;) {
        if (b[i] != 0xFF)
            return 0;
        unsigned marker = b[i + 1];
        size_t length = (size_t)b[i + 2] << 8 | b[i + 3];
        if (marker == 0xE0 && i + 16 < n && b[i + 4] == 'J' && b[i + 5] == 'F' && b[i + 11]) {
            double x = b[i + 12] << 8 | b[i + 13], y = b[i + 14] << 8 | b[i + 15];
            double per_inch = b[i + 11] == 2 ? 2.54 : 1.0;
            if (x > 0 && y > 0) {
                size->x_dpi = x * per_inch;
                size->y_dpi = y * per_inch;
            }
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC) {
            size->height = b[i + 5] << 8 | b[i + 6];
            size->width = b[i + 7] << 8 | b[i + 8];
            return 1;
        }
        i += 2 + length;
    }
    return 0;
}
