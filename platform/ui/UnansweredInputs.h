#pragma once

#include "platform/ui/UserPrompt.h"

namespace vitralo {

// A prompt that nobody answers beyond its messages: every entry and file
// choice comes back cancelled. Derived prompts decide only what a message
// or question answers.
class TUnansweredInputs : public IUserPrompt {
public:
    std::optional<QString> InputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<double> InputNumber(const QString&, const QString&, double, double, double, int) override
    {
        return std::nullopt;
    }
    std::optional<QDate> InputDate(const QString&, const QString&, const QDate&) override { return std::nullopt; }
    std::optional<QString> OpenFileName(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> SaveFileName(
        const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> FolderName(const QString&, const QString&) override { return std::nullopt; }
};

} // namespace vitralo
