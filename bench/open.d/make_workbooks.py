#!/usr/bin/env python3
"""Writes the workbooks of bench/open into a folder: rows.xlsx (a sheet of ROWS rows of numbers
and shared strings), columns.xlsx (COLS full-width column ranges) and sheets.xlsx (SHEETS sheets
that all name one worksheet part). Usage: make_workbooks.py FOLDER ROWS COLS SHEETS"""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"
CT = "http://schemas.openxmlformats.org/package/2006/content-types"
WS_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"
WB_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"
SST_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"


def package(path, sheet_names, sheet_parts, shared_strings=None):
    """sheet_parts: {part name: bytes}; every sheet i names part sheet_target(i)."""
    types = [f'<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
             f'<Default Extension="xml" ContentType="application/xml"/>',
             f'<Override PartName="/xl/workbook.xml" ContentType="{WB_TYPE}"/>']
    for part in sheet_parts:
        types.append(f'<Override PartName="/{part}" ContentType="{WS_TYPE}"/>')
    if shared_strings is not None:
        types.append(f'<Override PartName="/xl/sharedStrings.xml" ContentType="{SST_TYPE}"/>')
    parts = list(sheet_parts)
    sheets, rels = [], []
    for i, name in enumerate(sheet_names):
        target = parts[i % len(parts)][len("xl/"):]
        sheets.append(f'<sheet name="{name}" sheetId="{i + 1}" r:id="rId{i + 1}"/>')
        rels.append(f'<Relationship Id="rId{i + 1}" Type="{REL}/worksheet" Target="{target}"/>')
    if shared_strings is not None:
        rels.append(f'<Relationship Id="rIdS" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>')
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", f'<?xml version="1.0" encoding="UTF-8"?><Types xmlns="{CT}">{"".join(types)}</Types>')
        z.writestr("_rels/.rels", f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}"><Relationship Id="rId1" Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>{"".join(sheets)}</sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", f'<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="{PKG}">{"".join(rels)}</Relationships>')
        if shared_strings is not None:
            z.writestr("xl/sharedStrings.xml", shared_strings)
        for part, data in sheet_parts.items():
            z.writestr(part, data)


def worksheet(body, cols=""):
    return (f'<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="{MAIN}" xmlns:r="{REL}">'
            f'<sheetViews><sheetView workbookViewId="0"><selection activeCell="B2" sqref="B2"/></sheetView></sheetViews>'
            f'{cols}<sheetData>{body}</sheetData></worksheet>').encode()


def rows_workbook(path, count):
    strings = 1000
    sst = (f'<?xml version="1.0" encoding="UTF-8"?><sst xmlns="{MAIN}" count="{count}" uniqueCount="{strings}">'
           + "".join(f"<si><t>name {i}</t></si>" for i in range(strings)) + "</sst>")
    body = "".join(f'<row r="{r}"><c r="A{r}"><v>{r}</v></c><c r="B{r}" t="s"><v>{r % strings}</v></c>'
                   f'<c r="C{r}"><v>{r * 0.25}</v></c></row>' for r in range(1, count + 1))
    package(path, ["Data"], {"xl/worksheets/sheet1.xml": worksheet(body)}, sst)


def columns_workbook(path, count):
    cols = "<cols>" + '<col min="1" max="16384" width="20" customWidth="1"/>' * count + "</cols>"
    package(path, ["Sheet1"], {"xl/worksheets/sheet1.xml": worksheet("", cols)})


def sheets_workbook(path, count):
    package(path, [f"S{i}" for i in range(count)], {"xl/worksheets/sheet1.xml": worksheet('<row r="1"><c r="A1"><v>1</v></c></row>')})


if __name__ == "__main__":
    folder, rows, cols, sheets = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    rows_workbook(f"{folder}/rows.xlsx", rows)
    columns_workbook(f"{folder}/columns.xlsx", cols)
    sheets_workbook(f"{folder}/sheets.xlsx", sheets)
