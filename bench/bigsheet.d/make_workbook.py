#!/usr/bin/python3
"""A workbook of ROWS rows by ten columns, written with xlsxwriter: numbers, shared strings
(few distinct and one per row), dates, booleans, formulas with their cached values and a
taller height on every 50th row. Usage: make_workbook.py PATH ROWS"""
import sys

import xlsxwriter

path, rows = sys.argv[1], int(sys.argv[2])
book = xlsxwriter.Workbook(path, {"constant_memory": True})
sheet = book.add_worksheet("Big")
kinds = ["north", "south", "east", "west"]
for r in range(rows):
    if r % 50 == 49:
        sheet.set_row(r, 30)
    sheet.write_number(r, 0, r + 1)
    sheet.write_string(r, 1, kinds[r % 4])
    sheet.write_string(r, 2, f"Item {r + 1}")
    sheet.write_number(r, 3, r * 1.25)
    sheet.write_number(r, 4, (r * 7919) % 1000 / 7)
    sheet.write_boolean(r, 5, r % 3 == 0)
    sheet.write_formula(r, 6, f"=A{r + 1}*D{r + 1}", None, (r + 1) * r * 1.25)
    sheet.write_formula(r, 7, f'=B{r + 1}&"-"&C{r + 1}', None, f"{kinds[r % 4]}-Item {r + 1}")
    sheet.write_number(r, 8, 45000 + r % 3650)
    sheet.write_string(r, 9, f"note {r % 1000}")
book.close()
