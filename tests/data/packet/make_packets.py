#!/usr/bin/env python3
"""Builds the data-packet fixtures byte by byte from the format description,
independently of the program's writer. Run it from anywhere; it writes the
files beside itself:

  every-type.cds   one field of every type the system uses; a record of
                   values (Romanian texts in both kinds), a record of Nulls
  change-log.cds   an unchanged, a modified, a deleted and an inserted record
                   with the change log that ties them
  nested.cds       a table with a nested dataset field
  change-log.xml   the XML form of change-log.cds, with a few more types
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIGNATURE = bytes([0x96, 0x19, 0xE0, 0xBD])

INT, UINT, BOOL, FLOAT, BCD, DATE, TIME, TIMESTAMP, ZSTRING, UNICODE, BYTES = 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11
NESTED = 14
VARYING, ARRAY = 0x40, 0x80
REQUIRED = 4
ORIGINAL, DELETED, INSERTED, MODIFIED = 1, 2, 4, 8
PRESENT, NULL, UNCHANGED = 0, 1, 2


def prop(name, ptype, data):
    return bytes([len(name)]) + name.encode("ascii") + struct.pack("<HH", len(data), ptype) + data


def field(name, size, ftype, attrs=0, props=()):
    raw = name.encode("cp1250")
    out = bytes([len(raw)]) + raw + struct.pack("<HHHH", size, ftype, attrs, len(props))
    return out + b"".join(props)


def width(n):
    return prop("WIDTH", UINT, struct.pack("<H", n))


def subtype(text):
    return prop("SUBTYPE", ZSTRING, text.encode("ascii"))


def header(field_count, record_count, descriptors, dataset_props=()):
    body = b"".join(descriptors) + struct.pack("<H", len(dataset_props)) + b"".join(dataset_props)
    size = 24 + len(body)
    return SIGNATURE + struct.pack("<iiHiiH", 1, 18, field_count, record_count, 3, size) + body


def record(status, states, values):
    """states: one of PRESENT/NULL/UNCHANGED a field; values: bytes of the present ones."""
    flags = bytearray((len(states) + 3) // 4)
    for i, state in enumerate(states):
        flags[i // 4] |= state << (2 * (i % 4))
    return bytes([status]) + bytes(flags) + b"".join(values)


def varying(data, length_size):
    return {1: struct.pack("<B", len(data)), 2: struct.pack("<H", len(data)), 4: struct.pack("<I", len(data))}[length_size] + data


def day(y, m, d):
    import datetime
    return datetime.date(y, m, d).toordinal()  # 0001-01-01 is 1


def bcd(text):
    negative = text.startswith("-")
    digits = text.lstrip("-")
    places = len(digits.split(".")[1]) if "." in digits else 0
    digits = digits.replace(".", "")
    out = bytearray(34)
    out[0] = len(digits)
    out[1] = (0x80 if negative else 0) | places
    for i, c in enumerate(digits):
        out[2 + i // 2] |= int(c) << (4 if i % 2 == 0 else 0)
    return bytes(out)


ROMANIAN_ANSI = "Geam ăîâşţ ĂÎÂŞŢ"  # the 8-bit code page has the cedilla forms
ROMANIAN_WIDE = "Geam ăîâșț ĂÎÂȘȚ"


def every_type():
    fields = [
        field("Cod", 1, ZSTRING | VARYING, REQUIRED, [width(20)]),
        field("Denumire", 1, UNICODE | VARYING, 0, [width(60)]),
        field("Mic", 2, INT),
        field("Numar", 4, INT),
        field("Cuvant", 2, UINT),
        field("Mare", 8, INT),
        field("ID", 4, INT, 0, [subtype("Autoinc")]),
        field("Activ", 2, BOOL),
        field("Pret", 8, FLOAT),
        field("Valoare", 8, FLOAT, 0, [subtype("Money")]),
        field("Suma", 34, BCD),
        field("Zi", 4, DATE),
        field("Ora", 4, TIME),
        field("Moment", 8, TIMESTAMP),
        field("Nota", 4, BYTES | VARYING, 0, [subtype("Text")]),
        field("NotaLunga", 4, BYTES | VARYING, 0, [subtype("WideText")]),
        field("Poza", 4, BYTES | VARYING, 0, [subtype("Binary")]),
    ]
    moment_ms = day(2023, 12, 31) * 86400000 + ((23 * 60 + 59) * 60 + 58) * 1000 + 250
    values = [
        varying(ROMANIAN_ANSI.encode("cp1250"), 1),
        varying(ROMANIAN_WIDE.encode("utf-16-le"), 1),
        struct.pack("<h", -12),
        struct.pack("<i", 2147483647),
        struct.pack("<H", 65535),
        struct.pack("<q", 9007199254740993),
        struct.pack("<i", 7),
        struct.pack("<H", 0xFFFF),
        struct.pack("<d", 0.1 + 0.2),
        struct.pack("<d", 1234.5678),
        bcd("-1234.5678"),
        struct.pack("<i", day(2024, 2, 29)),
        struct.pack("<I", ((13 * 60 + 45) * 60 + 10) * 1000),
        struct.pack("<d", float(moment_ms)),
        varying("Notă ş".encode("cp1250"), 4),
        varying("Notă lungă șț".encode("utf-16-le"), 4),
        varying(bytes([0, 1, 2, 0xFF]), 4),
    ]
    n = len(fields)
    full = record(0, [PRESENT] * n, values)
    # a record of Nulls but its key, and a false flag
    nulls = [NULL] * n
    nulls[0] = PRESENT
    nulls[7] = PRESENT
    empty = record(0, nulls, [varying(b"N", 1), struct.pack("<H", 0)])
    return header(n, 2, fields) + full + empty


def change_log():
    fields = [field("ID", 4, INT), field("Cod", 1, ZSTRING | VARYING, 0, [width(10)]), field("Cant", 4, INT)]

    def row(status, states, id_, cod, cant):
        vals = []
        for state, v in zip(states, [struct.pack("<i", id_), varying(cod.encode("cp1250"), 1), struct.pack("<i", cant)]):
            if state == PRESENT:
                vals.append(v)
        return record(status, states, vals)

    rows = [
        row(ORIGINAL, [PRESENT] * 3, 1, "Întâi", 5),  # 1: before its change
        row(0, [PRESENT] * 3, 2, "Doi", 6),  # 2: untouched
        row(DELETED, [PRESENT] * 3, 3, "Trei", 7),  # 3: deleted
        row(MODIFIED, [UNCHANGED, UNCHANGED, PRESENT], 0, "", 50),  # 4: record 1 changed
        row(INSERTED, [PRESENT] * 3, 4, "Patru ş", 8),  # 5: inserted
    ]
    log = [4, 1, MODIFIED, 3, 0, DELETED, 5, 0, INSERTED]
    props = [prop("CHANGE_LOG", ARRAY | UINT, struct.pack("<%dI" % len(log), *log)), prop("LCID", UINT, struct.pack("<I", 1048))]
    return header(3, len(rows), fields, props) + b"".join(rows)


def nested():
    fields = [
        field("Cod", 1, ZSTRING | VARYING, 0, [width(10)]),
        field("Piese", 2, NESTED),  # followed by its 2 fields
        field("X", 4, INT),
        field("Y", 4, INT),
        field("Nr", 4, INT),
    ]
    inner = struct.pack("<i", 2) + record(0, [PRESENT, PRESENT], [struct.pack("<ii", 100, 200)]) + record(
        0, [PRESENT, NULL], [struct.pack("<i", 300)])
    outer = record(0, [PRESENT, PRESENT, PRESENT], [varying(b"A", 1), inner, struct.pack("<i", 9)])
    # field count: the top-level fields only
    return header(3, 1, fields) + outer


XML = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="ID" fieldtype="i4" required="true"/>
<FIELD attrname="Cod" fieldtype="string" WIDTH="10"/>
<FIELD attrname="Denumire" fieldtype="string.uni" WIDTH="60"/>
<FIELD attrname="Cant" fieldtype="i4"/>
<FIELD attrname="Pret" fieldtype="r8"/>
<FIELD attrname="Activ" fieldtype="boolean"/>
<FIELD attrname="Zi" fieldtype="date"/>
<FIELD attrname="Moment" fieldtype="datetime"/>
<FIELD attrname="Poza" fieldtype="bin.hex" SUBTYPE="Binary"/>
</FIELDS><PARAMS CHANGE_LOG="4 1 8 3 0 2 5 0 4" LCID="1048"/></METADATA>
<ROWDATA>
<ROW RowState="1" ID="1" Cod="Întâi" Denumire="Șeful țării" Cant="5" Pret="12.5" Activ="TRUE" Zi="20240229" Moment="20231231T23:59:58250" Poza="AAEC/w=="/>
<ROW ID="2" Cod="Doi" Cant="6" Activ="FALSE"/>
<ROW RowState="2" ID="3" Cod="Trei" Cant="7"/>
<ROW RowState="8" Cant="50"/>
<ROW RowState="4" ID="4" Cod="Patru" Denumire="ăîâșț" Cant="8"/>
</ROWDATA></DATAPACKET>
"""


def main():
    for name, data in [("every-type.cds", every_type()), ("change-log.cds", change_log()), ("nested.cds", nested()),
                       ("change-log.xml", XML.encode("utf-8"))]:
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
