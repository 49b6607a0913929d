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

// A graphical button paints its face from a kept copy; what shows on it must
// still follow every change of colour, caption and font.
class ButtonFaceTest : public QObject
{
    Q_OBJECT

private slots:
    void faceShowsTheChange_data();
    void faceShowsTheChange();
    void colourComesBackExactly();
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

RIFLESSI_TEST_MAIN(ButtonFaceTest)
#include "ButtonFaceTest.moc"
