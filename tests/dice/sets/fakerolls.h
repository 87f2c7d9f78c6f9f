#pragma once
// Stand-ins for what the dice sets borrow from the libraries above them, so
// their own logic can be tested before those land: a script class registered
// under "ScriptFileClass", and a small roll engine.
//
// The fake roll text language: expressions separated by ";", each a sum of
// terms joined by "+": a number, "$name$" (a variable, read through
// Cache_DiceSets), "_name_" (a button link), "dN" (one die, drawn from a
// counter that counts up so every draw differs: 1, 2, ..., N, 1, ...) or a
// comment in double quotes (value 0, kept as a roll string). A condition is
// "A>B", "A<B" or "A==B" with two such sums.
#include "model/basexmlobj.h"

#include <QString>
#include <QStringList>

class FakeScript : public BaseXMLObj
{
public:
    explicit FakeScript(const Variant &parent);
    QString className() const override { return QStringLiteral("ScriptDataClass"); }
};

class FakeRoll : public BaseXMLObj
{
public:
    explicit FakeRoll(const Variant &parent);
    QString className() const override { return QStringLiteral("RollClass"); }

    double result() const { return Value(QStringLiteral("Result")).toDouble(); }
    int expressions() const { return Value(QStringLiteral("Expressions")).toInteger(); }
    QString text() const { return Value(QStringLiteral("Working")).toString(); }
};

namespace FakeRolls {

// What the fake engine has seen since the last Install.
struct Record {
    int calculations = 0;      // every Calculate
    int topLevelRolls = 0;     // Calculate with the top-level flag
    int conditions = 0;        // every condition evaluated
    int didSetVariable = 0;
    int doNotSend = 0;
    QStringList templatesAdded;
};

// Registers FakeScript as "ScriptFileClass" and installs the fake engine's
// hooks; the die counter starts again at 0.
void Install();
// Removes the hooks (no engine, as before the dice engine lands).
void Uninstall();
Record &record();

// The result of a roll held as a BaseXMLObjPtr (0 for nil).
double ResultOf(const BaseXMLObjPtr &roll);
// A new roll calculated from text, nested (not top level), in the set.
BaseXMLObjPtr Rolled(const QString &text, const QString &diceSet = QString());
// A new script with its text.
BaseXMLObjPtr Script(const QString &text);

} // namespace FakeRolls
