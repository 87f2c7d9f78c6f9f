#pragma once
// The edited text copied for the script while typing rests: a text of
// megabytes is read out of the field's storage a part per turn of the event
// loop, so that no turn writes a whole copy of it. An edit in between makes
// the parts read so far useless: the owner stops the copy and starts it
// again at the next rest.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class GapBuffer;

class ScriptTextCopy : public QObject
{
public:
    // Characters read per turn: a few milliseconds of copying into memory
    // new to the process.
    static constexpr int kPart = 1 << 20;

    // finished gets the whole text once the last part is read.
    ScriptTextCopy(QObject *parent, std::function<void(const QString &)> finished);

    // Reads the storage's text from its start, a part now and the rest a
    // part a turn; a text of one part is handed over at once.
    void start(std::shared_ptr<const GapBuffer> storage);
    void stop();
    bool running() const { return bool(mStorage); }

private:
    void readPart();

    std::function<void(const QString &)> mFinished;
    std::shared_ptr<const GapBuffer> mStorage;
    // The length when the copy began: a storage changed under an unstopped
    // copy ends it unfinished rather than joining parts of two texts.
    int mLength = 0;
    QString mText;
    int mRead = 0;
    QTimer mTimer;
};
