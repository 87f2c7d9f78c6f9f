#pragma once
// The dice roller's result field as the target of rolls and of scripts'
// output: what is put there, of any length, is shown as the field shows
// chat lines, its very long paragraphs in pieces (displaypieces.h).
#include "dice/widgets/widgettargets.h"

class ResultFieldTarget : public DICE::EditFieldTarget
{
public:
    using EditFieldTarget::EditFieldTarget;

    void PutStyledText(const StyledText &text, bool append) override;
    void SetText(const QString &text) override;
};
