#pragma once
// Shared helpers of the editor tests: a bus receiver that records what it
// gets, and a text with its line table that edits both as the control does.
#include "editor/gapbuffer.h"
#include "editor/linemanager.h"
#include "editor/messagecenter.h"
#include "platform/color.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace EditorTest {

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

inline const Color red(255, 0, 0);
inline const Color blue(0, 0, 255);

} // namespace EditorTest

namespace EditorTest {

struct Received {
    int code;
    Variant info2;
    Variant info3;
};

class Recorder : public MessageReceiver
{
public:
    void receiveMessage(Message &message) override
    {
        received.push_back({message.Info(1).toInteger(), message.Info(2), message.Info(3)});
        if (onReceive)
            onReceive(message);
    }
    std::vector<int> codes() const
    {
        std::vector<int> out;
        for (const Received &r : received)
            out.push_back(r.code);
        return out;
    }
    int count(int code) const
    {
        int n = 0;
        for (const Received &r : received)
            n += r.code == code;
        return n;
    }
    std::vector<Received> received;
    std::function<void(Message &)> onReceive;
};

// A text and its line table, listened to by a recorder.
class LinesFixture : public ::testing::Test
{
protected:
    void SetUp() override { MessageCenter::resetForTests(); }
    void TearDown() override { MessageCenter::resetForTests(); }

    void load(const QString &text)
    {
        buffer->setText(text);
        lines = std::make_shared<LineManager>(buffer, 4);
        MessageCenter::registerForMessage(&recorder, Variant(lines));
        lines->setText(buffer->Length());
        recorder.received.clear();
    }
    // The edit as the control makes it: count cut at the end, buffer first.
    void edit(int offset, int count, const QString &text)
    {
        count = buffer->clampCount(offset, count);
        ASSERT_TRUE(buffer->replace(offset, count, text));
        lines->replace(offset, count, text);
    }
    // "offset,length,delimiter" of every line.
    QStringList layout() const
    {
        QStringList out;
        for (int i = 0; i < lines->Count(); ++i) {
            const TextLinePtr line = lines->getLine(i);
            out << QStringLiteral("%1,%2,%3").arg(line->offset).arg(line->length()).arg(line->delimiterLength);
        }
        return out;
    }

    std::shared_ptr<GapBuffer> buffer = std::make_shared<GapBuffer>();
    LineManagerPtr lines;
    Recorder recorder;
};

} // namespace EditorTest
