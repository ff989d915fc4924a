#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <string>

namespace vitralo::testing {

// Catches the messages Qt prints (warnings of its own among them) that hold
// a given text, while it lives; every message still goes on to the handler
// it replaced. Tests fail on what it caught: Qt only warns about a mistake of
// ours and carries on. One lives at a time.
class QtMessageWatch {
public:
    explicit QtMessageWatch(QString fragment);
    ~QtMessageWatch();
    QtMessageWatch(const QtMessageWatch&) = delete;
    QtMessageWatch& operator=(const QtMessageWatch&) = delete;

    QStringList Caught() const;
    // The lines caught, one a line, for a test's failure message.
    std::string Lines() const { return Caught().join('\n').toStdString(); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QString FFragment;
    QtMessageHandler FPrevious = nullptr;
    QStringList FCaught;
};

// Qt's word for a cell editor handed to a view that does not hold it (closed
// twice, or by another view).
inline const char* const EditorOfAnotherView = "with an editor that does not belong to this view";

} // namespace vitralo::testing
