#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

class AdaptiveVideoController;
class ExtraVolumeWarningStore;

// The state behind the player's controls: the shown speed, volume and extra volume, and the busy
// flags that let one volume change and one extra-volume change run at a time. Read from the
// controller when it is given and again whenever another controller instance is given.
class PlayerControlState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)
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
    explicit PlayerControlState(QObject *parent = nullptr);
    // Tests give their own store and multiplier; the app takes both from the registry / config.
    PlayerControlState(std::shared_ptr<ExtraVolumeWarningStore> store, double multiplier, QObject *parent = nullptr);
    ~PlayerControlState() override;

    QObject *controller() const;
    void setController(QObject *controller);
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
    Q_INVOKABLE qint64 stepTarget(qint64 positionMs, qint64 durationMs, qint64 deltaMs) const;
    Q_INVOKABLE qint64 sliderTarget(double valueMs) const;

    static constexpr const char *kVolumeFailed = "Không thể thay đổi âm lượng.";
    static constexpr const char *kExtraFailed = "Không thể thay đổi âm lượng tăng cường.";

signals:
    void controllerChanged();
    void userIdChanged();
    void speedChanged();
    void volumeChanged();
    void extraChanged();
    void warningOpenChanged();
    // Any control operation shows the controls and restarts their auto-hide.
    void bump();
    void warningRequested();
    void warningAnswered(bool activate);

private:
    void readController();
    void setWarningOpen(bool open);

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
    bool m_closing = false;
};
