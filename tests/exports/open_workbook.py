"""Opens an exported workbook with openpyxl and checks what a spreadsheet program shows."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1], read_only=False)
assert book.sheetnames == ["آپارتمان", "ویلا"], book.sheetnames
sheet = book["آپارتمان"]
assert sheet.sheet_view.rightToLeft, "the sheet reads right to left"
header = [c.value for c in sheet[1]]
assert header[:3] == ["کد فایل", "تاریخ", "نوع معامله"], header
assert header[-2:] == ["ویژگی ها", "توضیحات"], header
row = [c.value for c in sheet[2]]
assert row[0] == "1" and row[2] == "فروش" and row[-1] == "توضیح", row
print("ok", sheet.max_row, "rows")
