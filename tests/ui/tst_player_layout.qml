import QtQuick
import QtTest
import ZxrStudyTest
import ZxrStudy.Core
import ZxrStudy.Playback

// The player page's layout by window width and full screen, and the controls' extra-volume
// warning. Nothing answers at the build's service address, so the page ends on its failure panel;
// the layout around it is what is checked here.
Item {
    id: root
    width: 999
    height: 700

    Component {
        id: navigatorComponent
        AppNavigator {
            anchors.fill: parent
            initialItem: Rectangle { objectName: "home_page"; color: "white" }
        }
    }

    Component {
        id: controlsComponent
        PlayerControls {
            width: 800
            height: 450
        }
    }

    Component {
        id: resumeComponent
        ResumePrompt { positionText: "1:05" }
    }

    Component {
        id: warningComponent
        ExtraVolumeWarningDialog { multiplierText: "3" }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: sessionComponent
        PlayerStreamController {}
    }

    TestCase {
        name: "PlayerLayout"
        when: windowShown

        function find(item, name) {
            if (!item)
                return null;
            if (item.objectName === name)
                return item;
            const kids = item.children || [];
            for (let i = 0; i < kids.length; ++i) {
                const hit = find(kids[i], name);
                if (hit)
                    return hit;
            }
            return null;
        }

        function openPage() {
            const navigator = createTemporaryObject(navigatorComponent, root);
            Router.push("/player", Records.player("101", "KH01", "V1111", "Bài 1"));
            const page = navigator.currentItem;
            compare(page.objectName, "player_screen");
            return page;
        }

        function cleanup() {
            root.width = 999;
            Router.popToHome();
            // The failed extra-volume switch (libmpv is not started here) leaves a notice.
            Notice.dismiss();
        }

        function test_narrowWindowHasTheDrawer() {
            root.width = 999;
            const page = openPage();
            compare(page.width, 999);
            verify(!page.wide);
            verify(find(page, "player_app_bar").visible);
            const contents = find(page, "player_contents_button");
            verify(contents.visible);
            compare(contents.Accessible.name, "Mục lục");
            verify(!find(page, "player_side_panel").visible);
            contents.clicked();
        }

        function test_wideWindowHasThePanel() {
            root.width = 1000;
            const page = openPage();
            compare(page.width, 1000);
            verify(page.wide);
            verify(!find(page, "player_contents_button").visible);
            const panel = find(page, "player_side_panel");
            verify(panel.visible);
            compare(panel.width, 360);
            compare(find(page, "player_area").width, 640);
        }

        function test_fullScreenShowsOnlyThePlayer() {
            root.width = 1200;
            const page = openPage();
            verify(find(page, "player_side_panel").visible);
            page.setFullScreen(true);
            verify(page.fullScreen);
            verify(!find(page, "player_app_bar").visible);
            verify(!find(page, "player_side_panel").visible);
            compare(find(page, "player_area").width, page.width);
            // Back leaves full screen; the page stays.
            page.back();
            verify(!page.fullScreen);
            verify(find(page, "player_app_bar").visible);
            verify(find(page, "player_side_panel").visible);
            compare(Router.depth, 1);
        }

        // The keyboard drives the page as the buttons do: F and Escape for full screen, the arrows
        // ask for the same 10-s steps (and nothing while seeking is locked).
        function test_keyboard() {
            root.width = 1200;
            const page = openPage();
            tryVerify(() => page.activeFocus);
            keyClick(Qt.Key_F);
            verify(page.fullScreen);
            keyClick(Qt.Key_Escape);
            verify(!page.fullScreen);
            keyClick(Qt.Key_F);
            keyClick(Qt.Key_F);
            verify(!page.fullScreen);

            const controls = find(page, "player-controls");
            const seeks = createTemporaryObject(spyComponent, root, { target: controls.stateHolder, signalName: "seekSent" });
            controls.canSeek = false;
            keyClick(Qt.Key_Right);
            compare(seeks.count, 0);
            controls.canSeek = true;
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Left);
            compare(seeks.count, 2);
            // Ctrl+F belongs to find, not to full screen.
            keyClick(Qt.Key_F, Qt.ControlModifier);
            verify(!page.fullScreen);
            compare(Router.depth, 1);
        }

        // The player's dialogs answer Enter with their filled button; the warning's Escape cancels,
        // the resume prompt ignores Escape as it ignores a click outside.
        function test_dialogKeys() {
            const resume = createTemporaryObject(resumeComponent, root);
            const resumed = createTemporaryObject(spyComponent, root, { target: resume, signalName: "answered" });
            resume.open();
            tryVerify(() => resume.opened);
            keyClick(Qt.Key_Escape);
            verify(resume.visible);
            compare(resumed.count, 0);
            keyClick(Qt.Key_Return);
            compare(resumed.count, 1);
            compare(resumed.signalArguments[0][0], true);
            tryVerify(() => !resume.visible);

            const warning = createTemporaryObject(warningComponent, root);
            const answers = createTemporaryObject(spyComponent, root, { target: warning, signalName: "answered" });
            warning.open();
            tryVerify(() => warning.opened);
            keyClick(Qt.Key_Escape);
            compare(answers.count, 1);
            compare(answers.signalArguments[0][0], false);
            tryVerify(() => !warning.visible);
            warning.open();
            tryVerify(() => warning.opened);
            keyClick(Qt.Key_Enter);
            compare(answers.count, 2);
            compare(answers.signalArguments[1][0], true);
        }

        function test_backButtonClosesThePage() {
            const page = openPage();
            compare(Router.depth, 1);
            const back = find(page, "player_back_button");
            compare(back.Accessible.name, "Quay lại");
            back.clicked();
            tryCompare(Router, "depth", 0);
        }

        // The warning comes before the first switch-on of a user, and not again for that user.
        function test_extraVolumeWarningOncePerUser() {
            const session = createTemporaryObject(sessionComponent, root);
            const controls = createTemporaryObject(controlsComponent, root,
                { stream: session, userId: "u-" + Date.now() });
            const toggle = find(controls, "player-extra-volume-toggle");
            // A build whose player has no extra volume (the platform one) does not offer it at all.
            if (!session.controller.supportsExtraVolume) {
                verify(!toggle.visible);
                return;
            }
            verify(toggle.visible);
            compare(toggle.Accessible.name, "Bật âm lượng tăng cường " + controls.stateHolder.multiplierText + "×");
            toggle.clicked();
            const dialog = controls.warningDialog;
            tryCompare(dialog, "opened", true);
            compare(dialog.objectName, "player-extra-volume-warning-dialog");
            // Cancel leaves it off and usable.
            find(dialog.contentItem, "player-extra-volume-warning-cancel").clicked();
            tryCompare(controls.stateHolder, "extraBusy", false);
            verify(!controls.stateHolder.extraVolume);
            verify(toggle.enabled);
            // Activate: remembered for the user, whatever libmpv then says.
            toggle.clicked();
            tryCompare(dialog, "opened", true);
            find(dialog.contentItem, "player-extra-volume-warning-active").clicked();
            tryCompare(controls.stateHolder, "extraBusy", false);
            tryCompare(dialog, "opened", false);
            if (controls.stateHolder.extraVolume)
                toggle.clicked(); // off again, never asks
            tryCompare(controls.stateHolder, "extraBusy", false);
            toggle.clicked();
            wait(50);
            verify(!dialog.opened);
            tryCompare(controls.stateHolder, "extraBusy", false);
        }

        function test_lockedSeekButtons() {
            const session = createTemporaryObject(sessionComponent, root);
            const controls = createTemporaryObject(controlsComponent, root,
                { stream: session, canSeek: false });
            const back = find(controls, "player-seek-back");
            const forward = find(controls, "player-seek-forward");
            verify(!back.enabled);
            verify(!forward.enabled);
            compare(back.toolTipText, "Hết lượt tua");
            compare(forward.toolTipText, "Hết lượt tua");
            controls.canSeek = true;
            compare(back.toolTipText, "\u221210 giây");
            compare(forward.toolTipText, "+10 giây");
            compare(find(controls, "player-play-pause").toolTipText, "Phát");
            compare(find(controls, "player-volume-button").toolTipText, "Âm lượng 100%");
        }
    }
}
