#pragma once
// Prints one note, a note with its sub-notes, or a whole note document: asks,
// when there is a choice, whether to print the sub-notes too; keeps the page
// set-up in the preferences; lays each note's text out once, 261 points wide,
// and draws it in 720-point slices, two columns a page; shows the progress.
// Names and dates are not printed, only the texts.
#include "notes/noteclass.h"

#include <QWidget>

class QLabel;
class QPainter;
class QPrinter;
class QProgressBar;
class QPushButton;

class PrintingPromptW : public QWidget
{
    Q_OBJECT
public:
    explicit PrintingPromptW(QWidget *parent = nullptr);

    // The selected note and its number of notes (itself included): prints at
    // once below 2, otherwise asks.
    void Show(const NoteClassPtr &note, int count);
    // The whole document from its root: prints at once.
    void Show(const NoteClassPtr &note, int count, bool printAll);

    QLabel *MessageST = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *CancelB = nullptr;
    QPushButton *PrintSubsB = nullptr;
    QPushButton *PrintItemB = nullptr;

    // The progress values shown so far (for the tests and the benchmark).
    QList<int> ProgressShown;

protected:
    // Escape presses Cancel, as in a dialog.
    void keyPressEvent(QKeyEvent *event) override;
    void PrintStart();
    void PrintNote(const NoteClassPtr &note);
    void UpdateProgress();

private:
    void finish();

    NoteClassPtr mNote;
    int NumNotes = 0;
    int CurrentCount = 0;
    bool PrintSubNotes = false;
    bool PrintAllNotes = false;
    QPrinter *mPrinter = nullptr;
    QPainter *g = nullptr;
};
