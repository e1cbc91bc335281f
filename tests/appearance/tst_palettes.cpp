/*
 * Checks the colours of the light and dark themes at two levels: plain ThemePalette values, and
 * the AppPalette object that switches between them. The fixed table is read through AppPalette by
 * role name, while derived colours and blending are tested on palette values directly. Switching
 * the theme is animated, so a test that wants the final colour at once sets the duration to 0
 * first, and the one that watches the change lets the event loop run.
 */
#include "appearance/theme/app_palette.h"
#include "appearance/theme/palettes.h"

#include <QtTest>

class TestPalettes : public QObject
{
    Q_OBJECT

private slots:
    void rolesOfBothPalettes_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        // Written out independently of the palette source, so a slip in either shows.
        const QList<QStringList> rows = {
            {"primary", "#E01E24", "#FF6B70"},       {"onPrimary", "#FFFFFF", "#5D0008"},
            {"primaryContainer", "#FDECEA", "#711018"}, {"onPrimaryContainer", "#8F1115", "#FFDAD9"},
            {"secondary", "#337AB7", "#8EC7FF"},     {"onSecondary", "#FFFFFF", "#5D0008"},
            {"surface", "#FFFFFF", "#211D1D"},       {"onSurface", "#212121", "#F2EDED"},
            {"onSurfaceVariant", "#757575", "#CFC5C4"}, {"outline", "#CCCCCC", "#514747"},
            {"error", "#B71C1C", "#FFB4AB"},         {"onError", "#FFFFFF", "#690005"},
            {"errorContainer", "#FDECEA", "#93000A"}, {"onErrorContainer", "#8F1115", "#FFDAD6"},
            {"background", "#F1EDEC", "#171313"},    {"divider", "#CCCCCC", "#514747"},
            {"accent", "#337AB7", "#8EC7FF"},        {"highlight", "#2196F3", "#64B5F6"},
            {"warning", "#B56A00", "#FFB74D"},       {"contactButton", "#2196F3", "#64B5F6"},
            {"onContactButton", "#FFFFFF", "#082F49"}, {"videoBackground", "#000000", "#000000"},
            {"videoSurface", "#4A4A4A", "#4A4A4A"},  {"onVideo", "#FFFFFF", "#FFFFFF"},
            {"onVideoMuted", "#B3FFFFFF", "#B3FFFFFF"}, {"videoControlFill", "#3DFFFFFF", "#3DFFFFFF"},
            {"videoControlDisabled", "#62FFFFFF", "#62FFFFFF"}, {"scrim", "#99000000", "#99000000"},
        };
        // Colours with eight digits are written alpha first: "#99000000" is black with alpha 0x99,
        // or 153 of 255.
        for (const QStringList &row : rows)
            QTest::newRow(qPrintable(row[0])) << row[0] << row[1] << row[2];
    }

    void rolesOfBothPalettes()
    {
        QFETCH(QString, role);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        AppPalette palette(false);
        // With a duration of 0, setDark() takes effect at once. Otherwise the dark comparison
        // below would still see the light colour.
        palette.setAnimationMs(0);
        QCOMPARE(palette.role(role), QColor(light));
        palette.setDark(true);
        QCOMPARE(palette.role(role), QColor(dark));
    }

    void everyRoleIsAPropertyWithAColour()
    {
        AppPalette palette(false);
        // The cast relies on the roles being numbered from 0 without gaps up to kPaletteRoleCount.
        for (int i = 0; i < kPaletteRoleCount; ++i) {
            const QString name = paletteRoleName(PaletteRole(i));
            QVERIFY2(palette.role(name).isValid(), qPrintable(name));
        }
    }

    void extrasDerivedFromASchemeWithoutThem()
    {
        ThemePalette scheme = darkPalette();
        // An invalid colour stands for a scheme that has no tertiary, which makes the warning
        // colour fall back to secondary.
        scheme.set(PaletteRole::tertiary, QColor());
        const ThemePalette derived = withDerivedExtras(scheme);
        QCOMPARE(derived.color(PaletteRole::accent), QColor("#8EC7FF"));
        QCOMPARE(derived.color(PaletteRole::contactButton), QColor("#8EC7FF"));
        // The dark palette's own highlight is #64B5F6, so getting its primary here shows that
        // extras already set are replaced.
        QCOMPARE(derived.color(PaletteRole::highlight), QColor("#FF6B70"));
        QCOMPARE(derived.color(PaletteRole::warning), QColor("#8EC7FF")); // no tertiary: secondary
        QCOMPARE(derived.color(PaletteRole::onContactButton), QColor("#5D0008"));
        QCOMPARE(derived.color(PaletteRole::scrim), QColor("#99000000"));
        QCOMPARE(derived.color(PaletteRole::videoControlFill), QColor("#3DFFFFFF"));

        const ThemePalette withTertiary = withDerivedExtras(lightPalette(), QColor("#102030"));
        QCOMPARE(withTertiary.color(PaletteRole::warning), lightPalette().color(PaletteRole::tertiary));
        // The second argument tints the scrim: its red, green and blue are taken over, while the
        // alpha stays 0x99.
        QCOMPARE(withTertiary.color(PaletteRole::scrim), QColor("#99102030"));
    }

    void themeChangeInterpolatesLinearly()
    {
        const ThemePalette middle = lerpPalette(lightPalette(), darkPalette(), 0.5);
        // surface #FFFFFF -> #211D1D
        const QColor surface = middle.color(PaletteRole::surface);
        // Adding 1 before halving rounds a half up. Red is (255 + 33 + 1) / 2 = 144 and green (255
        // + 29 + 1) / 2 = 142, both exact midpoints.
        QCOMPARE(surface.red(), (255 + 0x21 + 1) / 2);
        QCOMPARE(surface.green(), (255 + 0x1D + 1) / 2);

        AppPalette palette(false);
        palette.setAnimationMs(200);
        palette.setDark(true);
        // This must be read before the event loop runs, since the animation advances there.
        QCOMPARE(palette.surface(), QColor("#FFFFFF")); // starts where it was
        // Waiting runs the event loop; 2000 ms leaves plenty of room for a 200 ms animation on a
        // slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(palette.surface(), QColor("#211D1D"), 2000);
    }
};

QTEST_GUILESS_MAIN(TestPalettes)
#include "tst_palettes.moc"
