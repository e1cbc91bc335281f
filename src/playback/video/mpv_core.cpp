/*
 * Wraps one libmpv handle: building it, sending it commands and property values, and tearing it
 * down. create() applies the options, initialises the handle and only then hands out an object, so
 * callers never see a half-started core. Negative return codes from commands and property writes
 * become exceptions carrying libmpv's own error text. The mutex covers the render context pointer
 * alone; commands and properties go to the handle without it.
 */
#include "playback/video/mpv_core.h"

#include "playback/video/libmpv_backend.h"
#include "playback/video/video_controller_error.h"
#include "playback/video/video_text_format.h"

#include <QByteArray>

#include <vector>

#include "playback/video/libmpv_api.h"

std::shared_ptr<MpvCore> MpvCore::create(const std::initializer_list<std::pair<const char *, const char *>> &options)
{
    mpv_handle *handle = libmpv().create();
    if (!handle)
        throw VideoUnsupportedError(libmpvNotInitializedText(QStringLiteral("mpv_create failed")));
    // Options go in before initialize. No MpvCore owns the handle yet, so each failing path has to
    // destroy it before throwing or it would leak.
    for (const auto &[name, value] : options) {
        if (const int rc = libmpv().set_option_string(handle, name, value); rc < 0) {
            libmpv().terminate_destroy(handle);
            throw VideoStateError(QStringLiteral("libmpv refused option %1=%2: %3")
                                      .arg(QLatin1String(name), QLatin1String(value), QLatin1String(libmpv().error_string(rc))));
        }
    }
    if (const int rc = libmpv().initialize(handle); rc < 0) {
        libmpv().terminate_destroy(handle);
        throw VideoUnsupportedError(libmpvNotInitializedText(QLatin1String(libmpv().error_string(rc))));
    }
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<MpvCore>(new MpvCore(handle));
}

MpvCore::~MpvCore()
{
    {
        // The pointer is already null when the renderer gave its context back through
        // freeRenderContext, so the context is not freed twice.
        std::lock_guard lock(m_mutex);
        if (m_renderContext)
            libmpv().render_context_free(m_renderContext);
        m_renderContext = nullptr;
    }
    libmpv().terminate_destroy(m_handle);
}

mpv_render_context *MpvCore::createRenderContext(mpv_render_param *params)
{
    std::lock_guard lock(m_mutex);
    // A second caller gets nullptr and the existing context stays in place, so a new renderer can
    // only succeed after the old one has freed its own.
    if (m_renderContext)
        return nullptr;
    mpv_render_context *context = nullptr;
    if (libmpv().render_context_create(&context, m_handle, params) < 0)
        return nullptr;
    m_renderContext = context;
    // The announced context now exists. Clearing the flag also means that freeing the context
    // later does not make awaitingRenderContext() true again.
    m_expected = false;
    return context;
}

void MpvCore::freeRenderContext(mpv_render_context *context)
{
    std::lock_guard lock(m_mutex);
    // Only the current context is accepted: null, or one that has already been freed and cleared
    // here, is ignored.
    if (!context || context != m_renderContext)
        return;
    libmpv().render_context_free(context);
    m_renderContext = nullptr;
}

bool MpvCore::awaitingRenderContext()
{
    std::lock_guard lock(m_mutex);
    return m_expected && !m_renderContext;
}

void MpvCore::command(std::initializer_list<const char *> args)
{
    std::vector<const char *> argv(args);
    // libmpv finds the end of the arguments by a null pointer, not by a count.
    argv.push_back(nullptr);
    if (const int rc = libmpv().command(m_handle, argv.data()); rc < 0) {
        throw VideoStateError(QStringLiteral("libmpv command %1 failed: %2")
                                  .arg(QLatin1String(argv.front()), QLatin1String(libmpv().error_string(rc))));
    }
}

void MpvCore::setString(const char *name, const QString &value)
{
    // Held in a local so that the bytes stay alive for the whole call.
    const QByteArray utf8 = value.toUtf8();
    if (const int rc = libmpv().set_property_string(m_handle, name, utf8.constData()); rc < 0) {
        throw VideoStateError(QStringLiteral("libmpv refused %1 = %2: %3")
                                  .arg(QLatin1String(name), value, QLatin1String(libmpv().error_string(rc))));
    }
}

void MpvCore::setFlag(const char *name, bool value)
{
    // MPV_FORMAT_FLAG reads an int through the pointer, so passing the address of the bool would
    // be wrong.
    int flag = value ? 1 : 0;
    if (const int rc = libmpv().set_property(m_handle, name, MPV_FORMAT_FLAG, &flag); rc < 0) {
        throw VideoStateError(QStringLiteral("libmpv refused %1 = %2: %3")
                                  .arg(QLatin1String(name), value ? QStringLiteral("yes") : QStringLiteral("no"),
                                       QLatin1String(libmpv().error_string(rc))));
    }
}

void MpvCore::setDouble(const char *name, double value)
{
    if (const int rc = libmpv().set_property(m_handle, name, MPV_FORMAT_DOUBLE, &value); rc < 0) {
        throw VideoStateError(QStringLiteral("libmpv refused %1 = %2: %3")
                                  .arg(QLatin1String(name), formatVideoNumber(value), QLatin1String(libmpv().error_string(rc))));
    }
}

std::optional<QString> MpvCore::readString(const char *name) const
{
    char *text = libmpv().get_property_string(m_handle, name);
    if (!text)
        return std::nullopt;
    // Copied first, because the text is libmpv's allocation and has to go back through libmpv's
    // own free.
    QString value = QString::fromUtf8(text);
    libmpv().free(text);
    return value;
}
