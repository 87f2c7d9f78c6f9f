#pragma once
// The framework's MemoryBlock: raw bytes held in a value. The XML dictionary
// files keep them as Base64 "data" elements.
#include "platform/object.h"

#include <QByteArray>

class MemoryBlock : public Object
{
public:
    MemoryBlock() = default;
    explicit MemoryBlock(QByteArray bytes) : mBytes(std::move(bytes)) {}
    QString className() const override { return QStringLiteral("MemoryBlock"); }

    const QByteArray &bytes() const { return mBytes; }
    void setBytes(const QByteArray &bytes) { mBytes = bytes; }
    qint64 Size() const { return mBytes.size(); }

private:
    QByteArray mBytes;
};

using MemoryBlockPtr = std::shared_ptr<MemoryBlock>;
