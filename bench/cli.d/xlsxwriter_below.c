/* What "tamblor insert --place below -o WORKBOOK FOLDER" does, written with libxlsxwriter: every
 * JPEG of a folder in name order, each at its natural size (its DPI honoured) just below the one
 * before, in one sheet of a new workbook. */
#include "bench/cli.d/jpeg_size.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <xlsxwriter.h>

static int by_name(const void* a, const void* b) {
    return strcmp(*(char* const*)a, *(char* const*)b);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xlsxwriter_below PICTURE_FOLDER WORKBOOK\n");
        return 2;
    }
    DIR* dir = opendir(argv[1]);
    if (!dir)
        return 1;
    size_t count = 0, capacity = 1024;
    char** names = malloc(capacity * sizeof *names);
    for (struct dirent* entry; (entry = readdir(dir));) {
        if (entry->d_name[0] == '.')
            continue;
        if (count == capacity)
            names = realloc(names, (capacity *= 2) * sizeof *names);
        names[count++] = strdup(entry->d_name);
    }
    closedir(dir);
    qsort(names, count, sizeof *names, by_name);
    lxw_workbook* workbook = workbook_new(argv[2]);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, NULL);
    char path[4096];
    double top = 0; /* pixels; rows are 20 px high */
    for (size_t i = 0; i < count; ++i) {
        snprintf(path, sizeof path, "%s/%s", argv[1], names[i]);
        struct jpeg_size size;
        if (!read_jpeg_size(path, &size))
            return 1;
        lxw_row_t row = (lxw_row_t)(top / 20);
        lxw_image_options options = {.y_offset = (int32_t)(top - row * 20.0 + 0.5)};
        /* libxlsxwriter scales the picture by its DPI itself. */
        if (worksheet_insert_image_opt(sheet, row, 0, path, &options) != LXW_NO_ERROR)
            return 1;
        top += size.height * 96.0 / size.y_dpi;
        free(names[i]);
    }
    free(names);
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
