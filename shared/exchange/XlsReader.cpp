#include "shared/exchange/WorkbookError.h"
#include "shared/exchange/WorkbookReader.h"

#include "platform/files/FileErrorText.h"

#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <freexl.h>

namespace vitralo {

namespace {

// Closes the freexl handle on every path.
class TXlsHandle {
public:
    explicit TXlsHandle(const QString& fileName)
    {
        const int result = freexl_open(QFile::encodeName(fileName).constData(), &FHandle);
        if (result != FREEXL_OK) {
            FHandle = nullptr;
            throw EWorkbookError(FileErrorMessage(
                TFileAction::Open, fileName, QStringLiteral("nu este un fisier Excel (cod %1)").arg(result)));
        }
    }
    ~TXlsHandle()
    {
        if (FHandle)
            freexl_close(FHandle);
    }
    TXlsHandle(const TXlsHandle&) = delete;
    TXlsHandle& operator=(const TXlsHandle&) = delete;
    const void* get() const { return FHandle; }

private:
    const void* FHandle = nullptr;
};

} // namespace

std::optional<TSheet> ReadXlsFirstSheet(const QString& fileName, const TWorkbookLimits& limits)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        throw EWorkbookError(
            FileErrorMessage(TFileAction::Open, fileName, FileErrorReason(fileName, TFileAction::Open)));
    if (info.size() > limits.MaxFileBytes)
        throw EWorkbookError(QStringLiteral("Fisierul Excel \"%1\" este prea mare.").arg(fileName));

    const TXlsHandle xls(fileName);
    const auto damaged = [&fileName](int result) {
        return EWorkbookError(
            QStringLiteral("Fisierul Excel \"%1\" este deteriorat (cod %2).").arg(fileName).arg(result));
    };
    unsigned int sheets = 0;
    if (const int result = freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets); result != FREEXL_OK)
        throw damaged(result);
    if (sheets == 0)
        return std::nullopt;
    unsigned int dateMode = FREEXL_BIFF_DATEMODE_1900;
    freexl_get_info(xls.get(), FREEXL_BIFF_DATEMODE, &dateMode);
    if (const int result = freexl_select_active_worksheet(xls.get(), 0); result != FREEXL_OK)
        throw damaged(result);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int result = freexl_worksheet_dimensions(xls.get(), &rows, &columns); result != FREEXL_OK)
        throw damaged(result);
    if (rows > unsigned(TSheet::MaxRows) || columns > TSheet::MaxCols)
        throw EWorkbookError(QStringLiteral("Fisierul Excel \"%1\" este prea mare.").arg(fileName));

    TSheet sheet;
    sheet.SetDate1904(dateMode == FREEXL_BIFF_DATEMODE_1904);
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short col = 0; col < columns; ++col) {
            FreeXL_CellValue value;
            if (const int result = freexl_get_cell_value(xls.get(), row, col, &value); result != FREEXL_OK)
                throw damaged(result);
            TCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell = {TCellKind::Number, double(value.value.int_value), {}};
                break;
            case FREEXL_CELL_DOUBLE:
                cell = {TCellKind::Number, value.value.double_value, {}};
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                cell = {TCellKind::Text, 0, QString::fromUtf8(value.value.text_value)};
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME: {
                const QString text = QString::fromUtf8(value.value.text_value);
                const auto serial = SerialFromDateText(text, sheet.Date1904());
                cell = serial ? TCell {TCellKind::Date, *serial, {}} : TCell {TCellKind::Text, 0, text};
                break;
            }
            case FREEXL_CELL_TIME: {
                const QString text = QString::fromUtf8(value.value.text_value);
                const QTime time = QTime::fromString(text, QStringLiteral("HH:mm:ss"));
                cell = time.isValid() ? TCell {TCellKind::Date, time.msecsSinceStartOfDay() / 86400000.0, {}}
                                      : TCell {TCellKind::Text, 0, text};
                break;
            }
            default:
                continue;
            }
            if (sheet.CellCount() >= limits.MaxCells)
                throw EWorkbookError(QStringLiteral("Fisierul Excel \"%1\" are prea multe celule.").arg(fileName));
            sheet.SetCell(int(row) + 1, int(col) + 1, std::move(cell));
        }
    }
    return sheet;
}

} // namespace vitralo
