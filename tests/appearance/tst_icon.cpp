#include "appearance/kit/card_surface.h"
#include "appearance/kit/icon.h"
#include "appearance/kit/icon_shapes.h"

#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>

namespace {

// Every symbol name the pages write as a literal: in `name`, `iconName` or `leadingIcon`
// bindings (a conditional one may run on to the next lines) and in the functions that pick one.
QMap<QString, QString> namesInPages()
{
    static const QRegularExpression binding(
        QStringLiteral("(?:^|[^.\\w])(?:iconName|name|leadingIcon)\\s*:\\s*([^\\n]*(?:\\n\\s*[?:][^\\n]*)*)"));
    static const QRegularExpression picker(QStringLiteral("function \\w*[iI]con\\w*\\([^)]*\\)\\s*\\{([^}]*)\\}"));
    static const QRegularExpression literal(QStringLiteral("\"([^\"]+)\""));
    QMap<QString, QString> names; // name -> a file that uses it
    QDirIterator it(QStringLiteral(ZXR_SOURCE_DIR), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpression *expression : {&binding, &picker}) {
            for (const QRegularExpressionMatch &m : expression->globalMatch(text)) {
                for (const QRegularExpressionMatch &l : literal.globalMatch(m.captured(1)))
                    names.insert(l.captured(1), QDir(QStringLiteral(ZXR_SOURCE_DIR)).relativeFilePath(path));
            }
        }
    }
    return names;
}

QImage painted(const QString &name, const QColor &color, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Icon::paintSymbol(painter, name, color, image.size());
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// The one symbol set and its painter: every symbol a page names exists and paints in its colour,
// and a painted item (symbols, card faces) shows a new picture whenever its look changes, though
// pictures are shared between items and kept between frames.
class TstIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The scene graph every machine has; the pictures are the same on the OpenGL one.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void pagesNameKnownSymbols_data()
    {
        QTest::addColumn<QString>("name");
        const QMap<QString, QString> names = namesInPages();
        QVERIFY(names.size() > 20);
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            QTest::addRow("%s (%s)", qPrintable(it.key()), qPrintable(it.value())) << it.key();
        // Chosen in C++ by the volume control.
        for (const char *name : {"volume-off", "volume-low", "volume-high"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void pagesNameKnownSymbols()
    {
        QFETCH(QString, name);
        QVERIFY2(iconShape(name), qPrintable(name));
    }

    void symbolsPaintInTheirColour_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : iconNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void symbolsPaintInTheirColour()
    {
        QFETCH(QString, name);
        const QColor color(0x33, 0x66, 0xcc);
        const QImage image = painted(name, color, 48);
        int covered = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() == 255) {
                    ++covered;
                    // A cut leaves a rounding step of the premultiplied picture.
                    QVERIFY2(std::abs(pixel.red() - color.red()) <= 1 && std::abs(pixel.green() - color.green()) <= 1
                                 && std::abs(pixel.blue() - color.blue()) <= 1,
                             qPrintable(pixel.name()));
                }
            }
        }
        // Even the thinnest symbol (a chevron) covers a few percent of its square.
        QVERIFY2(covered > image.width() * image.height() / 40, qPrintable(QString::number(covered)));
    }

    void unknownSymbolPaintsNothing()
    {
        QVERIFY(!iconShape(u"no-such-symbol"));
        const QImage image = painted(QStringLiteral("no-such-symbol"), Qt::black, 24);
        QImage blank(24, 24, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        QCOMPARE(image, blank);
    }

    void lookChangeShowsNewPicture_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("symbol colour") << "Icon" << QByteArray("color") << QVariant(QColor(Qt::red));
        QTest::newRow("symbol colour's alpha") << "Icon" << QByteArray("color") << QVariant(QColor(0x33, 0x66, 0xcc, 97));
        QTest::newRow("symbol name") << "Icon" << QByteArray("name") << QVariant(QStringLiteral("moon"));
        QTest::newRow("symbol size") << "Icon" << QByteArray("size") << QVariant(32.0);
        QTest::newRow("card colour") << "CardSurface" << QByteArray("color") << QVariant(QColor(Qt::yellow));
        QTest::newRow("card radius") << "CardSurface" << QByteArray("radius") << QVariant(12.0);
        QTest::newRow("card raised") << "CardSurface" << QByteArray("elevation") << QVariant(2.0);
        QTest::newRow("card band") << "CardSurface" << QByteArray("bandHeight") << QVariant(20.0);
    }
    void lookChangeShowsNewPicture()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(120, 120);
        QQuickItem *item = nullptr;
        if (type == u"Icon") {
            auto *icon = new Icon(window.contentItem());
            icon->setName(QStringLiteral("sun"));
            icon->setColor(QColor(0x33, 0x66, 0xcc));
            item = icon;
        } else {
            auto *card = new CardSurface(window.contentItem());
            card->setColor(QColor(0x22, 0x22, 0x22));
            card->setShadowColor(QColor(0, 0, 0, 80));
            card->setPenumbraColor(QColor(0, 0, 0, 40));
            card->setBandColor(Qt::blue);
            card->setSize(QSizeF(80, 80));
            item = card;
        }
        item->setPosition(QPointF(10, 10));
        if (type == u"Icon")
            item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage before = window.grabWindow();

        const QVariant old = item->property(property);
        QVERIFY(item->setProperty(property, value));
        if (type == u"Icon")
            item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
        const QImage changed = window.grabWindow();
        QVERIFY(changed != before);

        // Back to the first look: the shared picture of that look, not the last one painted.
        QVERIFY(item->setProperty(property, old));
        if (type == u"Icon")
            item->setSize(QSizeF(item->implicitWidth(), item->implicitHeight()));
        QCOMPARE(window.grabWindow(), before);
    }
};

QTEST_MAIN(TstIcon)
#include "tst_icon.moc"
