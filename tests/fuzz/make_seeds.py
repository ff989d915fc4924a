#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets that are no plain copies of fixtures.

A seed's name says what its target must do with it: "refused-..." is refused
as damaged, "loads-..." is read whole. The seeds are replayed by the unit
tests of the normal build (FuzzSeedsTest.cpp beside each target's readers).
Run from anywhere: python3 tests/fuzz/make_seeds.py
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def binary_packet(fields, records, record_bytes):
    """A binary data packet of `fields` integer fields and the given records."""
    out = bytearray(b"\x96\x19\xe0\xbd")
    out += struct.pack("<iiHiiH", 1, 18, fields, records, 3, 0)
    for f in range(fields):
        name = b"F%d" % f
        out += struct.pack("<B", len(name)) + name + struct.pack("<HHHH", 4, 1, 0, 0)
    out += struct.pack("<H", 0)
    out += record_bytes * records
    return bytes(out)


def null_records(fields, records):
    """Records whose every field is Null: two bits in the file, a value in memory."""
    return binary_packet(fields, records, b"\x00" + b"\x55" * ((fields + 3) // 4))


def empty_rows_xml(fields, rows):
    head = b'<?xml version="1.0"?><DATAPACKET Version="2.0"><METADATA><FIELDS>'
    head += b"".join(b'<FIELD attrname="F%d" fieldtype="i4"/>' % f for f in range(fields))
    head += b"</FIELDS><PARAMS/></METADATA><ROWDATA>"
    return head + b"<ROW/>" * rows + b"</ROWDATA></DATAPACKET>"


def rows_xml(rows, prolog=b'<?xml version="1.0" standalone="yes"?>'):
    """A packet of a few typed fields, the rows as given."""
    fields = (b'<FIELD attrname="ID" fieldtype="i4"/><FIELD attrname="Nume" fieldtype="string.uni" WIDTH="40"/>'
              b'<FIELD attrname="Pret" fieldtype="r8"/><FIELD attrname="Moment" fieldtype="datetime"/>')
    return (prolog + b'<DATAPACKET Version="2.0"><METADATA><FIELDS>' + fields + b"</FIELDS><PARAMS/></METADATA>"
            + b"<ROWDATA>" + rows + b"</ROWDATA></DATAPACKET>")


def order_file(pieces):
    def text(value):
        data = value.encode("cp1250")
        return struct.pack("<i", len(data)) + data
    return (text("VitraloRecords 01") + text("Atelier") + text("42") + text("4-16-4") + struct.pack("<d", 45000.5)
            + text("") + pieces)


def write(folder, name, data):
    (HERE / folder / "seeds").mkdir(parents=True, exist_ok=True)
    (HERE / folder / "seeds" / name).write_bytes(data)


small_table = binary_packet(1, 2, b"\x00\x00" + struct.pack("<i", 7))

write("dataset", "loads-small-table.cds", small_table)
write("dataset", "refused-empty-rows.xml", empty_rows_xml(10000, 20000))
write("dataset", "loads-references.xml",
      rows_xml('<ROW ID="1" Nume="&lt;&amp;&#x219;&#10;\tă" Pret="1.5" Moment="20240229T13:45:10250"/>\n'
               '<ROW ID=\'2\' Nume=\'"\'/><!-- x --><ROW/>'.encode()))
write("dataset", "refused-elements-nested-deep.xml", rows_xml(b"<ROW>" * 300))
write("dataset", "refused-null-fields.cds", null_records(4000, 1200))
write("dataset", "refused-records-without-fields.cds", binary_packet(0, 1000, b"\x00"))
write("orderfile", "loads-order.vlr", order_file(small_table))
write("orderfile", "refused-empty-rows.vlr", order_file(empty_rows_xml(5000, 10000)))
