#pragma once
// The program's modal questions answered by keys typed on the display, as a
// user answers them: each question, once it holds the keys, is seen, then
// answered with the next key; a key typed before the window manager gave it
// the keys is typed again. A menu key ("ctrl+...") is typed into the front
// window while no question waits, that window first made active. An answer
// of several keys names them with spaces between ("Tab space"). A question
// another participant caused is answered once it takes keys at all.
#include "ui/windows/typingguard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace Desktop {

// A question another participant caused holds back every key until the
// user's typing has paused: true while it would take a key typed now.
inline bool TakesKeys(const QWidget *question)
{
    const TypingGuard *guard = TypingGuard::Of(question);
    return !guard || !guard->Holding();
}

class QuestionKeys
{
public:
    QuestionKeys(QStringList keys, std::function<void(QMessageBox *)> seen, QWidget *front = nullptr)
        : mKeys(std::move(keys)), mSeen(std::move(seen)), mFront(front)
    {
        mWatch.setInterval(50);
        QObject::connect(&mWatch, &QTimer::timeout, [this] { look(); });
        mWatch.start();
    }
    // Every key typed and no question left open.
    bool done() const { return mKeys.isEmpty() && !QApplication::activeModalWidget(); }

private:
    void type(const QString &key)
    {
        mLastKey = key;
        mSent.start();
        // "Tab space": keys typed one after the other.
        QProcess::startDetached(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + key.split(u' '));
    }
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (mFront && !mKeys.isEmpty() && mKeys.first().startsWith(u"ctrl+")) {
            if (box)
                return;
            if (mFront->isActiveWindow())
                type(mKeys.takeFirst());
            else
                mFront->activateWindow();
            return;
        }
        if (!box || !box->isVisible() || !box->isActiveWindow() || !TakesKeys(box))
            return;
        if (box == mAnswered) {
            if (mSent.isValid() && mSent.elapsed() > 1500)
                type(mLastKey);
            return;
        }
        mSeen(box);
        mAnswered = box;
        mSent.invalidate();
        if (!mKeys.isEmpty())
            QTimer::singleShot(300, &mWatch, [this, key = mKeys.takeFirst()] { type(key); });
    }

    QStringList mKeys;
    std::function<void(QMessageBox *)> mSeen;
    QPointer<QWidget> mFront;
    QTimer mWatch;
    QPointer<QMessageBox> mAnswered;
    QElapsedTimer mSent;
    QString mLastKey;
};

} // namespace Desktop
