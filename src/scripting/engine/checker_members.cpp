// Members of script classes: fields, methods and constants, searched from a
// class up through its parents.
#include "scripting/engine/checker.h"

#include "scripting/engine/nodes_calls.h"
#include "scripting/engine/nodes_values.h"

namespace rbs {

// An unknown name gives null, the default that Qt's value() returns for a missing key.
const ClassSym *Checker::classNamed(const QString &name) const
{
    return mClasses.value(foldName(name));
}

// Climbs from cls to its parents, so a field of a derived class hides one of the same name further
// up. A null cls finds nothing, and owner is written only on a match. The result points into the
// class's own list.
const FieldSym *Checker::findField(const ClassSym *cls, const QString &name, const ClassSym **owner) const
{
    for (const ClassSym *c = cls; c; c = c->base) {
        for (const FieldSym &f : c->fields) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
                if (owner)
                    *owner = c;
                return &f;
            }
        }
    }
    return nullptr;
}

std::vector<FunctionSym *> Checker::findMethods(const ClassSym *cls, const QString &name) const
{
    // The nearest definition of each signature wins; the call itself is
    // dispatched through the object's method table at run time.
    std::vector<FunctionSym *> found;
    const QString key = foldName(name);
    for (const ClassSym *c = cls; c; c = c->base) {
        for (FunctionSym *fn : c->methods.value(key)) {
            // Say a child defines Draw(Integer) and its parent both Draw(Integer) and
            // Draw(String). The result holds the child's Draw(Integer) and the parent's
            // Draw(String).
            const bool hidden = std::any_of(found.begin(), found.end(), [&](const FunctionSym *f) {
                return sameParameters(*f, *fn);
            });
            if (!hidden)
                found.push_back(fn);
        }
    }
    return found;
}

// Accepts a null class and finds nothing then, which checkAssign relies on for code outside a
// class.
const std::pair<SType, Value> *Checker::findClassConstant(const ClassSym *cls, const QString &name) const
{
    const QString key = foldName(name);
    for (const ClassSym *c = cls; c; c = c->base) {
        auto it = c->constants.constFind(key);
        if (it != c->constants.cend())
            return &it.value();
    }
    return nullptr;
}

// The caller must already know that the code stands outside the class. Only a message results;
// checking carries on with the member.
void Checker::checkAccess(Access access, bool isMethod, int line)
{
    if (access == Access::Public)
        return;
    if (isMethod)
        error(line, ErrProtectedMethod, QStringLiteral("This method can only be called from within its class."));
    else
        error(line, ErrProtectedProperty, QStringLiteral("This property can only be used from within its class."));
}

// Looks for a field first, then a constant, then methods, each through the whole chain of parents.
ExprN Checker::memberOfObject(ExprN object, const QString &name, int line, bool objectIsMe)
{
    const ClassSym *cls = object->type.cls;
    // A relation in either direction counts as inside, so a parent's code may also use protected
    // members of its children.
    const bool inside = mClass && (inheritsFrom(mClass, cls) || inheritsFrom(cls, mClass));
    const ClassSym *owner = nullptr;
    if (const FieldSym *f = findField(cls, name, &owner)) {
        if (!inside)
            checkAccess(f->access, false, line);
        // A field reached through Me needs no object expression, so the object node is dropped.
        if (objectIsMe)
            return std::make_unique<SelfFieldNode>(f->type, f->index);
        return std::make_unique<FieldNode>(f->type, std::move(object), f->index);
    }
    if (const auto *c = findClassConstant(cls, name))
        return constant(c->first, c->second, line);
    std::vector<FunctionSym *> fns = findMethods(cls, name);
    if (!fns.empty()) {
        if (!inside)
            checkAccess(fns.front()->access, true, line);
        std::vector<ExprN> none;
        return callFunctions(fns, none, line, std::move(object), false);
    }
    error(line, ErrUndefined, QStringLiteral("Class \"%1\" has no member \"%2\".").arg(cls->name, name));
    return errorNode(line);
}

} // namespace rbs
