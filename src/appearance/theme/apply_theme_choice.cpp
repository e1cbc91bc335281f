/*
 * Sets a theme mode and shows a notice on failure if the control that asked is still visible.
 */
#include "apply_theme_choice.h"

#include "core/notice_center.h"

#include <QPointer>
#include <QVariant>

namespace {
bool stillOnScreen(const QPointer<QObject> &control)
{
    if (!control)
        return false;
    const QVariant visible = control->property("visible");
    // An object without a `visible` property counts as on screen.
    return !visible.isValid() || visible.toBool();
}
} // namespace

bool applyThemeChoice(QObject *control, ThemeController &controller, ThemeController::Mode mode)
{
    // The QPointer is taken before setMode(), so it turns null if the control is destroyed during
    // that call.
    const QPointer<QObject> caller(control);
    const bool result = controller.setMode(mode);
    if (!result && stillOnScreen(caller))
        NoticeCenter::instance().show(QString::fromUtf8(kThemeSaveFailedMessage));
    return result;
}
