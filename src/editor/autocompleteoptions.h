#pragma once
// The record with which the host answers a completion request: the typed
// prefix, the text all options share, the options in listing order and the
// last dotted piece of the prefix, which a chosen option completes.
#include "platform/object.h"

#include <QStringList>

class AutocompleteOptions : public Object
{
public:
    QString className() const override { return QStringLiteral("AutocompleteOptions"); }

    QString Prefix;
    QString LongestCommonPrefix;
    QStringList Options;
    QString CurrentPathComponent;
};

using AutocompleteOptionsPtr = std::shared_ptr<AutocompleteOptions>;
