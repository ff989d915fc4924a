#pragma once

#include <QString>

#include <functional>

namespace vitralo {

// Process-wide caption translation of field names (field name -> caption and
// back). Both start unassigned; unassigned, the text comes back unchanged.
using TFieldCaptionHook = std::function<void(const QString& text, QString& result)>;
extern TFieldCaptionHook FieldCaptionHook;
extern TFieldCaptionHook FieldCaptionHookReverse;

QString ApplyFieldCaptionHook(const QString& text);
QString ApplyFieldCaptionHookReverse(const QString& text);

} // namespace vitralo
