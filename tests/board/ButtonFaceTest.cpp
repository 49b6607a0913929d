// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/controls/CommandButton.h"
#include "board/paint/Colors.h"

#include <QImage>
#include <QTest>

namespace {

QColor rgb(ColorValue value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont laneFont(int pixelSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A lane-like button: its own face, a letter in a given font.
struct Lane
{
    CommandButton button;

    Lane(const QFont &font, const QString &letter, ColorValue color)
    {
        button.resize(89, 81);
        button.setFont(font);
        button.setText(letter);
        button.setGraphical(true);
        button.setBackColor(color);
    }

    QImage face() { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

} // namespace

// What a graphical button's own face shows follows every change of colour,
// caption and font.
class ButtonFaceTest : public QObject
{
    Q_OBJECT

private slots:
    void faceShowsTheChange_data();
    void faceShowsTheChange();
    void colourComesBackExactly();
    void captionReadsOnItsFace_data();
    void captionReadsOnItsFace();
};

void ButtonFaceTest::faceShowsTheChange_data()
{
    QTest::addColumn<QFont>("fontAfter");
    QTest::addColumn<QString>("letterAfter");
    QTest::addColumn<ColorValue>("colorAfter");

    const QFont letter = laneFont(27, QFont::Bold);
    QTest::newRow("colour") << letter << "W" << LitColor;
    QTest::newRow("caption") << letter << "S" << IdleColor;
    QTest::newRow("font size") << laneFont(12, QFont::Bold) << "W" << IdleColor;
    QTest::newRow("font weight") << laneFont(27, QFont::Normal) << "W" << IdleColor;
}

void ButtonFaceTest::faceShowsTheChange()
{
    QFETCH(QFont, fontAfter);
    QFETCH(QString, letterAfter);
    QFETCH(ColorValue, colorAfter);

    Lane before(laneFont(27, QFont::Bold), QStringLiteral("W"), IdleColor);
    Lane fresh(fontAfter, letterAfter, colorAfter);
    QVERIFY(before.face() != fresh.face());

    // The same button, changed after it was painted, shows what a button
    // made that way shows.
    before.face();
    before.button.setFont(fontAfter);
    before.button.setText(letterAfter);
    before.button.setBackColor(colorAfter);
    QCOMPARE(before.face(), fresh.face());
}

void ButtonFaceTest::colourComesBackExactly()
{
    Lane lane(laneFont(27, QFont::Bold), QStringLiteral("K"), IdleColor);
    const QImage idle = lane.face();
    QCOMPARE(idle.pixelColor(10, 10), rgb(IdleColor));

    lane.button.setBackColor(LitColor);
    const QImage lit = lane.face();
    QCOMPARE(lit.pixelColor(10, 10), rgb(LitColor));

    // Back and forth, as a lane goes: each face as it was first painted.
    for (int i = 0; i < 3; ++i) {
        lane.button.setBackColor(IdleColor);
        QCOMPARE(lane.face(), idle);
        lane.button.setBackColor(LitColor);
        QCOMPARE(lane.face(), lit);
    }
}

void ButtonFaceTest::captionReadsOnItsFace_data()
{
    QTest::addColumn<QColor>("schemeText");
    QTest::addColumn<ColorValue>("face");
    QTest::addColumn<QColor>("ink");

    // A dark scheme's light text on the lanes' light grey and red: black there.
    const QColor light(0xFC, 0xFC, 0xFC);
    QTest::newRow("dark scheme, grey") << light << IdleColor << QColor(Qt::black);
    QTest::newRow("dark scheme, red") << light << LitColor << QColor(Qt::black);
    // Where the scheme's own colour reads (4.5:1 at least), it stays.
    const QColor dark(0x23, 0x26, 0x29);
    QTest::newRow("light scheme, grey") << dark << IdleColor << dark;
    // Breeze's dark grey text on red is 3.8:1: black there too.
    QTest::newRow("light scheme, red") << dark << LitColor << QColor(Qt::black);
    QTest::newRow("blue on grey, 4.7:1") << QColor(Qt::blue) << IdleColor << QColor(Qt::blue);
    // A dark face takes white where the scheme's dark text does not read.
    QTest::newRow("dark text, dark face") << dark << ColorValue(0x400000) << QColor(Qt::white);
}

// The letter on a lane's own face is drawn in a colour that reads on it,
// whatever colour scheme the desktop gives.
void ButtonFaceTest::captionReadsOnItsFace()
{
    QFETCH(QColor, schemeText);
    QFETCH(ColorValue, face);
    QFETCH(QColor, ink);

    Lane lane(laneFont(27, QFont::Bold), QStringLiteral("W"), face);
    QPalette palette = lane.button.palette();
    palette.setColor(QPalette::ButtonText, schemeText);
    lane.button.setPalette(palette);
    const QImage image = lane.face();
    QCOMPARE(image.pixelColor(10, 10), rgb(face));
    int inked = 0;
    for (int y = 20; y < 60; ++y)
        for (int x = 25; x < 64; ++x)
            inked += image.pixelColor(x, y) == ink;
    QVERIFY2(
        inked > 20,
        qPrintable(QStringLiteral("%1 pixels of %2 in the letter").arg(inked).arg(ink.name())));
}

RIFLESSI_TEST_MAIN(ButtonFaceTest)
#include "ButtonFaceTest.moc"
