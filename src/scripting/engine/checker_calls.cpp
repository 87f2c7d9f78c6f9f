// Calls: what a name with arguments stands for (a function, a method, a host
// method, a built-in, an array element or a class cast), and the choice among
// overloads by the types of the arguments.
#include "scripting/engine/checker.h"

#include "scripting/engine/nodes_arrays.h"
#include "scripting/engine/nodes_calls.h"
#include "scripting/engine/nodes_values.h"

namespace rbs {

std::vector<ExprN> Checker::checkArgs(const std::vector<ExprPtr> &args)
{
    std::vector<ExprN> out;
    out.reserve(args.size());
    for (const ExprPtr &a : args)
        out.push_back(checkExpr(*a));
    return out;
}

ExprN Checker::checkCall(const Expr &callee, std::vector<ExprN> args, int line, CallUse use, bool hadParens)
{
    ExprN node;
    if (callee.kind == ExprKind::Name) {
        node = callOnName(callee, args, line, use, hadParens);
    } else if (callee.kind == ExprKind::Member) {
        node = callOnMember(callee, args, line, use, hadParens);
    } else {
        ExprN target = checkExpr(callee);
        if (target->type.isError())
            return target;
        if (target->type.isArray()) {
            node = elementOf(std::move(target), args, line);
        } else {
            error(line, ErrNotAFunction, QStringLiteral("This cannot be called."));
            return errorNode(line);
        }
    }
    if (!node || node->type.isError() || use != CallUse::Statement)
        return node;
    if (isPlace(node.get()) || dynamic_cast<ConstNode *>(node.get())) {
        error(line, ErrNotAFunction, QStringLiteral("This is not a method and cannot be called."));
        return nullptr;
    }
    if (node->type.kind != Kind::Void && !dynamic_cast<ArrayMethodNode *>(node.get())) {
        error(line, ErrIgnoredResult, QStringLiteral("The result of this function must be used."));
        return nullptr;
    }
    return node;
}

ExprN Checker::callOnName(const Expr &callee, std::vector<ExprN> &args, int line, CallUse use, bool hadParens)
{
    const QString &name = callee.name;
    ExprN place;
    if (Local *l = findLocal(name)) {
        place = l->isConst ? constant(l->type, l->value, line) : ExprN(std::make_unique<LocalNode>(l->type, l->slot));
    } else if (const FieldSym *f = mClass ? findField(mClass, name) : nullptr) {
        place = std::make_unique<SelfFieldNode>(f->type, f->index);
    }
    if (place) {
        if (place->type.isArray() && (hadParens || !args.empty()))
            return elementOf(std::move(place), args, line);
        if (!hadParens && args.empty())
            return place;
        error(line, use == CallUse::Statement ? ErrNotAFunction : ErrNotAnArray,
              QStringLiteral("\"%1\" is not an array or a method.").arg(name));
        return errorNode(line);
    }
    const QString key = foldName(name);
    if (use == CallUse::Assign && !(mHost && mHost->find(name))) {
        // Only the host's assigning methods take the assignment form; a
        // function's name cannot be assigned its result.
        const bool known = (mClass && !findMethods(mClass, name).empty()) || mFunctions.contains(key)
                           || classNamed(name) || !findBuiltins(name).empty();
        if (known) {
            error(line, ErrReadOnlyProperty, QStringLiteral("\"%1\" cannot be assigned a value.").arg(name));
            return errorNode(line);
        }
    }
    if (mClass) {
        std::vector<FunctionSym *> methods = findMethods(mClass, name);
        if (!methods.empty())
            return callFunctions(methods, args, line, nullptr, false);
    }
    if (auto it = mFunctions.constFind(key); it != mFunctions.cend())
        return callFunctions(it.value(), args, line, nullptr, false);
    if (const ClassSym *cls = classNamed(name)) {
        if (args.size() != 1) {
            error(line, ErrWrongParamCount, QStringLiteral("A class cast takes one object."));
            return errorNode(line);
        }
        ExprN object = std::move(args[0]);
        if (object->type.isError())
            return object;
        if (!object->type.isScalar(Kind::Object) && !object->type.isVariant() && object->type.kind != Kind::Nil) {
            error(line, ErrTypeMismatch, QStringLiteral("Only objects can be cast to %1.").arg(cls->name));
            return errorNode(line);
        }
        return std::make_unique<ConvertNode>(Convert::Downcast, std::move(object), SType::object(cls));
    }
    if (mHost) {
        if (const auto *methods = mHost->find(name))
            return callHost(*methods, args, line, use);
    }
    bool handled = false;
    ExprN special = callSpecialBuiltin(key, args, line, handled);
    if (handled)
        return special;
    const std::vector<const BuiltinDef *> builtins = findBuiltins(name);
    if (!builtins.empty())
        return callBuiltins(builtins, args, line);
    if (mConsts.contains(key)) {
        error(line, ErrNotAnArray, QStringLiteral("\"%1\" is a constant.").arg(name));
        return errorNode(line);
    }
    error(line, ErrUndefined, QStringLiteral("\"%1\" is not defined.").arg(name));
    return errorNode(line);
}

ExprN Checker::callOnMember(const Expr &callee, std::vector<ExprN> &args, int line, CallUse use, bool hadParens)
{
    const QString &name = callee.name;
    if (callee.left->kind == ExprKind::Super) {
        if (!mClass) {
            error(line, ErrSuperOutsideClass, QStringLiteral("\"Super\" is only known inside a class."));
            return errorNode(line);
        }
        if (!mClass->base) {
            error(line, ErrSuperWithoutParent, QStringLiteral("Class \"%1\" has no parent class.").arg(mClass->name));
            return errorNode(line);
        }
        std::vector<FunctionSym *> fns;
        if (foldName(name) == u"constructor") {
            for (const ClassSym *c = mClass->base; c && fns.empty(); c = c->base)
                fns = c->constructors;
            if (fns.empty() && args.empty())
                return constant(SType::of(Kind::Void), Value(), line);
        } else {
            fns = findMethods(mClass->base, name);
        }
        if (fns.empty()) {
            error(line, ErrUndefined, QStringLiteral("The parent class has no method \"%1\".").arg(name));
            return errorNode(line);
        }
        return callFunctions(fns, args, line, nullptr, true);
    }
    ExprN object = checkExpr(*callee.left);
    const SType t = object->type;
    if (t.isError())
        return object;
    if (t.isArray())
        return callArrayMethod(std::move(object), name, args, line);
    if (t.kind == Kind::Object) {
        const ClassSym *owner = nullptr;
        if (const FieldSym *f = findField(t.cls, name, &owner)) {
            if (!(mClass && (inheritsFrom(mClass, owner) || inheritsFrom(owner, mClass))))
                checkAccess(f->access, false, line);
            ExprN field = std::make_unique<FieldNode>(f->type, std::move(object), f->index);
            if (f->type.isArray() && (hadParens || !args.empty()))
                return elementOf(std::move(field), args, line);
            if (!hadParens && args.empty() && use != CallUse::Statement)
                return field;
            error(line, use == CallUse::Statement ? ErrNotAFunction : ErrNotAnArray, QStringLiteral("\"%1\" is a property.").arg(name));
            return errorNode(line);
        }
        std::vector<FunctionSym *> fns = findMethods(t.cls, name);
        if (!fns.empty()) {
            if (!(mClass && (inheritsFrom(mClass, t.cls) || inheritsFrom(t.cls, mClass))))
                checkAccess(fns.front()->access, true, line);
            return callFunctions(fns, args, line, std::move(object), false);
        }
    }
    error(line, ErrUndefined, QStringLiteral("%1 has no method \"%2\".").arg(t.name(), name));
    return errorNode(line);
}

ExprN Checker::elementOf(ExprN array, std::vector<ExprN> &indices, int line)
{
    const SType t = array->type;
    if (!t.isArray()) {
        error(line, ErrNotAnArray, QStringLiteral("%1 is not an array.").arg(t.name()));
        return errorNode(line);
    }
    if (int(indices.size()) != t.rank) {
        error(line, int(indices.size()) < t.rank ? ErrTooFewSubscripts : ErrTooManySubscripts,
              QStringLiteral("The array has %1 dimension(s).").arg(t.rank));
        return errorNode(line);
    }
    std::vector<ExprN> converted;
    for (ExprN &i : indices) {
        if (!i->type.isError() && !i->type.isNumeric() && !i->type.isVariant()) {
            error(line, ErrArrayBoundsInteger, QStringLiteral("An array index must be a number."));
            return errorNode(line);
        }
        converted.push_back(coerce(std::move(i), SType::of(Kind::Integer), ErrArrayBoundsInteger));
    }
    return std::make_unique<ElementNode>(t.element(), std::move(array), std::move(converted));
}

ExprN Checker::callArrayMethod(ExprN array, const QString &name, std::vector<ExprN> &args, int line)
{
    static const struct {
        const char *name;
        ArrayOp op;
        int minArgs, maxArgs;
    } methods[] = {
        {"append", ArrayOp::Append, 1, 1}, {"insert", ArrayOp::Insert, 2, 2}, {"remove", ArrayOp::Remove, 1, 1},
        {"indexof", ArrayOp::IndexOf, 1, 2}, {"pop", ArrayOp::Pop, 0, 0}, {"sort", ArrayOp::Sort, 0, 0},
        {"shuffle", ArrayOp::Shuffle, 0, 0},
    };
    const QString key = foldName(name);
    const SType element = array->type.element();
    for (const auto &m : methods) {
        if (key != QLatin1String(m.name))
            continue;
        if (int(args.size()) < m.minArgs || int(args.size()) > m.maxArgs) {
            error(line, int(args.size()) < m.minArgs ? ErrNotEnoughParams : ErrTooManyParams,
                  QStringLiteral("\"%1\" takes %2 argument(s).").arg(name).arg(m.maxArgs));
            return errorNode(line);
        }
        if (array->type.rank != 1) {
            error(line, ErrTooManySubscripts, QStringLiteral("\"%1\" works on one-dimensional arrays only.").arg(name));
            return errorNode(line);
        }
        const SType I = SType::of(Kind::Integer);
        std::vector<ExprN> bound;
        SType result = SType::of(Kind::Void);
        switch (m.op) {
        case ArrayOp::Append: bound.push_back(coerce(std::move(args[0]), element, ErrIncompatibleParams)); break;
        case ArrayOp::Insert:
            bound.push_back(coerce(std::move(args[0]), I, ErrIncompatibleParams));
            bound.push_back(coerce(std::move(args[1]), element, ErrIncompatibleParams));
            break;
        case ArrayOp::Remove: bound.push_back(coerce(std::move(args[0]), I, ErrIncompatibleParams)); break;
        case ArrayOp::IndexOf:
            bound.push_back(coerce(std::move(args[0]), element, ErrIncompatibleParams));
            if (args.size() > 1)
                bound.push_back(coerce(std::move(args[1]), I, ErrIncompatibleParams));
            result = I;
            break;
        case ArrayOp::Pop: result = element; break;
        case ArrayOp::Sort:
            if (!element.isNumeric() && !element.isScalar(Kind::String)) {
                error(line, ErrCannotSort, QStringLiteral("An array of %1 cannot be sorted.").arg(element.name()));
                return errorNode(line);
            }
            break;
        case ArrayOp::Shuffle: break;
        }
        return std::make_unique<ArrayMethodNode>(m.op, std::move(array), std::move(bound), result);
    }
    error(line, ErrUndefined, QStringLiteral("Arrays have no method \"%1\".").arg(name));
    return errorNode(line);
}

ExprN Checker::callSpecialBuiltin(const QString &key, std::vector<ExprN> &args, int line, bool &handled)
{
    handled = key == u"ubound" || key == u"array";
    if (!handled)
        return nullptr;
    for (const ExprN &a : args) {
        if (a->type.isError())
            return errorNode(line);
    }
    if (key == u"ubound") {
        if (args.empty() || args.size() > 2) {
            error(line, args.empty() ? ErrNotEnoughParams : ErrTooManyParams, QStringLiteral("UBound takes an array and an optional dimension."));
            return errorNode(line);
        }
        if (!args[0]->type.isArray()) {
            error(line, ErrIncompatibleParams, QStringLiteral("UBound needs an array."));
            return errorNode(line);
        }
        ExprN dim = args.size() > 1 ? coerce(std::move(args[1]), SType::of(Kind::Integer), ErrIncompatibleParams) : nullptr;
        return std::make_unique<ArrayBoundNode>(std::move(args[0]), std::move(dim));
    }
    if (args.empty()) {
        error(line, ErrNotEnoughParams, QStringLiteral("Array needs at least one value."));
        return errorNode(line);
    }
    SType element = args[0]->type;
    for (const ExprN &a : args) {
        const SType t = a->type;
        if (t.isArray() || t.kind == Kind::Nil) {
            error(line, ErrIncompatibleParams, QStringLiteral("Array takes single values."));
            return errorNode(line);
        }
        if (element.isNumeric() && t.isNumeric())
            element = numericResult(element, t);
        else if (conversionCost(t, element) < 0) {
            error(line, ErrIncompatibleParams, QStringLiteral("The values of Array must be of one type."));
            return errorNode(line);
        }
    }
    std::vector<ExprN> items;
    for (ExprN &a : args)
        items.push_back(coerce(std::move(a), element, ErrIncompatibleParams));
    return std::make_unique<ArrayLiteralNode>(std::move(items), element.arrayOf(1));
}

std::vector<Checker::ParamView> Checker::viewOf(const FunctionSym &fn)
{
    std::vector<ParamView> out;
    for (const ParamSym &p : fn.params)
        out.push_back({p.type, p.optional, p.paramArray, p.byRef, p.defaultValue});
    return out;
}

std::vector<Checker::ParamView> Checker::viewOf(const HostMethod &m)
{
    std::vector<ParamView> out;
    for (const Param &p : m.params)
        out.push_back({hostTypeToStatic(p.type), false, p.isParamArray, false, Value()});
    return out;
}

std::vector<Checker::ParamView> Checker::viewOf(const BuiltinDef &d)
{
    std::vector<ParamView> out;
    for (size_t i = 0; i < d.params.size(); ++i) {
        const bool repeats = d.paramArray && i + 1 == d.params.size();
        out.push_back({d.params[i], int(i) >= d.required && !repeats, repeats, false, Value()});
    }
    return out;
}

int Checker::pickOverload(const std::vector<std::vector<ParamView>> &candidates, const std::vector<ExprN> &args, int line)
{
    for (const ExprN &a : args) {
        if (a->type.isError())
            return -1;
    }
    int best = -1, bestCost = 0, ties = 0;
    bool anyCountFits = false, tooFew = false, tooMany = false;
    for (size_t c = 0; c < candidates.size(); ++c) {
        const auto &params = candidates[c];
        const bool repeats = !params.empty() && params.back().paramArray;
        const size_t fixed = params.size() - (repeats ? 1 : 0);
        size_t required = 0;
        for (size_t i = 0; i < fixed; ++i)
            required = params[i].optional ? required : i + 1;
        if (args.size() < required) {
            tooFew = true;
            continue;
        }
        if (args.size() > fixed && !repeats) {
            tooMany = true;
            continue;
        }
        anyCountFits = true;
        int cost = 0;
        bool fits = true;
        for (size_t i = 0; i < args.size() && fits; ++i) {
            const SType target = i < fixed ? params[i].type : params.back().type;
            const int k = conversionCost(args[i]->type, target);
            fits = k >= 0;
            cost += k;
        }
        if (!fits)
            continue;
        if (best < 0 || cost < bestCost) {
            best = int(c);
            bestCost = cost;
            ties = 0;
        } else if (cost == bestCost) {
            ++ties;
        }
    }
    if (best >= 0 && ties == 0)
        return best;
    if (best >= 0) {
        error(line, ErrAmbiguous, QStringLiteral("More than one version of this method fits these arguments."));
    } else if (anyCountFits) {
        error(line, ErrIncompatibleParams, QStringLiteral("The arguments do not fit the parameters of this method."));
    } else if (candidates.size() > 1) {
        error(line, ErrWrongParamCount, QStringLiteral("No version of this method takes %1 argument(s).").arg(args.size()));
    } else if (tooMany) {
        error(line, ErrTooManyParams, QStringLiteral("Too many arguments for this method."));
    } else if (tooFew) {
        error(line, ErrNotEnoughParams, QStringLiteral("Not enough arguments for this method."));
    }
    return -1;
}

std::vector<ExprN> Checker::bindArgs(const std::vector<ParamView> &params, std::vector<ExprN> &args, int line)
{
    std::vector<ExprN> out;
    const bool repeats = !params.empty() && params.back().paramArray;
    const size_t fixed = params.size() - (repeats ? 1 : 0);
    for (size_t i = 0; i < fixed; ++i) {
        const ParamView &p = params[i];
        if (i >= args.size()) {
            out.push_back(constant(p.type, p.defaultValue, line));
            continue;
        }
        if (p.byRef) {
            if (!isPlace(args[i].get()))
                error(line, ErrByRefExpression, QStringLiteral("A ByRef argument must be a variable, property or array element."));
            else if (args[i]->type != p.type)
                error(line, ErrIncompatibleParams, QStringLiteral("A ByRef argument must be exactly of type %1.").arg(p.type.name()));
            out.push_back(std::move(args[i]));
            continue;
        }
        out.push_back(coerce(std::move(args[i]), p.type, ErrIncompatibleParams));
    }
    for (size_t i = fixed; i < args.size(); ++i)
        out.push_back(coerce(std::move(args[i]), params.back().type, ErrIncompatibleParams));
    return out;
}

ExprN Checker::callFunctions(const std::vector<FunctionSym *> &fns, std::vector<ExprN> &args, int line, ExprN receiver, bool isSuper)
{
    std::vector<std::vector<ParamView>> views;
    for (const FunctionSym *f : fns)
        views.push_back(viewOf(*f));
    const int pick = pickOverload(views, args, line);
    if (pick < 0)
        return errorNode(line);
    const FunctionSym *fn = fns[size_t(pick)];
    CallArgs call;
    call.args = bindArgs(views[size_t(pick)], args, line);
    call.hasParamArray = !fn->params.empty() && fn->params.back().paramArray;
    call.fixedCount = int(fn->params.size()) - (call.hasParamArray ? 1 : 0);
    for (int i = 0; i < call.fixedCount; ++i)
        call.byRef.push_back(fn->params[size_t(i)].byRef);
    if (call.hasParamArray)
        call.paramArrayElement = fn->params.back().type;
    auto node = std::make_unique<ScriptCallNode>(fn, std::move(call));
    node->line = line;
    node->receiver = std::move(receiver);
    node->dispatch = fn->owner && !isSuper && !fn->isConstructor ? Dispatch::Virtual : Dispatch::Static;
    return node;
}

ExprN Checker::callHost(const std::vector<std::unique_ptr<HostMethod>> &methods, std::vector<ExprN> &args, int line, CallUse use)
{
    std::vector<const HostMethod *> usable;
    for (const auto &m : methods) {
        if (m->isAssignForm() == (use == CallUse::Assign))
            usable.push_back(m.get());
    }
    if (usable.empty()) {
        if (use == CallUse::Assign)
            error(line, ErrReadOnlyProperty, QStringLiteral("\"%1\" cannot be assigned a value.").arg(methods.front()->name));
        else
            error(line, ErrWriteOnlyProperty, QStringLiteral("\"%1\" can only be assigned a value.").arg(methods.front()->name));
        return errorNode(line);
    }
    std::vector<std::vector<ParamView>> views;
    for (const HostMethod *m : usable)
        views.push_back(viewOf(*m));
    const int pick = pickOverload(views, args, line);
    if (pick < 0)
        return errorNode(line);
    const HostMethod *method = usable[size_t(pick)];
    std::vector<ExprN> bound = bindArgs(views[size_t(pick)], args, line);
    const size_t fixed = method->params.size() - (method->hasParamArray() ? 1 : 0);
    std::vector<ExprN> rest;
    for (size_t i = fixed; i < bound.size(); ++i)
        rest.push_back(std::move(bound[i]));
    bound.resize(fixed);
    auto node = std::make_unique<HostCallNode>(method, std::move(bound), std::move(rest), hostTypeToStatic(method->result));
    node->line = line;
    return node;
}

ExprN Checker::callBuiltins(const std::vector<const BuiltinDef *> &defs, std::vector<ExprN> &args, int line)
{
    std::vector<std::vector<ParamView>> views;
    for (const BuiltinDef *d : defs)
        views.push_back(viewOf(*d));
    const int pick = pickOverload(views, args, line);
    if (pick < 0)
        return errorNode(line);
    const BuiltinDef *def = defs[size_t(pick)];
    std::vector<ExprN> bound = bindArgs(views[size_t(pick)], args, line);
    // Optional parameters left out are not passed: the function sees fewer values.
    while (bound.size() > args.size() && bound.size() > size_t(def->required))
        bound.pop_back();
    auto node = std::make_unique<BuiltinCallNode>(def->fn, std::move(bound), def->result);
    node->line = line;
    return node;
}

ExprN Checker::construct(const ClassSym *cls, std::vector<ExprN> &args, int line)
{
    std::vector<FunctionSym *> ctors;
    for (const ClassSym *c = cls; c && ctors.empty(); c = c->base)
        ctors = c->constructors;
    if (ctors.empty()) {
        if (!args.empty()) {
            error(line, ErrTooManyParams, QStringLiteral("Class \"%1\" has no constructor that takes arguments.").arg(cls->name));
            return errorNode(line);
        }
        auto node = std::make_unique<NewObjectNode>(cls, nullptr, CallArgs());
        node->line = line;
        return node;
    }
    ExprN call = callFunctions(ctors, args, line, nullptr, true);
    auto *resolved = dynamic_cast<ScriptCallNode *>(call.get());
    if (!resolved)
        return call;
    auto node = std::make_unique<NewObjectNode>(cls, resolved->fn, std::move(resolved->call));
    node->line = line;
    return node;
}

} // namespace rbs
