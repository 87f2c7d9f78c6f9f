#pragma once
// Standard buttons and a combo box that a reply token can come back to: each
// adds SendData, which signals DataAvailable with the token.
#include "model/vl_datanotifier.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

class BevelButton_Notifier : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;
    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }
signals:
    void DataAvailable(const DataNotifierPtr &token);
};

class ComboBox_Notifier : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }
signals:
    void DataAvailable(const DataNotifierPtr &token);
};

// A small arrow button (the platform's pop-up arrow).
class PopupArrow_Notifier : public QToolButton
{
    Q_OBJECT
public:
    explicit PopupArrow_Notifier(QWidget *parent = nullptr) : QToolButton(parent) { setArrowType(Qt::DownArrow); }
    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }
signals:
    void DataAvailable(const DataNotifierPtr &token);
};

class PushButton_Notifier : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    void SendData(const DataNotifierPtr &token) { emit DataAvailable(token); }
signals:
    void DataAvailable(const DataNotifierPtr &token);
};
