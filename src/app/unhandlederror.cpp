/*
 * Turns a caught exception into text and passes it on. Handle builds the report once through
 * Report, which joins the sentence chosen by Sentence with the lines from stackOf, then sends the
 * same text to the message console and the log. Both helpers rethrow the exception pointer to
 * learn its type, so it must not be null.
 */
#include "app/unhandlederror.h"

#include "core/errorlog.h"
#include "core/prompts.h"
#include "platform/text.h"

#include <typeinfo>

namespace UnhandledError {

QString Sentence(const std::exception_ptr &error)
{
    // The first matching handler wins, so std::exception has to stay below the kinds derived from
    // it; placed higher, it would take them all. A plain VLRuntimeError ends there too, its
    // message read back as UTF-8.
    try {
        std::rethrow_exception(error);
    } catch (const NilObjectException &) {
        return QStringLiteral("A Nil Exception was encountered!");
    } catch (const OutOfBoundsException &) {
        return QStringLiteral("Out of Bounds Exception was encountered!");
    } catch (const std::out_of_range &) {
        return QStringLiteral("Out of Bounds Exception was encountered!");
    } catch (const IllegalCastException &) {
        return QStringLiteral("An Illegal Cast Exception was encountered!");
    } catch (const std::bad_cast &) {
        return QStringLiteral("An Illegal Cast Exception was encountered!");
    } catch (const StackOverflowException &) {
        return QStringLiteral("An Stack Overflow Exception was encountered! Please make sure you are not doing a "
                              "never-ending circular reference in your Dice Rolling Buttons!!!");
    } catch (const KeyNotFoundException &) {
        return QStringLiteral("A Key Not Found Exception was encountered!");
    } catch (const std::exception &e) {
        return QStringLiteral("An Unknown Exception has occurred: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("An Unknown Exception has occurred: ");
    }
}

namespace {
QStringList stackOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const VLRuntimeError &e) {
        return e.Stack;
    } catch (...) {
        // A failure of another type carries no stack, so its report ends at "Stack:".
        return {};
    }
}
} // namespace

QString Report(const std::exception_ptr &error)
{
    const QString eol = Text::EndOfLine();
    QString report = QStringLiteral("Critical Error!") + eol + eol + Sentence(error) + eol + eol + QStringLiteral("Stack:");
    for (const QString &line : stackOf(error))
        report += eol + line;
    return report;
}

void Handle(const std::exception_ptr &error)
{
    const QString report = Report(error);
    Prompts::MsgBox_vl(report);
    FileNames_PathsModule::WriteToErrorLog(report);
}

} // namespace UnhandledError
