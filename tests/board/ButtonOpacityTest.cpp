// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/controls/CommandButton.h"
#include "board/paint/Colors.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <memory>

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *watched) { watched->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// A lane's repaint paints the lane alone when its face is its own: the frame
// it sits in (a group box, whose title and border the style draws) is not
// painted again beneath it, whatever the style did to the button.
class ButtonOpacityTest : public QObject
{
    Q_OBJECT

private slots:
    void repaintLeavesTheFrame_data();
    void repaintLeavesTheFrame();
};

void ButtonOpacityTest::repaintLeavesTheFrame_data()
{
    QTest::addColumn<ColorValue>("color");
    QTest::addColumn<bool>("styleChangedAfterShow");
    QTest::addColumn<bool>("framePainted");

    // Fusion polishes buttons as see-through when they are first shown, and
    // again when their style changes.
    QTest::newRow("own face, first shown") << LitColor << false << false;
    QTest::newRow("own face, style changed") << IdleColor << true << false;
    // The style's own face may leave pixels to the frame: it is painted first.
    QTest::newRow("style's face") << FaceColor << false << true;
}

void ButtonOpacityTest::repaintLeavesTheFrame()
{
    QFETCH(ColorValue, color);
    QFETCH(bool, styleChangedAfterShow);
    QFETCH(bool, framePainted);

    // Declared first, so that it outlives the button that uses it.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QVERIFY(fusion);
    QWidget window;
    window.resize(200, 160);
    auto *frame = new QGroupBox(QStringLiteral("Frame1"), &window);
    frame->setGeometry(5, 5, 190, 150);
    auto *lane = new CommandButton(frame);
    lane->setGeometry(20, 30, 89, 81);
    lane->setText(QStringLiteral("A"));
    lane->setGraphical(true);
    lane->setBackColor(color);
    if (!styleChangedAfterShow)
        lane->setStyle(fusion.get());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (styleChangedAfterShow)
        lane->setStyle(fusion.get());
    QCoreApplication::processEvents();

    PaintCounter framePaints(frame);
    PaintCounter lanePaints(lane);
    lane->repaint();
    QCOMPARE(lanePaints.paints, 1);
    QCOMPARE(framePaints.paints > 0, framePainted);
}

RIFLESSI_TEST_MAIN(ButtonOpacityTest)
#include "ButtonOpacityTest.moc"
