#pragma once
// The kinds of failure the application names when one escapes every handler,
// and the report it makes of them: "Critical Error!", the kind's sentence and
// the stack, queued in the message console and appended to the error log.
// The program's own code reports failures instead of throwing; these catch
// what a library or a fault throws.
#include <QStringList>
#include <exception>
#include <stdexcept>

// A failure that carries the routines it passed through, first to last.
class VLRuntimeError : public std::runtime_error
{
public:
    explicit VLRuntimeError(const QString &message, QStringList stack = {})
        : std::runtime_error(message.toStdString()), Stack(std::move(stack)) {}
    QStringList Stack;
};

class NilObjectException : public VLRuntimeError { using VLRuntimeError::VLRuntimeError; };
class OutOfBoundsException : public VLRuntimeError { using VLRuntimeError::VLRuntimeError; };
class IllegalCastException : public VLRuntimeError { using VLRuntimeError::VLRuntimeError; };
class StackOverflowException : public VLRuntimeError { using VLRuntimeError::VLRuntimeError; };
class KeyNotFoundException : public VLRuntimeError { using VLRuntimeError::VLRuntimeError; };

namespace UnhandledError {

// The sentence for the failure's kind, the first kind of the table it is or
// derives from; the standard library's own kinds map to their likes.
QString Sentence(const std::exception_ptr &error);
// The whole report; the stack lines follow "Stack:", one per line.
QString Report(const std::exception_ptr &error);
// Queues the report in the message console and logs it.
void Handle(const std::exception_ptr &error);

} // namespace UnhandledError
