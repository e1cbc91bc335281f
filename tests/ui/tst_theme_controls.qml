import QtQuick
import QtTest
import ZxrStudy.Core
import ZxrStudy.Appearance

Item {
    id: root
    width: 600
    height: 400

    ThemeModeButton { id: button; x: 10; y: 10 }
    ThemeModeCard { id: card; x: 10; y: 80; width: 420 }

    TestCase {
        name: "ThemeControls"
        when: windowShown

        function init() {
            AppPalette.animationMs = 0;
            verify(ThemeController.setMode(ThemeController.Light));
        }

        function cleanup() {
            ThemeController.setMode(ThemeController.System);
        }

        function test_headerButtonFlipsBetweenLightAndDark() {
            compare(button.objectName, "header_theme_mode_button");
            compare(button.iconName, "sun");
            compare(button.toolTipText, "Giao diện: Sáng. Chuyển sang Tối.");
            compare(AppPalette.dark, false);

            mouseClick(button);
            compare(ThemeController.mode, ThemeController.Dark);
            compare(button.iconName, "moon");
            compare(button.toolTipText, "Giao diện: Tối. Chuyển sang Sáng.");
            compare(AppPalette.dark, true);
            compare(AppPalette.surface, Qt.color("#211D1D"));

            mouseClick(button);
            compare(ThemeController.mode, ThemeController.Light);
            compare(AppPalette.surface, Qt.color("#FFFFFF"));
            compare(Notice.active, false);
        }

        function test_headerButtonFromAutomaticGoesToTheOpposite() {
            verify(ThemeController.setMode(ThemeController.System));
            compare(button.iconName, "auto");
            const expected = ThemeController.systemDark ? ThemeController.Light : ThemeController.Dark;
            verify(button.toolTipText.indexOf("Giao diện: Tự động. Chuyển sang ") === 0);
            mouseClick(button);
            compare(ThemeController.mode, expected);
        }

        function test_profileCardSelectsEachMode_data() {
            return [
                { tag: "automatic", key: "system", mode: ThemeController.System, text: "Theo cài đặt giao diện của thiết bị" },
                { tag: "dark", key: "dark", mode: ThemeController.Dark, text: "Luôn sử dụng giao diện tối" },
                { tag: "light", key: "light", mode: ThemeController.Light, text: "Luôn sử dụng giao diện sáng" }
            ];
        }

        function test_profileCardSelectsEachMode(data) {
            verify(findChild(card, "profile_theme_mode_selector"));
            if (data.key === "light")
                verify(ThemeController.setMode(ThemeController.Dark));
            const segment = findChild(card, "theme_mode_segment_" + data.key);
            verify(segment);
            mouseClick(segment);
            compare(ThemeController.mode, data.mode);
            compare(segment.selected, true);
            compare(ThemeController.modeDescription, data.text);
        }
    }
}
