// Which key asks the player for what: the usual desktop player keys, nothing with Ctrl/Alt/Meta
// (Ctrl+F is find), Escape only while in full screen.
#include "playback/ui/player_keys.h"

#include <QtTest>

// Feeds PlayerKeys::actionFor a key, its modifiers and the full-screen state, and compares the
// action it returns. The function is called without an object, so each row stands alone and no
// player is needed. A combination that isn't the player's must give None.
class TestPlayerKeys : public QObject
{
    Q_OBJECT

private slots:
    void actionFor_data()
    {
        // Keys, modifiers and actions are stored as int, hence the casts in the rows: Qt Test
        // aborts when a value's type differs from its column's or from the one QFETCH asks for.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<int>("action");
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << false << int(PlayerKeys::TogglePlay);
        QTest::newRow("K") << int(Qt::Key_K) << 0 << false << int(PlayerKeys::TogglePlay);
        QTest::newRow("Shift+K") << int(Qt::Key_K) << int(Qt::ShiftModifier) << false << int(PlayerKeys::TogglePlay);
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << true << int(PlayerKeys::StepBack);
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << false << int(PlayerKeys::StepForward);
        // Qt adds KeypadModifier to keys of the number pad, so requiring no modifiers at all would
        // lose these arrows. Shift is let through too, as the row for Shift+K shows.
        QTest::newRow("keypad Right") << int(Qt::Key_Right) << int(Qt::KeypadModifier) << false << int(PlayerKeys::StepForward);
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << false << int(PlayerKeys::VolumeUp);
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << false << int(PlayerKeys::VolumeDown);
        QTest::newRow("M") << int(Qt::Key_M) << 0 << false << int(PlayerKeys::ToggleMute);
        QTest::newRow("F") << int(Qt::Key_F) << 0 << false << int(PlayerKeys::ToggleFullScreen);
        QTest::newRow("F in full screen") << int(Qt::Key_F) << 0 << true << int(PlayerKeys::ToggleFullScreen);
        // Escape is the one key here whose action depends on the full-screen state; F toggles in
        // both.
        QTest::newRow("Escape in full screen") << int(Qt::Key_Escape) << 0 << true << int(PlayerKeys::LeaveFullScreen);
        QTest::newRow("Escape in a window") << int(Qt::Key_Escape) << 0 << false << int(PlayerKeys::None);
        QTest::newRow("Ctrl+F is find") << int(Qt::Key_F) << int(Qt::ControlModifier) << false << int(PlayerKeys::None);
        QTest::newRow("Alt+Left is not a seek") << int(Qt::Key_Left) << int(Qt::AltModifier) << false << int(PlayerKeys::None);
        QTest::newRow("other letter") << int(Qt::Key_J) << 0 << false << int(PlayerKeys::None);
    }

    void actionFor()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, fullScreen);
        QFETCH(int, action);
        QCOMPARE(int(PlayerKeys::actionFor(key, modifiers, fullScreen)), action);
    }
};

QTEST_GUILESS_MAIN(TestPlayerKeys)
#include "tst_player_keys.moc"
