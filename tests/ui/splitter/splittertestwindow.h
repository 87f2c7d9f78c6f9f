#pragma once
// A window laid out by hand as the program's windows are: a list and a text
// field either side of a vertical bar, a horizontal bar below them and a log
// field under it. The bars are set up as those windows do it: five small
// dimples, and behave() from the window's own resizing.
#include "ui/splitter/smartsplitterwidget.h"

#include <QListWidget>
#include <QTextEdit>
#include <QWidget>

class SplitterTestWindow : public QWidget
{
public:
    SplitterTestWindow()
    {
        setObjectName(QStringLiteral("SplitterTestWindow"));
        list = make<QListWidget>(QStringLiteral("List"), QRect(10, 10, 290, 300));
        for (const char *item : {"Orc", "Goblin", "Troll", "Dragon", "Lich", "Ogre"})
            list->addItem(QString::fromLatin1(item));
        vertical = make<SmartSplitterWidget>(QStringLiteral("VertSplitter"), QRect(300, 10, 12, 300));
        notes = make<QTextEdit>(QStringLiteral("Notes"), QRect(312, 10, 278, 300));
        notes->setPlainText(QStringLiteral("The party rests at the inn."));
        horizontal = make<SmartSplitterWidget>(QStringLiteral("HorizSplitter"), QRect(10, 310, 580, 12));
        log = make<QTextEdit>(QStringLiteral("Log"), QRect(10, 322, 580, 88));
        log->setPlainText(QStringLiteral("3d6 = 11"));
        for (SmartSplitterWidget *bar : {vertical, horizontal})
            QObject::connect(bar, &SmartSplitterWidget::opened, this, [bar] {
                bar->splitter().setHandleType(3);
                bar->splitter().handleCount = 5;
            });
        resize(600, 420);
    }

    QListWidget *list;
    SmartSplitterWidget *vertical;
    QTextEdit *notes;
    SmartSplitterWidget *horizontal;
    QTextEdit *log;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (!isVisible())
            return;
        vertical->splitter().behave();
        horizontal->splitter().behave();
    }

private:
    template<class W>
    W *make(const QString &name, QRect geometry)
    {
        auto *w = new W(this);
        w->setObjectName(name);
        w->setGeometry(geometry);
        return w;
    }
};
