#pragma once
// The chat windows' text fields: the transcripts and the entry. A word too
// long for a line breaks where the line ends, and a very long paragraph is
// shown in pieces (displaypieces.h); what the user copies, and what is
// pasted in, is the text itself.
#include "ui/controls/displaypieces.h"
#include "ui/controls/editfieldrelatives.h"

class ChatTextField : public SelectAllEditField_Generic, public DisplayPieces::Field
{
    Q_OBJECT
public:
    explicit ChatTextField(QWidget *parent = nullptr);

    // Starts a new paragraph at the cursor, as Return does in any field.
    void InsertLineEnd();

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
};
