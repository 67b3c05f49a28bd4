/* The same workbook as bench_save, written by libxlsxwriter: every picture of a folder, each
 * below the one before, in one sheet. */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xlsxwriter.h>

static int by_name(const void* a, const void* b) {
    return strcmp(*(char* const*)a, *(char* const*)b);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: xlsxwriter_save PICTURE_FOLDER WORKBOOK\n");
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
    for (size_t i = 0; i < count; ++i) {
        snprintf(path, sizeof path, "%s/%s", argv[1], names[i]);
        /* 380 px high pictures take 19 rows of 20 px. */
        if (worksheet_insert_image(sheet, (lxw_row_t)(i * 19), 0, path) != LXW_NO_ERROR)
            return 1;
        free(names[i]);
    }
    free(names);
    return workbook_close(workbook) == LXW_NO_ERROR ? 0 : 1;
}
