#pragma once

#include "platform/dataset/MemDataSet.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace vitralo::testing {

// One unpacked part of a zip file ("xl/worksheets/sheet1.xml"); empty when absent.
QByteArray ZipPart(const QString& zipFileName, const QString& part);

// A table of every exported cell kind, named "cdsArticole": Cod (label "Cod articol"),
// Nr, Pret, Bcd, Valoare (currency), Mic (smallint), Data (date-time), Zi (date),
// Nota (memo), Poza (blob), Activ; one full record and one of Nulls.
std::unique_ptr<TMemDataSet> MakeArticles();

// The bytes in the blob of MakeArticles.
QByteArray ArticlePicture();

} // namespace vitralo::testing

#include <QVariantList>

namespace vitralo::testing {

// Writes a workbook of one sheet: texts as texts, numbers as numbers, QDate
// and QDateTime as date cells ("dd/mm/yyyy"), bool as Booleans; an invalid
// QVariant leaves the cell empty.
void WriteWorkbook(const QString& fileName, const QList<QVariantList>& rows);

} // namespace vitralo::testing
