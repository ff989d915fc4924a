#!/usr/bin/python3
# Writes import.xls, the .xls fixture of the import tests (Debian python3-xlwt).
# Run once by hand; the file is kept in the repository.
import datetime
import os
import xlwt

book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet('Foaie1')
date = xlwt.easyxf(num_format_str='dd/mm/yyyy')
rows = [
    ['Cod', 'Denumire', 'Pret', 'Data'],
    ['A1', 'Geam float', 12.5, datetime.date(2024, 3, 1)],
    ['B2', 'Ţiglă ă', 7, None],
    [42, 'cod numeric', None, '0'],
]
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        if value is None:
            continue
        if isinstance(value, datetime.date):
            sheet.write(r, c, value, date)
        else:
            sheet.write(r, c, value)
book.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'import.xls'))
