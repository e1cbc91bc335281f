/*
 * Reads the update manifest leniently and decides from it whether the installed build may go on.
 * Fields that cannot be read become empty, zero or unset instead of failing the whole payload.
 * decideMobileUpdate() then sorts those gaps out: no usable build or address means incomplete, and
 * an unset flag means comparing build numbers.
 */
#include "mobile_update_payload.h"

#include "backend/json_decode.h"

#include <QRegularExpression>
#include <QVariant>

namespace {

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// Whole numbers are 64 bits wide, as the service's build numbers may be.
std::optional<qint64> parseDecimal(const QString &text)
{
    // The pattern admits only an optional sign and digits, so "42.5", "1e3" and empty text are
    // refused.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    // Digits beyond 64 bits pass the pattern but fail the conversion, and give no value instead of
    // a cut-off one.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// An integer as it is; anything else through its text form, so 42.5 and numbers beyond 64 bits fail.
std::optional<qint64> readWholeNumber(const QJsonValue &value)
{
    if (isAbsent(value))
        return std::nullopt;
    if (value.isDouble()) {
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
    }
    return parseDecimal(readText(value));
}

std::optional<bool> readRequiredFlag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    // Text such as "true" counts as no answer, which leaves the decision to the build comparison.
    return std::nullopt;
}

} // namespace

QString MobileUpdatePayload::defaultMessage()
{
    return QStringLiteral("Đã có phiên bản mới. Bạn phải cập nhật để tiếp tục sử dụng ứng dụng.");
}

MobileUpdatePayload MobileUpdatePayload::fromJson(const QJsonObject &object)
{
    MobileUpdatePayload payload;
    payload.platform = readText(object.value(QStringLiteral("platform")));
    payload.version = readText(object.value(QStringLiteral("version")));
    // Zero stands for a missing or unreadable build and makes decideMobileUpdate() answer
    // incomplete.
    payload.build = readWholeNumber(object.value(QStringLiteral("build"))).value_or(0);
    payload.downloadUrl = readText(object.value(QStringLiteral("downloadUrl")));
    if (auto message = readOptionalText(object.value(QStringLiteral("message"))))
        payload.message = *message;
    payload.updateRequired = readRequiredFlag(object.value(QStringLiteral("updateRequired")));
    payload.clientBuild = readWholeNumber(object.value(QStringLiteral("clientBuild")));
    payload.clientVersion = readOptionalText(object.value(QStringLiteral("clientVersion")));
    return payload;
}

MobileUpdateDecision decideMobileUpdate(qint64 installedBuild, const MobileUpdatePayload &payload)
{
    if (payload.build <= 0 || payload.downloadUrl.trimmed().isEmpty())
        return MobileUpdateDecision::incomplete;
    // The service's flag wins over the numbers. Without it, installed 41 against build 42 is
    // required and 42 against 42 is up to date; with the flag false, 41 is up to date too.
    const bool required = payload.updateRequired.value_or(installedBuild < payload.build);
    return required ? MobileUpdateDecision::required : MobileUpdateDecision::upToDate;
}

qint64 parseBuildNumber(const QString &text)
{
    // Unreadable text gives 0, which is below any usable manifest build, so without a flag the
    // update is required.
    return parseDecimal(text).value_or(0);
}
