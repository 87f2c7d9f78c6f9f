#pragma once
// A styled text field that shows very long paragraphs in pieces
// (displaypieces.h), for the fields where long lines from others arrive: the
// dice roller's results and the message console. A word too long for a line
// breaks where the line ends. What the user copies or drags out is the text
// itself; what is pasted in, and a line end typed into a piece, are cut as
// any text is.
#include "ui/controls/displaypieces.h"

#include <QTextEdit>

class PiecesTextField : public QTextEdit, public DisplayPieces::Field
{
    Q_OBJECT
public:
    explicit PiecesTextField(QWidget *parent = nullptr);

protected:
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
};
