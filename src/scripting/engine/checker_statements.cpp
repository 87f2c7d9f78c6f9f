// Statements: each syntax statement becomes one executable statement (a Dim
// of several names becomes several). Blocks open a scope of their own.
#include "scripting/engine/checker.h"

#include "scripting/engine/nodes_arrays.h"
#include "scripting/engine/nodes_calls.h"
#include "scripting/engine/nodes_statements.h"
#include "scripting/engine/nodes_values.h"

namespace rbs {

namespace {

Flow exitFlow(Tok kind)
{
    switch (kind) {
    case Tok::For: return Flow::ExitFor;
    case Tok::While: return Flow::ExitWhile;
    case Tok::Do: return Flow::ExitDo;
    default: return Flow::ExitLoop;
    }
}

// Mirrors exitFlow. A kind without a case of its own gives the general loop flow, the same one
// that checkJump uses when no block is named.
Flow continueFlow(Tok kind)
{
    switch (kind) {
    case Tok::For: return Flow::ContinueFor;
    case Tok::While: return Flow::ContinueWhile;
    case Tok::Do: return Flow::ContinueDo;
    default: return Flow::ContinueLoop;
    }
}

// Stamps the line at creation. This matters for the DimNodes, which checkDim adds to the block
// itself, so checkStatement never gets to set their line.
template<class T>
std::unique_ptr<T> at(int line)
{
    auto n = std::make_unique<T>();
    n->line = line;
    return n;
}

} // namespace

// Names declared in the block go out of scope at popScope, so the same name may be declared anew
// in the next block.
std::unique_ptr<BlockNode> Checker::checkBlock(const Block &block)
{
    auto out = std::make_unique<BlockNode>();
    pushScope();
    for (const StmtPtr &s : block)
        checkStatement(*s, *out);
    popScope();
    return out;
}

// Adds the finished statement to out. A null node means there is nothing to run, usually because
// an error was reported. Dim adds its own statements, and Const adds none, as its value lives on
// in the Local.
void Checker::checkStatement(const Stmt &s, BlockNode &out)
{
    StmtN node;
    switch (s.kind) {
    case StmtKind::Dim: checkDim(s, out); return;
    case StmtKind::Const: {
        SType type;
        Value value;
        // Folded before the name is declared, so the expression cannot see the new constant: an
        // inner Const A = A + 1 uses the outer A.
        const bool ok = constantOf(s, type, value);
        // A failed constant is declared all the same, with type Error. Later uses then find the
        // name and stay quiet instead of calling it unknown.
        Local *l = declareLocal(s.names[0].name, ok ? type : SType::of(Kind::Error), s.line);
        l->isConst = true;
        l->value = value;
        return;
    }
    case StmtKind::Assign: node = checkAssign(s); break;
    case StmtKind::Call: node = checkCallStatement(s); break;
    case StmtKind::If: node = checkIf(s); break;
    case StmtKind::Select: node = checkSelect(s); break;
    case StmtKind::For: node = checkFor(s); break;
    case StmtKind::ForEach: node = checkForEach(s); break;
    case StmtKind::While: case StmtKind::Do: node = checkLoop(s); break;
    case StmtKind::Exit: case StmtKind::Continue: node = checkJump(s); break;
    case StmtKind::Return: node = checkReturn(s); break;
    case StmtKind::Try: node = checkTry(s); break;
    case StmtKind::Raise: {
        ExprN e = checkExpr(*s.value);
        // A value that is already an error gets no second message. The test on the class keeps
        // ordinary objects from being raised.
        if (!e->type.isError() && !(e->type.isScalar(Kind::Object) && e->type.cls->isException))
            error(s.line, ErrExceptionRequired, QStringLiteral("\"Raise\" needs an exception object."));
        auto r = at<RaiseNode>(s.line);
        r->exception = std::move(e);
        node = std::move(r);
        break;
    }
    case StmtKind::Print: {
        auto p = at<PrintNode>(s.line);
        // Print may stand without a value; text then stays unset.
        if (s.value) {
            p->text = checkExpr(*s.value);
            const SType &t = p->text->type;
            if (t.isArray())
                error(s.line, ErrWholeArrayInExpression, QStringLiteral("An array cannot be printed as a whole."));
            else if (t.kind == Kind::Object)
                error(s.line, ErrTypeMismatch, QStringLiteral("An object cannot be printed."));
        }
        node = std::move(p);
        break;
    }
    case StmtKind::Redim: node = checkRedim(s); break;
    }
    if (node) {
        node->line = s.line;
        out.stmts.push_back(std::move(node));
    }
}

// Makes one DimNode for each name and checks the starting value anew each time. Two names declared
// with New therefore get two separate objects.
void Checker::checkDim(const Stmt &s, BlockNode &out)
{
    const SType base = resolveType(s.type);
    if (s.isNew && !base.isError() && !base.isScalar(Kind::Date) && !base.isScalar(Kind::Object))
        error(s.line, ErrCannotNew, QStringLiteral("\"New\" makes objects of classes only."));
    for (const DimName &n : s.names) {
        auto dim = at<DimNode>(n.line);
        // The rank is the number of bounds or of empty dimensions, whichever is larger, and at
        // least 1. Two bounds give rank 2, and a plain pair of brackets gives rank 1.
        dim->type = n.isArray ? base.element().arrayOf(std::max<int>(int(n.bounds.size()), std::max(n.emptyRank, 1))) : base;
        for (const ExprPtr &b : n.bounds)
            dim->bounds.push_back(coerce(checkExpr(*b), SType::of(Kind::Integer), ErrArrayBoundsInteger));
        if (s.value && !n.bounds.empty()) {
            error(n.line, ErrSyntax, QStringLiteral("A sized array cannot have a starting value."));
        } else if (s.value) {
            dim->init = coerce(checkExpr(*s.value), dim->type, ErrIncompatibleAssign);
        } else if (s.isNew && base.isScalar(Kind::Date)) {
            dim->init = std::make_unique<NewDateNode>();
        } else if (s.isNew && base.isScalar(Kind::Object)) {
            std::vector<ExprN> args = checkArgs(s.newArgs);
            dim->init = construct(base.cls, args, s.line);
        }
        // Declared only after bounds and starting value have been checked, so these still see an
        // outer variable of the same name.
        dim->slot = declareLocal(n.name, dim->type, n.line)->slot;
        out.stmts.push_back(std::move(dim));
    }
}

// The target may be a local, a field, a host call that takes the value as an argument, or another
// expression that denotes a place, such as an array element. The host forms return early; the
// others meet at the checks below, which test the place, then the types.
StmtN Checker::checkAssign(const Stmt &s)
{
    const Expr &t = *s.target;
    ExprN value = checkExpr(*s.value);
    ExprN target;
    if (t.kind == ExprKind::Name) {
        Local *l = findLocal(t.name);
        // The field is looked up only when no local has the name, since a local hides it.
        const FieldSym *field = (!l && mClass) ? findField(mClass, t.name) : nullptr;
        if (l && l->isConst) {
            error(s.line, ErrAssignConstant, QStringLiteral("\"%1\" is a constant; its value cannot change.").arg(t.name));
            return nullptr;
        }
        if (l) {
            target = std::make_unique<LocalNode>(l->type, l->slot);
        } else if (field) {
            target = std::make_unique<SelfFieldNode>(field->type, field->index);
        } else if (!findClassConstant(mClass, t.name) && !mConsts.contains(foldName(t.name))) {
            // "Name = value" of the host's assignment form.
            std::vector<ExprN> args;
            // The value becomes the last argument. It is moved away here, so this branch has to
            // return before the code below reads it.
            args.push_back(std::move(value));
            ExprN call = checkCall(t, std::move(args), s.line, CallUse::Assign, false);
            return call ? std::make_unique<ExprStmtNode>(std::move(call)) : nullptr;
        } else {
            error(s.line, ErrAssignConstant, QStringLiteral("\"%1\" is a constant; its value cannot change.").arg(t.name));
            return nullptr;
        }
    } else if (t.kind == ExprKind::Call && t.left->kind == ExprKind::Name && !findLocal(t.left->name)
               && !(mClass && findField(mClass, t.left->name))) {
        // "Name(args) = value" of the host's assignment form.
        std::vector<ExprN> args = checkArgs(t.args);
        // With the value added at the end, Name(1, 2) = 5 turns into a call with the arguments 1,
        // 2 and 5.
        args.push_back(std::move(value));
        ExprN call = checkCall(*t.left, std::move(args), s.line, CallUse::Assign, true);
        return call ? std::make_unique<ExprStmtNode>(std::move(call)) : nullptr;
    } else {
        target = checkExpr(t);
    }
    if (target->type.isError() || value->type.isError())
        return nullptr;
    // The cast gives null for anything but a date property, and then only isPlace decides.
    const auto *dateProperty = dynamic_cast<const DatePropNode *>(target.get());
    if (!isPlace(target.get()) || (dateProperty && !dateProperty->writable)) {
        error(s.line, ErrReadOnlyProperty, QStringLiteral("This cannot be assigned a value."));
        return nullptr;
    }
    // Tested before coerce so that this mistake gets a message of its own. Nil is let through,
    // because an array variable may be set to it.
    if (target->type.isArray() && !value->type.isArray() && value->type.kind != Kind::Nil) {
        error(s.line, ErrAssignWholeArray, QStringLiteral("A single value cannot be assigned to a whole array."));
        return nullptr;
    }
    value = coerce(std::move(value), target->type, ErrIncompatibleAssign);
    if (value->type.isError())
        return nullptr;
    // When match returns a node, that node replaces the assignment. When it returns null, target
    // and value must still be whole, as the line below uses them.
    if (auto append = AppendNode::match(target, value))
        return append;
    return std::make_unique<AssignNode>(std::move(target), std::move(value));
}

// Passes CallUse::Statement and goes around checkExpr, which would refuse a method without a
// result. Any expression other than a call, a name or a member is rejected as a statement.
StmtN Checker::checkCallStatement(const Stmt &s)
{
    const Expr &t = *s.target;
    ExprN call;
    if (s.bareCall) {
        call = checkCall(t, checkArgs(s.args), s.line, CallUse::Statement, false);
    } else if (t.kind == ExprKind::Call) {
        call = checkCall(*t.left, checkArgs(t.args), s.line, CallUse::Statement, true);
    } else if (t.kind == ExprKind::Name || t.kind == ExprKind::Member) {
        call = checkCall(t, {}, s.line, CallUse::Statement, false);
    } else {
        error(s.line, ErrSyntax, QStringLiteral("This is not a statement."));
    }
    return call ? std::make_unique<ExprStmtNode>(std::move(call)) : nullptr;
}

// Used by If, While and Do. The result is a Boolean or an error node: a Variant is converted at
// run time, while a number is refused, so 1 does not count as true.
ExprN Checker::condition(const Expr &e)
{
    ExprN c = checkExpr(e);
    if (c->type.isError() || c->type.isScalar(Kind::Boolean))
        return c;
    if (c->type.isVariant())
        return coerce(std::move(c), SType::of(Kind::Boolean), ErrTypeMismatch);
    error(e.line, ErrTypeMismatch, QStringLiteral("A condition must be a Boolean, not %1.").arg(c->type.name()));
    return errorNode(e.line);
}

StmtN Checker::checkIf(const Stmt &s)
{
    auto node = at<IfNode>(s.line);
    for (const IfBranch &b : s.branches) {
        // A branch without a condition gets an error node, so its body is still checked.
        ExprN c = b.condition ? condition(*b.condition) : errorNode(b.line);
        node->branches.emplace_back(std::move(c), checkBlock(b.body));
    }
    if (s.hasElse)
        node->elseBlock = checkBlock(s.elseBody);
    return node;
}

// The subject is meant to be evaluated once and read from a slot by the tests. Case 1, 5 To 9, Is
// > 20 gives three tests: subject = 1, subject >= 5 And subject <= 9, and subject > 20. Building
// them with binary gives Case the same type rules as ordinary operators.
StmtN Checker::checkSelect(const Stmt &s)
{
    auto node = at<SelectNode>(s.line);
    node->subject = checkExpr(*s.value);
    const SType t = node->subject->type;
    if (t.isArray() || t.kind == Kind::Object || t.kind == Kind::Date) {
        error(s.line, ErrSelectType, QStringLiteral("Select Case cannot test %1.").arg(t.name()));
        // With an error node as subject, binary returns errors without a message, so one
        // unsuitable subject is not reported again for each Case.
        node->subject = errorNode(s.line);
    }
    pushScope();
    // The slot has no name, so the script cannot reach or change it.
    node->subjectSlot = newSlot();
    const SType subjectType = node->subject->type;
    // Builds a new node for each use, because a node has a single owner and a range needs the
    // subject twice.
    auto subject = [&]() { return ExprN(std::make_unique<LocalNode>(subjectType, node->subjectSlot)); };
    for (const CaseClause &c : s.cases) {
        SelectNode::Clause clause;
        for (const CaseItem &item : c.items) {
            ExprN test;
            if (item.kind == CaseItemKind::Value) {
                test = binary(Tok::Eq, subject(), checkExpr(*item.first), c.line);
            } else if (item.kind == CaseItemKind::Is) {
                test = binary(item.op, subject(), checkExpr(*item.first), c.line);
            } else {
                // Both ends belong to the range: 5 To 9 accepts 5 as well as 9.
                ExprN low = binary(Tok::Ge, subject(), checkExpr(*item.first), c.line);
                ExprN high = binary(Tok::Le, subject(), checkExpr(*item.second), c.line);
                test = binary(Tok::And, std::move(low), std::move(high), c.line);
            }
            if (!test->type.isError() && !test->type.isScalar(Kind::Boolean))
                test = coerce(std::move(test), SType::of(Kind::Boolean), ErrTypeMismatch);
            clause.tests.push_back(std::move(test));
        }
        clause.body = checkBlock(c.body);
        // An empty clause that is not Case Else is dropped, but only after its body was checked,
        // so mistakes in it still show. A clause kept without tests is the Case Else.
        if (c.items.empty() && !c.isElse)
            continue;
        node->clauses.push_back(std::move(clause));
    }
    popScope();
    return node;
}

// mLoops holds the kinds of the loops around the current statement, innermost last, and checkJump
// searches it. It is pushed only for the body, so nothing outside the body counts as being in the
// loop.
std::unique_ptr<BlockNode> Checker::loopBody(const Block &body, Tok kind)
{
    mLoops.push_back(kind);
    auto block = checkBlock(body);
    mLoops.pop_back();
    return block;
}

// With a type the variable is new and belongs to the scope that the caller must have opened.
// Without one an existing name is used, which may also be a field.
ExprN Checker::loopVariable(const Stmt &s, bool &declared)
{
    declared = s.variableType.isSet();
    if (declared) {
        const SType t = resolveType(s.variableType);
        return std::make_unique<LocalNode>(t, declareLocal(s.variable, t, s.line)->slot);
    }
    // A made-up name expression sends the lookup through checkExpr, so the loop variable follows
    // the same rules as any other name. A constant is found that way too, and isPlace then rejects
    // it.
    Expr name;
    name.kind = ExprKind::Name;
    name.name = s.variable;
    name.line = s.line;
    ExprN v = checkExpr(name);
    if (!v->type.isError() && !isPlace(v.get())) {
        error(s.line, ErrAssignConstant, QStringLiteral("The loop variable \"%1\" cannot be assigned.").arg(s.variable));
        return errorNode(s.line);
    }
    return v;
}

// The variable's type rules the loop: start, end and step are all converted to it. The variable is
// declared first, so these expressions already see it.
StmtN Checker::checkFor(const Stmt &s)
{
    pushScope();
    bool declared = false;
    auto node = at<ForNode>(s.line);
    node->variable = loopVariable(s, declared);
    const SType t = node->variable->type;
    if (!t.isError() && !t.isNumeric())
        error(s.line, ErrTypeMismatch, QStringLiteral("A For loop counts with a number, not %1.").arg(t.name()));
    node->from = coerce(checkExpr(*s.from), t, ErrTypeMismatch);
    node->to = coerce(checkExpr(*s.to), t, ErrTypeMismatch);
    if (s.step)
        node->step = coerce(checkExpr(*s.step), t, ErrTypeMismatch);
    node->downTo = s.downTo;
    node->body = loopBody(s.body, Tok::For);
    popScope();
    // The body has been checked by now, so its mistakes were reported even though no loop can be
    // made from this variable.
    if (!t.isNumeric())
        return nullptr;
    return node;
}

// Here the array is checked before the variable is declared, unlike in checkFor, so For Each x As
// Integer In x reads the outer x.
StmtN Checker::checkForEach(const Stmt &s)
{
    pushScope();
    ExprN array = checkExpr(*s.value);
    if (!array->type.isError() && !array->type.isArray())
        error(s.line, ErrNotAnArray, QStringLiteral("For Each needs an array."));
    bool declared = false;
    auto node = at<ForEachNode>(s.line);
    node->variable = loopVariable(s, declared);
    const SType element = array->type.element();
    // Worked out before the array node is moved into the loop below, after which its type can no
    // longer be read.
    const bool usable = !array->type.isError() && array->type.isArray() && !node->variable->type.isError();
    if (usable && conversionCost(element, node->variable->type) < 0)
        error(s.line, ErrTypeMismatch, QStringLiteral("The elements are %1, the loop variable is %2.")
                                          .arg(element.name(), node->variable->type.name()));
    // Set when elements need converting on their way into the variable, for example Integer
    // elements and a Double variable.
    node->convert = element != node->variable->type;
    node->array = std::move(array);
    // For Each is entered as a For loop, so Exit For and Continue For work in it.
    node->body = loopBody(s.body, Tok::For);
    popScope();
    return usable ? StmtN(std::move(node)) : nullptr;
}

// A Do loop may have a condition before the body, after it, at both ends or at neither.
StmtN Checker::checkLoop(const Stmt &s)
{
    if (s.kind == StmtKind::While) {
        auto node = at<WhileNode>(s.line);
        node->condition = condition(*s.value);
        node->body = loopBody(s.body, Tok::While);
        return node;
    }
    auto node = at<DoNode>(s.line);
    if (s.untilBefore)
        node->untilBefore = condition(*s.untilBefore);
    node->body = loopBody(s.body, Tok::Do);
    if (s.untilAfter)
        node->untilAfter = condition(*s.untilAfter);
    return node;
}

// The block named after Exit or Continue picks the case: a method, no name at all (Tok::Eof), or a
// kind of loop.
StmtN Checker::checkJump(const Stmt &s)
{
    const bool isExit = s.kind == StmtKind::Exit;
    const Tok kind = s.blockKind;
    if (kind == Tok::Sub || kind == Tok::Function) {
        // Needs a method with a declaration, and its kind must match: Exit Function inside a Sub
        // is an error.
        const bool inFunction = mFunction && mFunction->decl;
        if (!inFunction || mFunction->isFunction != (kind == Tok::Function)) {
            error(s.line, ErrNoSuchBlock, QStringLiteral("There is no %1 to exit here.").arg(tokenName(kind)));
            return nullptr;
        }
        return std::make_unique<JumpNode>(Flow::Return);
    }
    if (kind == Tok::Eof) {
        if (mLoops.empty()) {
            if (isExit)
                return std::make_unique<JumpNode>(Flow::Return);
            error(s.line, ErrContinueOutsideLoop, QStringLiteral("\"Continue\" works inside a loop only."));
            return nullptr;
        }
        return std::make_unique<JumpNode>(isExit ? Flow::ExitLoop : Flow::ContinueLoop);
    }
    // The whole stack is searched, not just the innermost loop. In a While inside a For, Exit For
    // is found and leaves both.
    if (std::find(mLoops.begin(), mLoops.end(), kind) == mLoops.end()) {
        if (!isExit && mLoops.empty())
            error(s.line, ErrContinueOutsideLoop, QStringLiteral("\"Continue\" works inside a loop only."));
        else
            error(s.line, ErrNoSuchBlock, QStringLiteral("There is no %1 loop to %2 here.").arg(tokenName(kind), isExit ? QStringLiteral("exit") : QStringLiteral("continue")));
        return nullptr;
    }
    return std::make_unique<JumpNode>(isExit ? exitFlow(kind) : continueFlow(kind));
}

// Code outside any method is treated like a Sub: Return is allowed there, but not with a value.
StmtN Checker::checkReturn(const Stmt &s)
{
    auto node = at<ReturnNode>(s.line);
    const bool isFunction = mFunction && mFunction->isFunction;
    if (s.value && !isFunction) {
        // Checked only to report mistakes inside the value; the node is thrown away.
        checkExpr(*s.value);
        error(s.line, ErrReturnFromSub, QStringLiteral("A Sub cannot return a value."));
        return nullptr;
    }
    if (!s.value && isFunction) {
        error(s.line, ErrReturnNeedsValue, QStringLiteral("\"%1\" must return a value.").arg(mFunction->name));
        return nullptr;
    }
    if (s.value) {
        // mFunction cannot be null here, because a value outside a Function has already returned
        // above.
        node->value = coerce(checkExpr(*s.value), mFunction->result, ErrIncompatibleAssign);
        node->resultSlot = mFunction->resultSlot;
    }
    return node;
}

StmtN Checker::checkTry(const Stmt &s)
{
    auto node = at<TryNode>(s.line);
    node->body = checkBlock(s.body);
    // The class for runtime faults serves as the type of the caught variable when the clause names
    // no class, or names an unsuitable one. The handler's body can then be checked in either case.
    const ClassSym *root = mProgram->faultClasses[int(Fault::Runtime)];
    for (const CatchClause &c : s.catches) {
        TryNode::Catch handler;
        const ClassSym *cls = root;
        if (c.type.isSet()) {
            const SType t = resolveType(c.type);
            if (!t.isError() && !(t.isScalar(Kind::Object) && t.cls->isException))
                error(c.line, ErrExceptionRequired, QStringLiteral("\"Catch\" needs an exception class."));
            else if (!t.isError())
                cls = t.cls;
            // Set only when the clause names a type; otherwise the handler keeps its default.
            handler.cls = cls;
        }
        // Each clause has a scope of its own around its body, so the caught variable is known only
        // inside that handler.
        pushScope();
        if (!c.name.isEmpty())
            handler.slot = declareLocal(c.name, SType::object(cls), c.line)->slot;
        handler.body = checkBlock(c.body);
        popScope();
        node->catches.push_back(std::move(handler));
    }
    if (s.hasFinally)
        node->finallyBlock = checkBlock(s.finallyBody);
    return node;
}

// Changes the size of an array but not its number of dimensions. The target must be a place that
// can be assigned, so an array returned by a method will not do.
StmtN Checker::checkRedim(const Stmt &s)
{
    ExprN array = checkExpr(*s.target);
    if (array->type.isError())
        return nullptr;
    if (!array->type.isArray() || !isPlace(array.get())) {
        error(s.line, ErrNotAnArray, QStringLiteral("\"Redim\" needs an array variable."));
        return nullptr;
    }
    // A single bound for an array of rank 2 is reported as too few subscripts, three bounds as too
    // many.
    if (int(s.args.size()) != array->type.rank) {
        error(s.line, int(s.args.size()) < array->type.rank ? ErrTooFewSubscripts : ErrTooManySubscripts,
              QStringLiteral("The array has %1 dimensions.").arg(array->type.rank));
        return nullptr;
    }
    auto node = at<RedimNode>(s.line);
    node->array = std::move(array);
    for (const ExprPtr &b : s.args)
        node->bounds.push_back(coerce(checkExpr(*b), SType::of(Kind::Integer), ErrArrayBoundsInteger));
    return node;
}

} // namespace rbs
