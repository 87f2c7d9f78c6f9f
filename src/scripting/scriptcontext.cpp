/*
 * Keeps one script host context per kind, which Shared hands out with the script API already
 * registered by its constructor, and decides whether a script's return value is stored or answered
 * with a message.
 */
#include "scripting/scriptcontext.h"

#include "core/prompts.h"
#include "scripting/scriptsmodule.h"

ScriptContext_Master::ScriptContext_Master(Kind kind) : mKind(kind) {}

std::shared_ptr<ScriptContext_Master> ScriptContext_Master::Shared(Kind kind)
{
    // Both contexts are made on the first call, whichever kind is asked for, and live until the
    // program ends.
    static const std::shared_ptr<ScriptContext_Master> diceRoll = std::make_shared<ScriptContext_DiceRoll>();
    static const std::shared_ptr<ScriptContext_Master> menu = std::make_shared<ScriptContext_Menu>();
    return kind == Kind::DiceRoll ? diceRoll : menu;
}

void ScriptContext_Master::registerMethods()
{
    ScriptApi::RegisterBasics(*this);
    ScriptApi::RegisterNamedSetButtons(*this);
    ScriptApi::RegisterCurrentSetButtons(*this);
    ScriptApi::RegisterGraphics(*this);
    ScriptApi::RegisterTables(*this);
    ScriptApi::RegisterCounters(*this);
    ScriptApi::RegisterVariables(*this);
    ScriptApi::RegisterUtilities(*this);
}

void ScriptContext_DiceRoll::ReturnValue_Overridable(double number, const QString &text)
{
    ScriptsModule::SetScriptReturnValue(Variant(number), Variant(text));
}

void ScriptContext_Menu::ReturnValue_Overridable(double number, const QString &text)
{
    // Both values are dropped; the call returns normally after the message.
    Q_UNUSED(number);
    Q_UNUSED(text);
    Prompts::MsgBox_vl(QStringLiteral("The ReturnValue Method is not valid for a general script"));
}
