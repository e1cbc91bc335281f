/*
 * Turns caught exceptions into text, preferring AppError's own QString over what().
 */
#include "app_error.h"

QString errorText(const std::exception &error)
{
    if (auto appError = dynamic_cast<const AppError *>(&error))
        return appError->text();
    return QString::fromUtf8(error.what());
}

QString currentExceptionText(std::exception_ptr error)
{
    try {
        // Rethrowing gives access to the stored exception's type; `error` must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
