#include "shared/controls/grid/FieldCaptionHook.h"

namespace vitralo {

TFieldCaptionHook FieldCaptionHook;
TFieldCaptionHook FieldCaptionHookReverse;

namespace {
QString Apply(const TFieldCaptionHook& hook, const QString& text)
{
    QString result = text;
    if (hook)
        hook(text, result);
    return result;
}
} // namespace

QString ApplyFieldCaptionHook(const QString& text) { return Apply(FieldCaptionHook, text); }
QString ApplyFieldCaptionHookReverse(const QString& text) { return Apply(FieldCaptionHookReverse, text); }

} // namespace vitralo
