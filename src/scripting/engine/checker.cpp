// Declarations: classes (with their field layout and method tables), global
// functions and constants are gathered before any body is checked, so they
// may stand anywhere in the script.
#include "scripting/engine/checker.h"

#include "scripting/engine/nodes_arrays.h"
#include "scripting/engine/nodes_calls.h"
#include "scripting/engine/nodes_statements.h"
#include "scripting/engine/nodes_values.h"

namespace rbs {

namespace {
// Once this many errors are held, error() drops further ones without a word. Checking itself still
// runs to the end.
constexpr int kMaxReportedErrors = 500;
}

Checker::Checker(const ScriptAst &ast, std::shared_ptr<HostContext> host, Diagnostics &diagnostics)
    : mAst(ast), mHost(std::move(host)), mDiagnostics(diagnostics)
{
}

void Checker::error(int line, int number, const QString &message)
{
    if (mDiagnostics.count() < kMaxReportedErrors)
        mDiagnostics.report(line, number, message);
}

// The order of the steps matters. Class names must be known before any signature is resolved, and
// classes, constants and functions before the bodies that use them. The program is returned even
// when errors were reported, so the caller has to consult the diagnostics.
std::shared_ptr<Program> Checker::check()
{
    mProgram = std::make_shared<Program>();
    mProgram->host = mHost;
    declareFaultClasses();
    declareClasses();
    for (const StmtPtr &c : mAst.consts) {
        const QString key = foldName(c->names[0].name);
        // The first definition stays in force, so later uses of the name still resolve after the
        // error.
        if (mConsts.contains(key))
            error(c->line, ErrDuplicate, QStringLiteral("The constant \"%1\" is defined twice.").arg(c->names[0].name));
        else
            mConsts[key].decl = c.get();
    }
    declareFunctions();
    for (auto it = mConsts.begin(); it != mConsts.end(); ++it)
        globalConstant(it.value());
    checkBodies();
    // Runs only after checkBodies, which is what fills in the field initialisers and the method
    // bodies.
    for (auto &cls : mProgram->classes)
        cls->finish();
    // The syntax tree dies after the compilation; drop every pointer into it.
    for (auto &fn : mProgram->functions)
        fn->decl = nullptr;
    for (auto &cls : mProgram->classes)
        cls->decl = nullptr;
    return mProgram;
}

// Registers a class under its folded name and hands its ownership to the program; the returned
// pointer stays valid because the object itself never moves. A name already taken is reported and
// gives null, so the caller must test the result unless the name is certain to be free.
ClassSym *Checker::addClass(const QString &name, const ClassSym *base, const ClassDecl *decl, int line)
{
    const QString key = foldName(name);
    if (mClasses.contains(key)) {
        error(line, ErrDuplicate, QStringLiteral("The class \"%1\" is defined twice.").arg(name));
        return nullptr;
    }
    auto cls = std::make_unique<ClassSym>();
    cls->name = name;
    cls->base = base;
    cls->decl = decl;
    ClassSym *raw = cls.get();
    mProgram->classes.push_back(std::move(cls));
    mClasses.insert(key, raw);
    return raw;
}

// Creates the exception classes that the language itself provides. It runs while mClasses is still
// empty, so addClass cannot return null here, and a script class that reuses one of these names is
// the one reported as a duplicate.
void Checker::declareFaultClasses()
{
    ClassSym *root = addClass(QStringLiteral("RuntimeException"), nullptr, nullptr, 0);
    root->isException = true;
    FieldSym message;
    message.name = QStringLiteral("Message");
    message.type = SType::of(Kind::String);
    message.index = 0;
    FieldSym number;
    number.name = QStringLiteral("ErrorNumber");
    number.type = SType::of(Kind::Integer);
    number.index = 1;
    root->fields.push_back(std::move(message));
    root->fields.push_back(std::move(number));
    root->fieldCount = 2;
    mClassOrder.push_back(root);
    mProgram->faultClasses[int(Fault::Runtime)] = root;
    const std::pair<Fault, const char *> faults[] = {
        {Fault::NilObject, "NilObjectException"}, {Fault::OutOfBounds, "OutOfBoundsException"},
        {Fault::DivideByZero, "DivideByZeroException"}, {Fault::TypeMismatch, "TypeMismatchException"},
        {Fault::StackOverflow, "StackOverflowException"},
    };
    for (const auto &[fault, name] : faults) {
        ClassSym *c = addClass(QString::fromLatin1(name), root, nullptr, 0);
        c->isException = true;
        // These classes add no fields, but objects of them still need room for the root's Message
        // and ErrorNumber at positions 0 and 1.
        c->fieldCount = 2;
        mClassOrder.push_back(c);
        mProgram->faultClasses[int(fault)] = c;
    }
}

void Checker::declareClasses()
{
    // All names are registered before any base is resolved, so a class may inherit from one
    // written further down. A second class of the same name is left out here and gets no layout.
    std::vector<ClassSym *> declared;
    for (const ClassDecl &d : mAst.classes) {
        if (ClassSym *c = addClass(d.name, nullptr, &d, d.line))
            declared.push_back(c);
    }
    for (ClassSym *c : declared) {
        std::vector<ClassSym *> visiting;
        resolveBase(c, visiting);
    }
    // Lay classes out base first, so that inherited fields and locals exist.
    std::vector<ClassSym *> pending = declared;
    // Each pass lays out the classes whose base is no longer pending. With Dog, which inherits
    // Animal, written before Animal, the first pass skips Dog and lays out Animal, and the second
    // takes Dog. mClassOrder therefore also ends up base first.
    while (!pending.empty()) {
        bool progressed = false;
        for (auto it = pending.begin(); it != pending.end();) {
            ClassSym *c = *it;
            const bool baseReady = !c->base || std::find(pending.begin(), pending.end(), c->base) == pending.end();
            if (baseReady) {
                layoutClass(c);
                mClassOrder.push_back(c);
                it = pending.erase(it);
                progressed = true;
            } else {
                ++it;
            }
        }
        if (!progressed)
            break; // cycles were reported and cut in resolveBase
    }
}

// Links a class to its base after resolving the base's own chain. True means that the chain is
// sound, which includes having no base; false means that an error was reported along it and the
// class stays without a base. The visiting list holds the classes whose bases are being resolved
// in the current descent.
bool Checker::resolveBase(ClassSym *cls, std::vector<ClassSym *> &visiting)
{
    const ClassDecl *d = cls->decl;
    if (!d || !d->base.isSet() || cls->base)
        return true;
    const QString key = foldName(d->base.name);
    ClassSym *base = mClasses.value(key);
    if (!base) {
        // Resolving the name as a type picks the right message. An unknown name is reported by
        // resolveType itself, so only a real type such as Integer gets the second error.
        const SType t = resolveType(TypeSpec{d->base.name, 0, d->base.line});
        if (!t.isError())
            error(d->base.line, ErrInheritNonClass, QStringLiteral("\"%1\" is not a class to inherit from.").arg(d->base.name));
        return false;
    }
    // For A inheriting B and B inheriting A, the descent from A reaches B, finds A in the visiting
    // list and stops. Neither link is set, which keeps later walks along the bases finite.
    if (base == cls || std::find(visiting.begin(), visiting.end(), base) != visiting.end()) {
        error(d->base.line, ErrOwnSuperclass, QStringLiteral("Class \"%1\" would inherit from itself.").arg(cls->name));
        return false;
    }
    visiting.push_back(cls);
    if (resolveBase(base, visiting))
        cls->base = base;
    // Must follow the recursive call, since that is what settles the flag of the base.
    cls->isException = base->isException;
    return cls->base != nullptr;
}

// Gives fields their positions and methods their table slots. Both continue from the base's, so
// the base must be laid out already: code compiled for the base then finds the same field or
// method at the same place in a derived object.
void Checker::layoutClass(ClassSym *cls)
{
    const ClassDecl &d = *cls->decl;
    cls->fieldCount = cls->base ? cls->base->fieldCount : 0;
    cls->vtable = cls->base ? cls->base->vtable : std::vector<FunctionSym *>();
    for (const StmtPtr &c : d.consts) {
        SType type;
        Value value;
        if (constantOf(*c, type, value))
            cls->constants.insert(foldName(c->names[0].name), {type, value});
    }
    for (const PropertyDecl &p : d.properties) {
        const SType type = resolveType(p.dim->type);
        for (const DimName &n : p.dim->names) {
            if (findField(cls, n.name)) {
                error(n.line, ErrDuplicate, QStringLiteral("The property \"%1\" is defined twice.").arg(n.name));
                continue;
            }
            FieldSym f;
            f.name = n.name;
            // The rank is the number of written bounds or the empty rank, whichever is larger, and
            // at least 1: a(3, 4) has rank 2 and a() has rank 1.
            f.type = n.isArray ? type.element().arrayOf(std::max<int>(int(n.bounds.size()), std::max(n.emptyRank, 1))) : type;
            f.access = p.access;
            // A class derived directly from RuntimeException starts with a field count of 2, so
            // its first own property gets position 2.
            f.index = cls->fieldCount++;
            f.line = n.line;
            cls->fields.push_back(std::move(f));
        }
    }
    for (const MethodDecl &m : d.methods) {
        FunctionSym *fn = makeFunction(m, cls);
        // Constructors are kept in a list of their own and take no slot in the method table, so a
        // derived constructor never overrides one of its base.
        if (foldName(m.name) == QLatin1String("constructor")) {
            fn->isConstructor = true;
            for (FunctionSym *other : cls->constructors) {
                if (sameParameters(*other, *fn))
                    error(m.line, ErrDuplicateMethod, QStringLiteral("This constructor is defined twice."));
            }
            cls->constructors.push_back(fn);
            continue;
        }
        // Only methods of this class are compared here. A match in a base class is no duplicate
        // but an override, handled with the table below.
        auto &own = cls->methods[foldName(m.name)];
        bool duplicate = false;
        for (FunctionSym *other : own)
            duplicate = duplicate || sameParameters(*other, *fn);
        if (duplicate) {
            error(m.line, ErrDuplicateMethod, QStringLiteral("The method \"%1\" is defined twice.").arg(m.name));
            continue;
        }
        own.push_back(fn);
        // An override takes over the inherited slot and a new method is appended. If the base has
        // Speak in slot 0 and Move in slot 1, a derived Move replaces slot 1 and a new Fly gets
        // slot 2. The table is a copy, so the base keeps its own entries.
        for (size_t slot = 0; slot < cls->vtable.size(); ++slot) {
            FunctionSym *inherited = cls->vtable[slot];
            if (foldName(inherited->name) == foldName(fn->name) && sameParameters(*inherited, *fn)) {
                if (inherited->result != fn->result)
                    error(m.line, ErrTypeMismatch, QStringLiteral("\"%1\" must return the type of the method it overrides.").arg(m.name));
                fn->vtableSlot = int(slot);
                cls->vtable[slot] = fn;
            }
        }
        if (fn->vtableSlot < 0) {
            fn->vtableSlot = int(cls->vtable.size());
            cls->vtable.push_back(fn);
        }
    }
}

void Checker::declareFunctions()
{
    for (const MethodDecl &m : mAst.functions) {
        // The signature is resolved before the name is tested, so its type errors are reported
        // even for a function that is then rejected. A rejected one stays owned by the program but
        // is in no list, and its body is not checked.
        FunctionSym *fn = makeFunction(m, nullptr);
        const QString key = foldName(m.name);
        if (mClasses.contains(key)) {
            error(m.line, ErrDuplicate, QStringLiteral("\"%1\" is already the name of a class.").arg(m.name));
            continue;
        }
        auto &list = mFunctions[key];
        bool duplicate = false;
        for (FunctionSym *other : list)
            duplicate = duplicate || sameParameters(*other, *fn);
        if (duplicate)
            error(m.line, ErrDuplicateMethod, QStringLiteral("The method \"%1\" is defined twice.").arg(m.name));
        else
            list.push_back(fn);
    }
}

// Builds the symbol from the signature alone and leaves the body to checkFunctionBody. The program
// owns the symbol; the returned pointer stays valid as the list grows. Errors do not stop it, so
// the caller gets a symbol in every case.
FunctionSym *Checker::makeFunction(const MethodDecl &decl, const ClassSym *owner)
{
    auto fn = std::make_unique<FunctionSym>();
    fn->name = decl.name;
    fn->isFunction = decl.isFunction;
    fn->access = decl.access;
    fn->line = decl.line;
    fn->owner = owner;
    fn->decl = &decl;
    if (decl.isFunction)
        fn->result = resolveType(decl.result);
    bool sawParamArray = false;
    for (const ParamDecl &p : decl.params) {
        ParamSym ps;
        ps.name = p.name;
        // For a ParamArray this is the type of one element; checkFunctionBody turns it into an
        // array for the body.
        ps.type = resolveType(p.type);
        ps.byRef = p.byRef;
        ps.optional = p.optional;
        ps.paramArray = p.paramArray;
        if (sawParamArray)
            error(p.line, p.paramArray ? ErrTwoParamArrays : ErrAfterParamArray,
                  QStringLiteral("Parameter \"%1\" cannot follow a ParamArray.").arg(p.name));
        sawParamArray = sawParamArray || p.paramArray;
        if (p.defaultValue && p.byRef)
            error(p.line, ErrByRefDefault, QStringLiteral("A ByRef parameter cannot have a default value."));
        else if (p.defaultValue && p.paramArray)
            error(p.line, ErrParamArrayDefault, QStringLiteral("A ParamArray cannot have a default value."));
        if (p.defaultValue) {
            SType t;
            Value v;
            // The value must first fold to a constant and then convert to the parameter's type, a
            // negative cost meaning that no conversion exists. Only a default that passes both is
            // stored, already converted.
            if (!foldConstant(*p.defaultValue, v, t))
                error(p.line, ErrConstNeedsConstant, QStringLiteral("A default value must be a constant."));
            else if (conversionCost(t, ps.type) < 0)
                error(p.line, ErrIncompatibleAssign, QStringLiteral("The default value does not fit type %1.").arg(ps.type.name()));
            else
                ps.defaultValue = convertConstant(v, ps.type);
        } else if (p.optional) {
            // An optional parameter without a written default receives the default value of its
            // type.
            ps.defaultValue = defaultValue(ps.type);
        }
        fn->params.push_back(std::move(ps));
    }
    FunctionSym *raw = fn.get();
    mProgram->functions.push_back(std::move(fn));
    return raw;
}

// Decides whether two signatures clash, by parameter types and ParamArray marks in order. Names,
// ByRef and the result type do not count, so two methods that differ only in what they return are
// duplicates.
bool Checker::sameParameters(const FunctionSym &a, const FunctionSym &b)
{
    if (a.params.size() != b.params.size())
        return false;
    for (size_t i = 0; i < a.params.size(); ++i) {
        if (a.params[i].type != b.params[i].type || a.params[i].paramArray != b.params[i].paramArray)
            return false;
    }
    return true;
}

SType Checker::resolveType(const TypeSpec &spec)
{
    static const std::pair<const char *, Kind> names[] = {
        {"integer", Kind::Integer}, {"int32", Kind::Integer}, {"int64", Kind::Int64},
        {"single", Kind::Single}, {"double", Kind::Double}, {"boolean", Kind::Boolean},
        {"string", Kind::String}, {"color", Kind::Color}, {"variant", Kind::Variant},
        {"date", Kind::Date},
    };
    // The names in the table must be written as foldName returns them, or they would never match.
    const QString key = foldName(spec.name);
    for (const auto &[name, kind] : names) {
        if (key == QLatin1String(name))
            return SType::of(kind).arrayOf(spec.rank);
    }
    if (const ClassSym *c = mClasses.value(key))
        return SType::object(c).arrayOf(spec.rank);
    error(spec.line, ErrNoSuchClass, QStringLiteral("There is no type or class named \"%1\".").arg(spec.name));
    // The error type marks a failure already reported. Callers test isError() to avoid a second
    // message about the same name.
    return SType::of(Kind::Error);
}

void Checker::checkBodies()
{
    for (ClassSym *cls : mClassOrder) {
        // The built-in exception classes have no declaration and so nothing to check.
        if (!cls->decl)
            continue;
        checkFieldDefaults(cls);
        for (const auto &list : cls->methods)
            for (FunctionSym *fn : list)
                checkFunctionBody(fn, fn->decl->body);
        for (FunctionSym *fn : cls->constructors)
            checkFunctionBody(fn, fn->decl->body);
    }
    for (const auto &list : mFunctions)
        for (FunctionSym *fn : list)
            checkFunctionBody(fn, fn->decl->body);
    // The top-level statements become a function without parameters, owner or result. It gets a
    // frame of its own like any other, so its local variables are not visible in the script's
    // functions.
    auto main = std::make_unique<FunctionSym>();
    main->name = QStringLiteral("(script)");
    mProgram->main = main.get();
    mProgram->functions.push_back(std::move(main));
    checkFunctionBody(mProgram->main, mAst.main);
}

void Checker::checkFieldDefaults(ClassSym *cls)
{
    // Default values run with Me set to the new object and no local variables.
    mFunction = nullptr;
    mClass = cls;
    clearLocals();
    mNextSlot = 0;
    for (const PropertyDecl &p : cls->decl->properties) {
        const Stmt &dim = *p.dim;
        for (const DimName &name : dim.names) {
            // Name and line lead back to the field that layoutClass made. A property rejected
            // there because a base class already has it finds no field and is passed over.
            auto it = std::find_if(cls->fields.begin(), cls->fields.end(), [&](const FieldSym &f) {
                return f.name == name.name && f.line == name.line;
            });
            if (it == cls->fields.end())
                continue;
            FieldSym &f = *it;
            if (dim.isNew) {
                // Checked anew for each name, so that with several names in one declaration each
                // field gets its own argument nodes and its own object.
                std::vector<ExprN> args = checkArgs(dim.newArgs);
                if (f.type.kind == Kind::Date && !f.type.isArray())
                    f.init = std::make_unique<NewDateNode>();
                else if (f.type.kind == Kind::Object && !f.type.isArray())
                    f.init = construct(f.type.cls, args, dim.line);
                else if (!f.type.isError())
                    error(dim.line, ErrCannotNew, QStringLiteral("\"New\" makes objects of classes only."));
            } else if (dim.value) {
                f.init = coerce(checkExpr(*dim.value), f.type, ErrIncompatibleAssign);
            } else if (f.type.isArray()) {
                // Each object gets an array of its own.
                std::vector<ExprN> bounds;
                for (const ExprPtr &b : name.bounds)
                    bounds.push_back(coerce(checkExpr(*b), SType::of(Kind::Integer), ErrArrayBoundsInteger));
                // Sizes that were not written are filled with the upper bound -1 until the count
                // matches the rank: a() gets the single bound -1.
                while (int(bounds.size()) < f.type.rank)
                    bounds.push_back(constant(SType::of(Kind::Integer), Value::integer(-1), dim.line));
                f.init = std::make_unique<NewArrayNode>(f.type, std::move(bounds));
            }
        }
    }
    mClass = nullptr;
}

// Checks one body with fresh locals, loops and slots. Slots are handed out in order, parameters
// first, then the result, then the body's variables: for a function with parameters a and b these
// are 0, 1, 2 and from 3 on. Code that calls the function depends on the parameters coming first.
void Checker::checkFunctionBody(FunctionSym *fn, const Block &body)
{
    mFunction = fn;
    mClass = fn->owner;
    clearLocals();
    mLoops.clear();
    mNextSlot = 0;
    pushScope();
    for (const ParamSym &p : fn->params) {
        const SType t = p.paramArray ? p.type.arrayOf(1) : p.type;
        declareLocal(p.name, t, fn->line);
    }
    if (fn->isFunction)
        fn->resultSlot = newSlot();
    fn->body = checkBlock(body);
    popScope();
    // Read after the whole body is checked. popScope gives no slots back, so the count also covers
    // variables of inner blocks that have ended.
    fn->frameSize = mNextSlot;
    mFunction = nullptr;
    mClass = nullptr;
}

// Removes the locals of the innermost scope and uncovers those they hid. mLocalIndex keeps, for
// each name, its positions in mLocals with the innermost last; going backwards makes the last
// entry always the one to remove. With x at 0 outside and at 3 inside, the list goes from 0, 3
// back to 0.
void Checker::popScope()
{
    const size_t start = mScopeStarts.back();
    for (size_t i = mLocals.size(); i > start; --i) {
        const auto it = mLocalIndex.find(mLocals[i - 1].key);
        it->pop_back();
        // An empty list must not remain, because findLocal takes the last entry of any list it
        // finds.
        if (it->empty())
            mLocalIndex.erase(it);
    }
    mLocals.resize(start);
    mScopeStarts.pop_back();
}

void Checker::clearLocals()
{
    mLocals.clear();
    mLocalIndex.clear();
    mScopeStarts.clear();
}

// Finds the innermost variable of that name, or null. The pointer leads into the mLocals vector
// and may dangle after the next declareLocal, so it must not be kept.
Checker::Local *Checker::findLocal(const QString &name)
{
    const auto it = mLocalIndex.constFind(foldName(name));
    return it == mLocalIndex.cend() ? nullptr : &mLocals[it->back()];
}

Checker::Local *Checker::declareLocal(const QString &name, const SType &type, int line)
{
    const QString key = foldName(name);
    std::vector<size_t> &declared = mLocalIndex[key];
    const size_t scopeStart = mScopeStarts.empty() ? 0 : mScopeStarts.back();
    // A position at or after the scope's start belongs to the current scope. If the scope starts
    // at 2, an x at 2 is a duplicate, while an x at 0 is an outer variable that may be hidden. A
    // duplicate returns the first variable with its original type, so the caller never gets null.
    if (!declared.empty() && declared.back() >= scopeStart) {
        error(line, ErrDuplicate, QStringLiteral("\"%1\" is already defined here.").arg(name));
        return &mLocals[declared.back()];
    }
    declared.push_back(mLocals.size());
    Local l;
    l.key = key;
    l.type = type;
    l.slot = newSlot();
    mLocals.push_back(std::move(l));
    return &mLocals.back();
}

} // namespace rbs
