#pragma once
// The script API: the host context whose methods a running script calls by
// name. The methods keep no state of their own (everything lives in
// ScriptsModule, the dice-set cache and the windows), so one method table is
// built per kind and shared by every run of that kind; compiled programs are
// shared with it. The two kinds differ only in what a ReturnValue call does:
// a dice-roll script stores the pair for its roll, a menu script is told
// that it has none.
#include "scripting/engine/host_context.h"

#include "platform/variant.h"

#include <QString>
#include <memory>

class ScriptContext_Master : public rbs::HostContext
{
public:
    enum class Kind { DiceRoll, Menu };

    Kind kind() const { return mKind; }
    // The shared context of a kind, its methods registered on first use.
    static std::shared_ptr<ScriptContext_Master> Shared(Kind kind);

    // Raised by every ReturnValue overload.
    virtual void ReturnValue_Overridable(double number, const QString &text) = 0;

    // The value text codec; not callable from scripts.
    static QString VLScript_ToXML(const Variant &value);
    static Variant VLScript_FromXMLStr(const QString &text);

protected:
    explicit ScriptContext_Master(Kind kind);
    void registerMethods();

private:
    Kind mKind;
};

class ScriptContext_DiceRoll : public ScriptContext_Master
{
public:
    ScriptContext_DiceRoll() : ScriptContext_Master(Kind::DiceRoll) { registerMethods(); }
    void ReturnValue_Overridable(double number, const QString &text) override;
};

class ScriptContext_Menu : public ScriptContext_Master
{
public:
    ScriptContext_Menu() : ScriptContext_Master(Kind::Menu) { registerMethods(); }
    void ReturnValue_Overridable(double number, const QString &text) override;
};

// The parts of the API, each registered from its own file.
namespace ScriptApi {
void RegisterBasics(ScriptContext_Master &context);
void RegisterNamedSetButtons(ScriptContext_Master &context);
void RegisterCurrentSetButtons(ScriptContext_Master &context);
void RegisterGraphics(ScriptContext_Master &context);
void RegisterTables(ScriptContext_Master &context);
void RegisterCounters(ScriptContext_Master &context);
void RegisterVariables(ScriptContext_Master &context);
void RegisterUtilities(ScriptContext_Master &context);
} // namespace ScriptApi
