"""Opens a workbook in a LibreOffice of its own, reports where each picture of the first sheet
is anchored, sorts the given range by one column over UNO, and reports again.

Usage: sort_in_libreoffice.py WORKBOOK RANGE SORT_COLUMN PROFILE_DIR
Prints one JSON object: {"before": [...], "after": [...]}, each a list of
{"row", "column", "resize", "width", "height", "label"} per picture in draw-page order, where
label is the text in the anchor row's cell SORT_COLUMN (0-based within RANGE).
"""

import json
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def connect(pipe, deadline):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", local)
    while True:
        try:
            return resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
        except NoConnectException:
            if time.time() > deadline:
                raise
            time.sleep(0.1)


def pictures(sheet, range_column, sort_column):
    seen = []
    page = sheet.DrawPage
    for i in range(page.Count):
        shape = page.getByIndex(i)
        anchor = shape.Anchor
        if not anchor.supportsService("com.sun.star.sheet.SheetCell"):
            seen.append({"row": -1, "column": -1, "resize": False, "width": 0, "height": 0,
                         "label": ""})
            continue
        address = anchor.CellAddress
        label = sheet.getCellByPosition(range_column + sort_column, address.Row).String
        seen.append({"row": address.Row, "column": address.Column,
                     "resize": bool(shape.ResizeWithCell),
                     "width": shape.Size.Width, "height": shape.Size.Height, "label": label})
    return seen


def main():
    workbook, cell_range, sort_column, profile = sys.argv[1:5]
    sort_column = int(sort_column)
    pipe = "tamblor_sort_%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "--headless", "--invisible", "--norestore", "--nologo",
         "--nodefault", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        context = connect(pipe, time.time() + 120)
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        document = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(workbook)), "_blank", 0,
            (prop("Hidden", True),))
        sheet = document.Sheets.getByIndex(0)
        block = sheet.getCellRangeByName(cell_range)
        first_column = block.RangeAddress.StartColumn
        before = pictures(sheet, first_column, sort_column)
        field = uno.createUnoStruct("com.sun.star.table.TableSortField")
        field.Field = sort_column
        field.IsAscending = True
        descriptor = block.createSortDescriptor()
        for item in descriptor:
            if item.Name == "SortFields":
                item.Value = uno.Any("[]com.sun.star.table.TableSortField", (field,))
            elif item.Name == "ContainsHeader":
                item.Value = False
        uno.invoke(block, "sort", (descriptor,))
        after = pictures(sheet, first_column, sort_column)
        print(json.dumps({"before": before, "after": after}))
        document.close(True)
        try:
            desktop.terminate()
        except Exception:
            pass
    finally:
        try:
            office.wait(timeout=30)
        except subprocess.TimeoutExpired:
            office.kill()
            office.wait()


if __name__ == "__main__":
    main()
