#pragma once
// Compile errors as the host sees them: the source line (from 0), the number
// of the host's error table and a short message of our own.
#include <QString>
#include <vector>

namespace rbs {

// The numbers of the host's error table that the compiler reports.
enum ErrorNumber {
    ErrSyntax = 1,
    ErrTypeMismatch = 2,
    ErrSelectType = 3,
    ErrTooDeep = 5,
    ErrTooManyParams = 6,
    ErrNotEnoughParams = 7,
    ErrWrongParamCount = 8,
    ErrIncompatibleParams = 9,
    ErrIncompatibleAssign = 10,
    ErrUndefined = 11,
    ErrUndefinedOperator = 12,
    ErrLogicNeedsBoolean = 13,
    ErrArrayBoundsInteger = 14,
    ErrNotAFunction = 15,
    ErrNotAnArray = 16,
    ErrTooFewSubscripts = 17,
    ErrTooManySubscripts = 18,
    ErrAssignWholeArray = 19,
    ErrWholeArrayInExpression = 20,
    ErrByRefExpression = 21,
    ErrDuplicate = 22,
    ErrAmbiguous = 24,
    ErrInheritNonClass = 28,
    ErrIgnoredResult = 31,
    ErrSelfOutsideClass = 32,
    ErrMeOutsideClass = 33,
    ErrReturnFromSub = 34,
    ErrExceptionRequired = 35,
    ErrSuperOutsideClass = 41,
    ErrSuperWithoutParent = 42,
    ErrNextMismatch = 47,
    ErrCannotSort = 52,
    ErrProtectedProperty = 53,
    ErrProtectedMethod = 54,
    ErrReservedWord = 62,
    ErrNoSuchClass = 63,
    ErrCannotNew = 66,
    ErrNoReturnValue = 67,
    ErrEndQuote = 68,
    ErrOwnSuperclass = 69,
    ErrReadOnlyProperty = 70,
    ErrWriteOnlyProperty = 71,
    ErrIfWithoutCondition = 72,
    ErrReturnNeedsValue = 73,
    ErrByRefDefault = 76,
    ErrParamArrayDefault = 77,
    ErrAfterParamArray = 82,
    ErrTwoParamArrays = 84,
    ErrMissingThen = 86,
    ErrConstNeedsConstant = 88,
    ErrCaseAfterElse = 90,
    ErrDuplicateMethod = 93,
    ErrMissingEndIf = 95,
    ErrMissingEndSelect = 96,
    ErrMissingNext = 97,
    ErrMissingWend = 98,
    ErrMissingEndTry = 99,
    ErrMissingLoop = 100,
    ErrTooFewParens = 101,
    ErrTooManyParens = 102,
    ErrContinueOutsideLoop = 103,
    ErrNoSuchBlock = 104,
    ErrAssignConstant = 115,
};

struct CompileError {
    int line = 0;
    int number = 0;
    QString message;
};

// Collects the errors of one compilation, in the order found.
class Diagnostics
{
public:
    void report(int line, int number, const QString &message)
    {
        mErrors.push_back({line, number, message});
    }
    bool hasErrors() const { return !mErrors.empty(); }
    int count() const { return int(mErrors.size()); }
    const std::vector<CompileError> &errors() const { return mErrors; }
    std::vector<CompileError> take() { return std::move(mErrors); }

private:
    std::vector<CompileError> mErrors;
};

} // namespace rbs
