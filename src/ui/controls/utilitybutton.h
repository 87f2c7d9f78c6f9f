#pragma once
// The small picture buttons under lists and panes: add (Type 0), remove (1)
// and action (2). Add and remove act when released over them; the action
// button acts on the press, and its CMUtilityButton form pops up the menu its
// owner builds under the button and hands back the chosen item's text.
#include "model/vl_datanotifier.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QMenu;

class UtilityButton : public QWidget
{
    Q_OBJECT
public:
    explicit UtilityButton(QWidget *parent = nullptr, int type = 0);

    int Type = 0;
    bool MouseIn = false;
    bool Pressed = false;

    // Sets the type, loads its pictures and redraws.
    void SetType(int type);

signals:
    void Action();

protected:
    // Loads the picture set of the type; any other type than 1 or 2 takes the
    // add pictures. The button is as wide as its normal picture, 22 high.
    void Prepare();
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    virtual void actionRaised();

    QImage NormalPicture;
    QImage PressedPicture;
    QImage DisabledPicture;

private:
    bool mTracking = false;
};

// A utility button that a reply token can come back to.
class UtilityButton_Notifier : public UtilityButton
{
    Q_OBJECT
public:
    using UtilityButton::UtilityButton;
    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }

signals:
    void DataAvailable(const DataNotifierPtr &token);
};

// The action button with a menu: the owner fills the menu and returns True
// to have it shown at the button's lower-left corner.
class CMUtilityButton : public UtilityButton_Notifier
{
    Q_OBJECT
public:
    explicit CMUtilityButton(QWidget *parent = nullptr) : UtilityButton_Notifier(parent, 2) {}

    std::function<bool(QMenu &base)> vl_ContextualMenuClick;

signals:
    void vl_ContextualMenuAction(const QString &item);

protected:
    void actionRaised() override;
};
