/*
 * Turns a route name into a RouteScope and keeps the stack of scopes whose pages are open. A push
 * only emits pushRequested; the stack grows when the navigator answers with attach(). A pop
 * shrinks the stack before it signals, so the tracker and depth already describe the new top.
 * Stack entries are weak pointers, because an attached scope belongs to its page and can be
 * destroyed without any pop.
 */
#include "router.h"

#include "app_error.h"
#include "current_route_tracker.h"
#include "route_table.h"
#include "qml_instance.h"

#include <QLoggingCategory>
#include <QQmlEngine>

Q_LOGGING_CATEGORY(lcRouter, "zxr.core.router")

Router::Router(CurrentRouteTracker &tracker, QObject *parent) : QObject(parent), m_tracker(tracker) {}

Router &Router::instance()
{
    // Allocated once and never deleted, so no static destructor runs for it at exit.
    static auto *router = new Router(CurrentRouteTracker::instance());
    return *router;
}

Router *Router::create(QQmlEngine *, QJSEngine *)
{
    return qmlInstance(instance());
}

RouteScope *Router::push(const QString &name, const QVariant &args)
{
    const auto entry = RouteTable::find(name);
    // A record of another type is a programming error of the page that pushed it.
    if (entry && entry->argsType.isValid() && args.metaType() != entry->argsType) {
        qCWarning(lcRouter).noquote() << "Router: cannot open" << name << "- its argument is"
                                      << (args.isValid() ? args.typeName() : "missing") << "instead of"
                                      << entry->argsType.name();
        return nullptr;
    }
    // An unlisted name skips the argument check and ends here, with a scope that still carries the
    // requested name.
    const ModulePage page = entry ? entry->page : RouteTable::notFoundPage();
    // Owned by the router until the navigator hands it to the page it builds.
    auto *scope = new RouteScope(name, args, page, entry && entry->argsType.isValid(), this);
    QQmlEngine::setObjectOwnership(scope, QQmlEngine::CppOwnership);
    if (entry && entry->holders) {
        try {
            QVariantMap holders = entry->holders(args, scope);
            // Explicit C++ ownership keeps the QML engine from garbage collecting holders that the
            // scope owns.
            for (const QVariant &holder : std::as_const(holders)) {
                if (auto *object = holder.value<QObject *>())
                    QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
            }
            scope->setHolders(std::move(holders));
        } catch (const std::exception &error) {
            qCWarning(lcRouter).noquote() << "Router: cannot open" << name << "-" << errorText(error);
            // Holders built before the failure are children of the scope and go with it.
            delete scope;
            return nullptr;
        }
    }
    // A finish from a page that is not on top is ignored, since pop() would close the page above
    // it instead.
    connect(scope, &RouteScope::finishRequested, this, [this, scope] {
        if (!m_stack.isEmpty() && m_stack.constLast() == scope)
            pop();
    });
    emit pushRequested(scope);
    return scope;
}

void Router::attach(RouteScope *scope, QObject *page)
{
    if (!scope || !page)
        return;
    scope->setParent(page);
    m_stack.append(scope);
    // Queued, so the clean-up runs from the event loop and not in the middle of the page's
    // teardown. After an ordinary pop the entry is already gone and prune() changes nothing.
    connect(scope, &QObject::destroyed, this, &Router::prune, Qt::QueuedConnection);
    m_tracker.didPush(scope->name());
    emit depthChanged();
}

void Router::discard(RouteScope *scope)
{
    // After attach() the parent is the page, so an attached scope is left alone. The deferred
    // delete keeps the pointer valid for a push() that is still returning it.
    if (scope && scope->parent() == this)
        scope->deleteLater();
}

void Router::pop()
{
    // Dead entries go first; otherwise removeLast() could take one of them and leave the visible
    // page listed.
    prune();
    if (m_stack.isEmpty())
        return;
    m_stack.removeLast();
    emit popRequested();
    m_tracker.didPop(topName());
    emit depthChanged();
}

void Router::popToHome()
{
    prune();
    if (m_stack.isEmpty())
        return;
    m_stack.clear();
    emit popToHomeRequested();
    m_tracker.didPop(topName());
    emit depthChanged();
}

bool Router::hasRoute(const QString &name) const
{
    return RouteTable::find(name).has_value();
}

QString Router::topName() const
{
    // Searches from the top and skips scopes already destroyed but not yet pruned; with none left
    // the home page is on top.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return (*it)->name();
    }
    return QStringLiteral("/");
}

void Router::prune()
{
    const auto before = m_stack.size();
    m_stack.removeIf([](const QPointer<RouteScope> &scope) { return scope.isNull(); });
    // Reports only a real change, as prune() also runs before each pop and after scopes that were
    // popped normally.
    if (m_stack.size() != before) {
        m_tracker.didPop(topName());
        emit depthChanged();
    }
}
