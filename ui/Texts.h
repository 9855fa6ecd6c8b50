// The program's texts for Qt: the translation of a French source text as a QString.
#pragma once

#include <QString>

#include "platform/Translate.h"

namespace morcel {

// Tr's text as a QString (the text is UTF-8).
inline QString QTr(const char* french) {
    return QString::fromUtf8(Tr(french));
}
// TrN's text as a QString, its %1 .. %9 left for QString::arg.
inline QString QTrN(const char* singular, const char* plural, unsigned long n) {
    return QString::fromUtf8(TrN(singular, plural, n));
}

}  // namespace morcel
