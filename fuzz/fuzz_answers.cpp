// Every reader of the JSON API's answers and of the configuration map, fed the same text: the
// object decoder and the tolerant readers, the course lists and records, the account answers and
// the stored session record, the mobile update payload, the pre-play answers, the configuration.

#include "fuzz_support.h"

#include "accounts/auth_answers.h"
#include "accounts/session_store.h"
#include "appearance/support_contact/open_chat_settings.h"
#include "backend/api_settings.h"
#include "backend/json_decode.h"
#include "core/app_config.h"
#include "courses/catalogue/course_answers.h"
#include "platform/preference_store.h"
#include "playback/player/seek_policy_settings.h"
#include "playback/stream/pre_play_decision.h"
#include "playback/video/extra_volume_multiplier.h"
#include "updates/desktop_update_settings.h"
#include "updates/mobile_update_settings.h"
#include "updates/mobile_update_payload.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

// The fallback -7 doubles as the mark for "no integer read". An input that really is -7 looks the
// same, so the comparisons are skipped for it rather than failing falsely.
void readEveryWay(const QJsonValue &value)
{
    const qint64 decimal = readInt(value, -7);
    const qint64 hex = readInt(value, -7, IntegerTexts::decimalOrHex);
    // Every decimal text is also read alike when hex is allowed.
    fuzz::require(decimal == -7 || decimal == hex, "readInt decimal/hex disagree");
    // For 3000000000 readInt gives the full number, and this must give INT_MAX, 2147483647.
    const int clamped = readClampedInt(value, -7);
    // (A number beyond 64 bits is the fallback for readInt but held at an end here.)
    fuzz::require(decimal == -7 || clamped == std::clamp<qint64>(decimal, INT_MIN, INT_MAX),
                  "readClampedInt is not readInt held in 32 bits");
    readClampedInt(value, 0, IntegerTexts::decimalOrHex);
    const QString form = jsonTextForm(value);
    fuzz::require(readText(value) == form, "readText differs from the text form");
    // Only null and undefined count as absent; an empty string must still come back as a value.
    const std::optional<QString> optional = readOptionalText(value);
    fuzz::require(optional.has_value() == !(value.isNull() || value.isUndefined()), "readOptionalText presence");
}

// The depth bounds the recursion: starting from 2, members are read at three levels, and an object
// below that is read as a value without being entered.
void readObject(const QJsonObject &object, int depth)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        readEveryWay(it.value());
        if (depth > 0 && it.value().isObject())
            readObject(it.value().toObject(), depth - 1);
    }
    readAlias(object, QStringLiteral("isLock"), QStringLiteral("IsLock"));
    readFirst(object, {"ID", "Id", "id"});
}

// Takes the raw text beside the object because some readers parse for themselves; the object is
// empty when the text did not decode.
void readAccounts(const QString &text, const QJsonObject &object)
{
    if (const std::optional<UserSession> session = readLoginAnswer(object)) {
        // An id of spaces alone must not count as a login, a stricter rule than the non-empty one
        // for stored sessions below.
        fuzz::require(!session->idUser.trimmed().isEmpty(), "login session without idUser");
        fuzz::require(UserSession::fromJson(session->toJson()) == *session, "session record round trip");
    }
    readLockedAnswer(object);
    // Starts from a fixed account, so an answer carrying another id would show up as a changed
    // idUser.
    const UserSession withCookies = applyCookieAnswer(UserSession{QStringLiteral("101"), {}, {}, {}, {}, {}, {}, {}}, object);
    fuzz::require(withCookies.idUser == QLatin1String("101"), "cookie answer changed the account");
    readChangePasswordResult(object);
    readSessionValidity(text);
    maskSessionId(text);

    // The session record as the preference store hands it to the session store.
    auto preferences = std::make_shared<PreferenceStore>(QString(), QHash<QString, QVariant>{{SessionStore::kSessionKey, text}});
    // The store was seeded with the unparsed text, so this read meets broken records as well as
    // whole ones.
    if (const std::optional<UserSession> stored = SessionStore(preferences).read()) {
        fuzz::require(!stored->idUser.isEmpty(), "stored session without idUser");
        fuzz::require(UserSession::fromJson(stored->toJson()) == *stored, "stored session round trip");
    }
}

void readCourses(const QString &text)
{
    // JsonFormatError is the accepted way to reject a text; another exception type would escape
    // and end the run. The two decoders have separate try blocks so that a rejection by the first
    // does not skip the second.
    try {
        for (const CourseItem &course : decodeCourseList(text, QStringLiteral("https://zxrstudy.example/")))
            course.toVariantMap();
    } catch (const JsonFormatError &) {
    }
    try {
        decodeCourseContent(text);
    } catch (const JsonFormatError &) {
    }
}

// One section read by its subsystem's settings type, which writes it back as it read it.
template<class Settings>
void readSection(const AppConfig &config, const QString &key)
{
    // A missing section is read as an empty object, which exercises the defaults. The check
    // compares settings, not JSON, so input fields dropped by the first reading do not fail it.
    const Settings settings = Settings::fromJson(config.section(key).value_or(QJsonObject()));
    fuzz::require(Settings::fromJson(settings.toJson()) == settings, "configuration round trip");
}

void readConfig(const QJsonObject &object)
{
    const AppConfig config(object.toVariantMap());
    readSection<ApiSettings>(config, QStringLiteral("zxr"));
    readSection<SeekPolicySettings>(config, QStringLiteral("seekPolicy"));
    readSection<DesktopUpdateSettings>(config, QStringLiteral("desktopUpdate"));
    readSection<MobileUpdateSettings>(config, QStringLiteral("mobileUpdate"));
    readSection<OpenChatSettings>(config, QStringLiteral("openChat"));
    const double multiplier = readExtraVolumeMultiplier(config.value(QStringLiteral("extraVolumeMultiplier")));
    // A NaN fails both comparisons, so it is caught here too.
    fuzz::require(multiplier > 1.0 && multiplier <= 1000.0, "extra volume multiplier in range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::text(data, size);
    // Stays empty when decoding fails, and the readers below still run on it: most inputs are not
    // valid objects, yet the text readers must see them.
    QJsonObject object;
    try {
        object = decodeJsonObject(text);
    } catch (const JsonFormatError &) {
    }
    // A second pass over the root value whatever its type, so that arrays and bare values reach
    // the readers too. Array elements are read one level deep.
    try {
        const QJsonValue value = parseJsonValue(text);
        readEveryWay(value);
        if (value.isArray()) {
            for (const QJsonValue &element : value.toArray())
                readEveryWay(element);
        }
    } catch (const JsonFormatError &) {
    }
    readObject(object, 2);
    readAccounts(text, object);
    readCourses(text);

    const MobileUpdatePayload payload = MobileUpdatePayload::fromJson(object);
    // The same text serves as the build number and as the source of the payload.
    decideMobileUpdate(parseBuildNumber(text), payload);

    // One object stands in for all four answers, so its fields reach each of the four readers at
    // once.
    const PrePlayAnswers answers = PrePlayAnswers::read(object, object, object, object);
    const PrePlayDecision decision = decidePrePlay(answers);
    // Exactly one must hold: allowed with no reason, or refused with one. Both together, or
    // neither, fails.
    fuzz::require(decision.allowed != decision.reason.has_value(), "pre-play decision without a reason");

    readConfig(object);
    return 0;
}
