#pragma once
// What the checker resolved and the evaluator runs: classes with their field
// layout and method tables, functions with their frame size, and the whole
// compiled program.
#include "scripting/engine/ast.h"
#include "scripting/engine/types.h"
#include "scripting/engine/values.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace rbs {

struct BlockNode;
struct ExprNode;
struct FunctionSym;
class HostContext;

struct ParamSym {
    QString name;
    SType type;
    bool byRef = false;
    bool optional = false;
    bool paramArray = false;
    Value defaultValue; // for optional parameters
};

struct FunctionSym {
    QString name;
    std::vector<ParamSym> params;
    SType result = SType::of(Kind::Void);
    bool isFunction = false;
    bool isConstructor = false;
    Access access = Access::Public;
    int line = 0;
    const ClassSym *owner = nullptr;
    int vtableSlot = -1; // methods only
    int frameSize = 0;   // parameters, locals and the result slot
    int resultSlot = -1;
    std::unique_ptr<BlockNode> body;
    const MethodDecl *decl = nullptr; // the checker's source; not used at run time

    FunctionSym();
    ~FunctionSym();
};

struct FieldSym {
    QString name;
    SType type;
    Access access = Access::Public;
    int index = 0; // into InstanceObj::fields
    int line = 0;
    std::unique_ptr<ExprNode> init; // default value, run when an object is made
    FieldSym();
    FieldSym(FieldSym &&) noexcept;
    ~FieldSym();
};

struct ClassSym {
    QString name;
    const ClassSym *base = nullptr;
    std::vector<FieldSym> fields; // this class's own, indices after the base's
    int fieldCount = 0;           // including inherited fields
    QHash<QString, std::vector<FunctionSym *>> methods; // own methods by folded name
    std::vector<FunctionSym *> constructors;
    std::vector<FunctionSym *> vtable;
    QHash<QString, std::pair<SType, Value>> constants;
    bool isException = false; // RuntimeException or one of its subclasses
    const ClassDecl *decl = nullptr;

    // Filled once the program is checked, so that making an object allocates
    // nothing but the object: base classes first, this class last; the
    // first value of every field; whether any field has a default to run.
    std::vector<const ClassSym *> lineage;
    std::vector<Value> fieldDefaults;
    bool hasInitializers = false;
    void finish();
};

// The exceptions that the engine itself raises.
enum class Fault { Runtime, NilObject, OutOfBounds, DivideByZero, TypeMismatch, StackOverflow, Count };

struct Program {
    std::vector<std::unique_ptr<ClassSym>> classes;
    std::vector<std::unique_ptr<FunctionSym>> functions;
    FunctionSym *main = nullptr;
    std::shared_ptr<HostContext> host; // kept alive for the host methods the tree points to
    const ClassSym *faultClasses[int(Fault::Count)] = {};
};

inline QString foldName(const QString &name) { return name.toLower(); }

} // namespace rbs
