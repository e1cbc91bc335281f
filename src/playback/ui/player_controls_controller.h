#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AdaptiveVideoController;
class ExtraVolumeWarningStore;
class PlayerStreamController;

// The holder behind the player's controls: the shown speed, volume and extra volume, and the busy
// flags that let one volume change and one extra-volume change run at a time, read from the
// controller when it is given and again whenever another controller instance is given. Play,
// pause and seeks go to the page's stream driver, which puts seeks through the seek policy.
class PlayerControlsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The page's stream driver; giving it also gives its controller.
    Q_PROPERTY(PlayerStreamController *stream READ stream WRITE setStream NOTIFY streamChanged)
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)
    // Whether the seek buttons, slider and keys may send seeks (the seek policy's lock as shown).
    Q_PROPERTY(bool canSeek READ canSeek WRITE setCanSeek NOTIFY canSeekChanged)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)
    Q_PROPERTY(double speed READ speed NOTIFY speedChanged)
    Q_PROPERTY(QString speedText READ speedText NOTIFY speedChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool volumeBusy READ volumeBusy NOTIFY volumeChanged)
    Q_PROPERTY(bool extraVolume READ extraVolume NOTIFY extraChanged)
    Q_PROPERTY(bool extraBusy READ extraBusy NOTIFY extraChanged)
    Q_PROPERTY(bool supportsExtraVolume READ supportsExtraVolume NOTIFY controllerChanged)
    Q_PROPERTY(QString multiplierText READ multiplierText CONSTANT)
    Q_PROPERTY(bool warningOpen READ warningOpen NOTIFY warningOpenChanged)

public:
    explicit PlayerControlsController(QObject *parent = nullptr);
    // Tests give their own store and multiplier; the app takes both from the registry / config.
    PlayerControlsController(std::shared_ptr<ExtraVolumeWarningStore> store, double multiplier, QObject *parent = nullptr);
    ~PlayerControlsController() override;

    PlayerStreamController *stream() const;
    void setStream(PlayerStreamController *stream);
    QObject *controller() const;
    void setController(QObject *controller);
    bool canSeek() const { return m_canSeek; }
    void setCanSeek(bool canSeek);
    QString userId() const { return m_userId; }
    void setUserId(const QString &userId);

    double speed() const { return m_speed; }
    QString speedText() const;
    double volume() const { return m_volume; }
    bool volumeBusy() const { return m_volumeBusy; }
    bool extraVolume() const { return m_extraVolume; }
    bool extraBusy() const { return m_extraBusy; }
    bool supportsExtraVolume() const;
    QString multiplierText() const;
    bool warningOpen() const { return m_warningOpen; }

    // Pauses while playing, plays otherwise.
    Q_INVOKABLE void togglePlay();
    // A step of `deltaMs` from the shown position (kept within the video), and the slider let go
    // at `valueMs`: sent to the stream driver unless seeking is locked.
    Q_INVOKABLE void seekBy(qint64 deltaMs);
    Q_INVOKABLE void seekToSlider(double valueMs);
    Q_INVOKABLE void chooseSpeed(double speed);
    Q_INVOKABLE void applyVolume(double value);
    // While the slider is dragged: shows the value without applying it.
    Q_INVOKABLE void showVolume(double value);
    Q_INVOKABLE void toggleExtraVolume();
    // Keyboard steps: the volume by `delta` points (kept within 0..100), and mute / unmute back
    // to the volume before muting.
    Q_INVOKABLE void stepVolume(double delta);
    Q_INVOKABLE void toggleMute();
    // The warning dialog's answer: true activates.
    Q_INVOKABLE void answerWarning(bool activate);

    // Texts of the controls.
    // (Members, not statics: QML calls them on an instance.)
    Q_INVOKABLE QString timeText(qint64 ms) const;
    Q_INVOKABLE QString speedLabel(double speed) const;
    Q_INVOKABLE QString volumeIcon(double volume) const;
    Q_INVOKABLE QVariantList speeds() const;

    static constexpr const char *kVolumeFailed = "Không thể thay đổi âm lượng.";
    static constexpr const char *kExtraFailed = "Không thể thay đổi âm lượng tăng cường.";

signals:
    void streamChanged();
    void controllerChanged();
    void canSeekChanged();
    void userIdChanged();
    void speedChanged();
    void volumeChanged();
    void extraChanged();
    void warningOpenChanged();
    // Any control operation shows the controls and restarts their auto-hide.
    void bump();
    void warningRequested();
    void warningAnswered(bool activate);
    // A seek these controls sent to the stream driver, in milliseconds.
    void seekSent(qint64 targetMs);

private:
    void readController();
    void setWarningOpen(bool open);
    void sendSeek(qint64 targetMs);

    QPointer<PlayerStreamController> m_stream;
    QPointer<AdaptiveVideoController> m_controller;
    std::shared_ptr<ExtraVolumeWarningStore> m_store;
    double m_multiplier = 3.0;
    QString m_userId;
    double m_speed = 1.0;
    double m_volume = 100.0;
    double m_volumeBeforeMute = 100.0;
    bool m_extraVolume = false;
    bool m_extraBusy = false;
    bool m_volumeBusy = false;
    bool m_warningOpen = false;
    bool m_canSeek = true;
    bool m_closing = false;
};
