/*
 * Reports errors to the console and the log, both worded by errorText.
 */
#include "core/globalmodule.h"

#include "core/errorlog.h"
#include "core/prompts.h"
#include "platform/text.h"

namespace GlobalModule {

namespace {
QString errorText(const QString &message)
{
    const QString eol = Text::EndOfLine();
    return QStringLiteral("Error!") + eol + eol + message;
}
} // namespace

void xERROR(const QString &message)
{
    Prompts::Beep();
    Prompts::MsgBox_vl(errorText(message));
    // Takes the bare message, as xERROR_LogOnly adds the heading itself; the built text would log
    // "Error!" twice.
    xERROR_LogOnly(message);
}

void xERROR_LogOnly(const QString &message)
{
    FileNames_PathsModule::WriteToErrorLog(errorText(message));
}

} // namespace GlobalModule
