#pragma once
// The find and replace window of the code editor, and the shared operations
// behind it (Find Next, Replace, Replace and Find, Replace All), which act on
// the editor field that last had the focus, with the window open or not.
// The terms, their histories, the options and the last position are one
// shared state that outlives the window.
#include "ui/shell/menubardispatch.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class FindWindow : public QWidget, public MenuHandler
{
public:
    struct State {
        QStringList findTerms;
        QStringList replaceTerms;
        QString lastSearchTerm;
        QString lastReplaceTerm;
        bool lastIgnoreCaseValue = true;
        bool lastWrapAroundValue = true;
        int lastLeft = -1;
        int lastTop = -1;
    };
    static State &shared();
    // Forgets the terms, histories, options and position (tests).
    static void resetShared();

    // The one window: the open one, or a new one.
    static FindWindow *Window();
    static FindWindow *CurrentFindWindow();

    static bool findNext();
    static void replace();
    static void replaceAndFind();
    static int replaceAll();
    static void useTextForFind(const QString &text);

    ~FindWindow() override;

    QComboBox *findBox() const { return mFind; }
    QComboBox *replaceBox() const { return mReplace; }
    QCheckBox *ignoreCaseBox() const { return mIgnoreCase; }
    QCheckBox *wrapAroundBox() const { return mWrapAround; }
    QLabel *results() const { return mResults; }
    QPushButton *replaceAllButton() const { return mReplaceAll; }
    QPushButton *nextButton() const { return mNext; }

    bool MenuAction(const QString &itemName) override;
    void MenuEnable() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FindWindow();
    static bool findNext(bool ignoreCase, bool wrapAround, bool redraw, int startOffset);
    static void addFindTerm();
    static void addReplaceTerm();
    void takeOptions();
    void remember();

    QComboBox *mFind;
    QComboBox *mReplace;
    QCheckBox *mIgnoreCase;
    QCheckBox *mWrapAround;
    QPushButton *mReplaceAll;
    QPushButton *mReplaceButton;
    QPushButton *mReplaceAndFind;
    QPushButton *mNext;
    QLabel *mResults;
};
