#pragma once
// Asks for several values in one dialog: one row per value, a label and a
// growing edit field for a text or a number, a check box for a truth value.
// Show builds the rows and returns at once; OK gathers the values into a
// list, stores it as the token's answer and returns the token; Cancel closes
// and the requester hears nothing.
#include "model/variantlistclass.h"
#include "model/vl_datanotifier.h"
#include "ui/windows/undowindowclass.h"

#include <functional>

class ExpandingEditField;
class ExpandingStaticText;
class QCheckBox;
class QLabel;
class QPushButton;

class MultiPrompter : public UndoWindowClass
{
    Q_OBJECT
public:
    // Asked: the user asked for it; it waits in front of the window that
    // asked, with the keys. Unasked: it opens on its own (a network event)
    // and waits without blocking anything and without taking the keys from
    // the window the user types in; a click on it makes it active.
    enum class Opening { Asked, Unasked };
    explicit MultiPrompter(QWidget *parent = nullptr, Opening opening = Opening::Asked);

    void Show(const VariantListPtr &vPrompts, const VariantListPtr &vInitialState, const DataNotifierPtr &token,
              const QString &message);
    // Show on a new prompt window, which deletes itself once closed.
    static MultiPrompter *ShowNew(const VariantListPtr &vPrompts, const VariantListPtr &vInitialState,
                                  const DataNotifierPtr &token, const QString &message,
                                  Opening opening = Opening::Asked);

    // Checks the answers before OK returns them: a message refuses them, is
    // shown to the user, and the prompt stays open with what was typed.
    std::function<QString(const VariantListPtr &answers)> Check;

    // True: Return in an edit field presses OK.
    bool singleLineEditField = true;

    ExpandingStaticText *MessageST = nullptr;
    QPushButton *CancelB = nullptr;
    QPushButton *OkayB = nullptr;
    // The row controls Show made, in order.
    QList<QWidget *> Fields() const { return fields; }
    // A row's label says something else now (what it asks for was renamed);
    // it stays whole.
    void SetPromptText(int row, const QString &text);

    void OkayB_Action();
    void CancelB_Action();

protected:
    void PromptEF_EditfieldExpanded(ExpandingEditField *field, int amount);
    bool PromptEF_KeyDown(QKeyEvent *event);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    DataNotifierPtr myDataNotifier;
    QList<QWidget *> fields;
    // The label of each text row, null for a check box (its own text) or a left-out row.
    QList<QLabel *> rowLabels;
    VariantListPtr prompts;

private:
    void raiseSoon();
    // New row controls with the hidden templates' settings.
    QLabel *newPromptST(int top);
    ExpandingEditField *newPromptEF(int top);
    QCheckBox *newPromptCB(int top);

    QLabel *PromptST0 = nullptr;
    ExpandingEditField *PromptEF0 = nullptr;
    QCheckBox *PromptCB0 = nullptr;
    Opening mOpening;
};
