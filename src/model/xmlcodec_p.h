#pragma once
// Helpers shared by the codec's own files; not part of the module's interface.
#include "model/xmlmodule.h"

namespace XMLmodule::detail {

// name when XML accepts it as an element name, else its reversible form.
inline QString SafeElementName(const QString &name)
{
    return IsValidElementName(name) ? name : KeyToElementName(name);
}

// Deepest nesting of values that the codec writes or reads. Cycles (a list
// that holds itself) and hostile documents stop here instead of overflowing
// the stack.
constexpr int kMaxValueNesting = 512;

// Counts the nesting of one codec walk while it lives.
class NestingGuard
{
public:
    NestingGuard();
    // Stands for that many levels at once: a walk done in steps (a file read
    // or written in slices) takes up each step at the depth it left.
    explicit NestingGuard(int levels);
    ~NestingGuard();
    NestingGuard(const NestingGuard &) = delete;
    NestingGuard &operator=(const NestingGuard &) = delete;
    bool tooDeep() const;
    // The levels the walks in hand have entered.
    static int depth();

private:
    int mLevels = 1;
};

// Names the file whose values are being read while it lives, so that the
// reader's reports say which file they are about.
class ReadingFile
{
public:
    explicit ReadingFile(const QString &path);
    ~ReadingFile();
    ReadingFile(const ReadingFile &) = delete;
    ReadingFile &operator=(const ReadingFile &) = delete;

private:
    QString mOuter; // the file of an enclosing read, named again afterwards
};

// The message followed by ": " and the file being read, if any.
QString NamingTheFile(const QString &message);

} // namespace XMLmodule::detail
