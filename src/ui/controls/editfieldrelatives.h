#pragma once
// The standard text field's relatives: SA_NumEditField lets only the keys of
// a number (and optionally of a dice roll) through; SelectAllEditField_Generic
// is a lighter twin with the focus flag, the contextual menu and the
// reply-token event, and nothing else.
#include "model/vl_datanotifier.h"
#include "ui/controls/selectalleditfield.h"

#include <QTextEdit>
#include <functional>

class SA_NumEditField : public SelectAllEditField
{
    Q_OBJECT
public:
    using SelectAllEditField::SelectAllEditField;

    bool AllowDiceRolls = false;
    // The owner's answer to a key that passed the filter; True swallows it.
    std::function<bool(const QString &key)> KeyDown;

    // Whether the filter lets the key through.
    bool KeyPasses(QKeyEvent *event) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

class SelectAllEditField_Generic : public QTextEdit
{
    Q_OBJECT
public:
    explicit SelectAllEditField_Generic(QWidget *parent = nullptr);

    bool HasFocus = false;
    std::function<bool(int x, int y)> MouseDown;

    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }

signals:
    void GotFocus();
    void LostFocus();
    void vl_ContextualMenuAction(const QString &item);
    void vl_ContextualMenuClick(QMenu *menu);
    void DataAvailable(const DataNotifierPtr &token);

protected:
    virtual void BuildStandardCM(QMenu &menu);
    virtual bool HandleStandardCM(const QString &item);
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};
