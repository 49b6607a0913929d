// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/ControlDeclaration.h"
#include "board/Form.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTest>

namespace {

// A window with a frame and a bordered counter inside it, as on the board.
constexpr ControlDeclaration framed[]{
    {ControlKind::Frame, "Frame1", "Box", "Frame1", 120, 360, 6735, 5295, 0},
    {ControlKind::Label, "Label1", "Frame1", "0", 1560, 4440, 1335, 495, 1, FontChoice::Counter,
     false, FaceColor, false, true, true},
};
constexpr FormDeclaration framedForm{"Box", "Box", 7000, 6000, false, framed, 2};

// A frame's place on its window, as the screen shows it.
QImage shown(Form &form)
{
    const auto *frame = form.findChild<QGroupBox *>(QStringLiteral("Frame1"));
    return form.grab(frame->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// A frame paints from a kept copy of its look once it has been drawn; what
// shows must be what a frame drawn afresh shows, after any change too.
class FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void keptLookMatchesAFreshOne_data();
    void keptLookMatchesAFreshOne();
};

void FrameTest::keptLookMatchesAFreshOne_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("widthChange");
    QTest::addColumn<QString>("counter");

    QTest::newRow("unchanged") << "Frame1" << 0 << "0";
    QTest::newRow("title") << "Riquadro" << 0 << "0";
    QTest::newRow("size") << "Frame1" << -40 << "0";
    QTest::newRow("counter inside") << "Frame1" << 0 << "17";
}

void FrameTest::keptLookMatchesAFreshOne()
{
    QFETCH(QString, title);
    QFETCH(int, widthChange);
    QFETCH(QString, counter);
    auto &toolkit = *qobject_cast<Toolkit *>(QCoreApplication::instance());
    const auto change = [&](Form &form) {
        auto *frame = form.findChild<QGroupBox *>(QStringLiteral("Frame1"));
        frame->setTitle(title);
        frame->resize(frame->width() + widthChange, frame->height());
        form.findChild<QLabel *>(QStringLiteral("Label1"))->setText(counter);
    };

    // Drawn once, kept, then changed and drawn again from what was kept.
    Form used(toolkit, framedForm);
    const QImage first = shown(used);
    QCoreApplication::processEvents();
    change(used);
    shown(used);
    QCoreApplication::processEvents();
    const QImage again = shown(used);

    Form fresh(toolkit, framedForm);
    change(fresh);
    QCOMPARE(again, shown(fresh));
    if (title != QLatin1String("Frame1") || widthChange != 0)
        QVERIFY(again != first);
}

RIFLESSI_TEST_MAIN(FrameTest)
#include "FrameTest.moc"
