/*
 * Gives screen readers their view of password fields: an item that carries the marker property
 * gets an interface which reports an editable text and reads its state from the item at each
 * query. Whether the field counts as a password, and which text is given out, both hang on the
 * item's echo mode. The factory takes effect only once installPasswordFieldAccessibility() has
 * run.
 */
#include "password_field_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QQuickItem>
#include <QQuickWindow>

namespace {
const char *const kMarker = "zxrSecretField";
constexpr int kEchoNormal = 0; // TextInput.Normal

class PasswordFieldAccessible : public QAccessibleObject
{
public:
    explicit PasswordFieldAccessible(QQuickItem *item) : QAccessibleObject(item) {}

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }
    // Any mode but Normal counts as hidden. The item must have an echoMode property, since a
    // missing one converts to 0 and would read as Normal.
    bool hidden() const { return item()->property("echoMode").toInt() != kEchoNormal; }

    QAccessibleInterface *parent() const override
    {
        // Ancestors without an interface of their own, such as plain layout items, are skipped;
        // the window is the last resort.
        for (QQuickItem *p = item()->parentItem(); p; p = p->parentItem()) {
            if (QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(p))
                return iface;
        }
        return item()->window() ? QAccessible::queryAccessibleInterface(item()->window()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QWindow *window() const override { return item()->window(); }

    QAccessible::Role role() const override { return QAccessible::EditableText; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.editable = true;
        s.focusable = true;
        s.focused = item()->hasActiveFocus();
        s.passwordEdit = hidden();
        s.disabled = !item()->isEnabled();
        s.invisible = !item()->isVisible();
        return s;
    }

    QRect rect() const override
    {
        if (!item()->window())
            return {};
        // Mapping through the scene takes in the position and scaling of the ancestors before the
        // window turns the corner into screen coordinates.
        const QRectF scene = item()->mapRectToScene(QRectF(0, 0, item()->width(), item()->height()));
        return QRect(item()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return item()->property("accessibleLabel").toString();
        // Must follow the same test as passwordEdit in state(), so that the announced kind of
        // field and the text given out agree.
        case QAccessible::Value:
            // What the screen shows: the mask while hidden, the text once revealed.
            return item()->property(hidden() ? "displayText" : "text").toString();
        default:
            return {};
        }
    }
};

QAccessibleInterface *passwordFieldFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // An item without the marker yields an invalid variant, which is false; returning null then
    // lets Qt ask the other factories.
    if (item && item->property(kMarker).toBool())
        return new PasswordFieldAccessible(item);
    return nullptr;
}
} // namespace

void installPasswordFieldAccessibility()
{
    // The newest factory is asked first; Qt Quick installs its own when its module loads, so
    // ours is (re)placed after that.
    QAccessible::removeFactory(passwordFieldFactory);
    // Removing first keeps a single entry however often this is called, and puts it back in the
    // newest place.
    QAccessible::installFactory(passwordFieldFactory);
}
