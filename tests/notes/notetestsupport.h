#pragma once
// Shared by the note tests: a preference store, counted beeps, the message
// console, and small trees built from a compact outline text.
#include "support/testconsole.h"

#include "core/prompts.h"
#include "core/xmlpreferences.h"
#include "model/classtags.h"
#include "model/variantsequality.h"
#include "notes/noteclass.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace notetest {

// Preferences open on a fresh file, the "Note" class tag registered, beeps
// counted and the console emptied, for one test.
class NoteEnvironment
{
public:
    NoteEnvironment()
    {
        XMLPreferences::Reset();
        XMLPreferences::InitPrefFile(QStringLiteral("vl_notes_test_prefs.xml"));
        XMLPreferences::prefs()->clear();
        NoteClass::RegisterClassTag();
        Prompts::setBeepHook([this] { ++beeps; });
        TestConsole::Clear();
    }
    ~NoteEnvironment()
    {
        Prompts::setBeepHook({});
        TestConsole::Clear();
        XMLPreferences::Reset();
    }
    NoteEnvironment(const NoteEnvironment &) = delete;
    NoteEnvironment &operator=(const NoteEnvironment &) = delete;

    QStringList errors() const { return TestConsole::Errors(); }
    int beeps = 0;
};

// A child named name appended under parent, with text as its styled text.
inline NoteClassPtr addChild(const NoteClassPtr &parent, const QString &name, const QString &text = QString())
{
    auto note = NoteClass::create(parent);
    note->Name = name;
    if (!text.isEmpty())
        note->sNote->SetText(text);
    parent->myChildren.append(note);
    return note;
}

// A tree from an outline: one name per entry, each leading '.' one level
// deeper ("A", ".A1", "..A1a", "B"). Every note gets a text "text of <name>".
inline NoteClassPtr tree(const QStringList &outline)
{
    auto root = NoteClass::create();
    QList<NoteClassPtr> path{root};
    for (const QString &line : outline) {
        int depth = 0;
        while (depth < line.size() && line.at(depth) == u'.')
            ++depth;
        path.resize(depth + 1);
        const QString name = line.mid(depth);
        path.append(addChild(path.last(), name, QStringLiteral("text of ") + name));
    }
    return root;
}

// The names of the children of a note, in order.
inline QStringList names(const NoteClassPtr &note)
{
    QStringList out;
    for (const NoteClassPtr &child : note->myChildren)
        out.append(child->Name);
    return out;
}

// The note of a path of names below root ("A/A1").
inline NoteClassPtr at(const NoteClassPtr &root, const QString &path)
{
    NoteClassPtr note = root;
    for (const QString &name : path.split(u'/')) {
        NoteClassPtr next;
        for (const NoteClassPtr &child : note->myChildren)
            if (child->Name == name)
                next = child;
        if (!next)
            return nullptr;
        note = next;
    }
    return note;
}

// Every note's parent link points at the note that lists it.
inline bool linksHold(const NoteClassPtr &note)
{
    for (const NoteClassPtr &child : note->myChildren)
        if (child->parent() != note || !linksHold(child))
            return false;
    return true;
}

} // namespace notetest
