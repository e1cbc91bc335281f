#pragma once

#include <QString>

#include <atomic>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

struct mpv_handle;
struct mpv_render_context;
struct mpv_render_param;

// Owns one libmpv core and its one render context. Shared between the controller (UI thread)
// and the video item's renderer (render thread): the core is destroyed only when both have let
// go, and always after its render context, as libmpv requires.
class MpvCore
{
public:
    // Creates and initialises a core with the given option pairs; throws on failure.
    static std::shared_ptr<MpvCore> create(const std::initializer_list<std::pair<const char *, const char *>> &options);
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;

    mpv_handle *handle() const { return m_handle; }

    // Commands and properties; a refusal throws VideoStateError with libmpv's reason.
    void command(std::initializer_list<const char *> args);
    void setString(const char *name, const QString &value);
    void setFlag(const char *name, bool value);
    void setDouble(const char *name, double value);
    // The property's text form; nothing when libmpv has none.
    std::optional<QString> readString(const char *name) const;

    // At most one render context per core; nullptr when one exists already or libmpv refuses.
    mpv_render_context *createRenderContext(mpv_render_param *params);
    // The video item announces a render context that is made later on another thread, so
    // that opening a file waits for it.
    void expectRenderContext(bool expected) { m_expected = expected; }
    bool awaitingRenderContext();
    // Frees the render context (on the thread whose graphics context it needs).
    void freeRenderContext(mpv_render_context *context);

private:
    explicit MpvCore(mpv_handle *handle) : m_handle(handle) {}

    mpv_handle *m_handle = nullptr;
    std::mutex m_mutex;
    mpv_render_context *m_renderContext = nullptr;
    std::atomic_bool m_expected = false;
};
