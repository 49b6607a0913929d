// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "support/TestMain.h"

#include "board/form/ControlDeclaration.h"
#include "board/form/Form.h"

#include "board/controls/Frame.h"
#include "board/paint/DevicePixels.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <memory>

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

// The Windows style, counting how often it is asked for a group box's frame.
class CountingStyle : public QProxyStyle
{
public:
    CountingStyle() : QProxyStyle(QStringLiteral("Windows")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element == PE_FrameGroupBox)
            ++frames;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    mutable int frames = 0;
};

} // namespace

// What a frame shows after a change is what a frame drawn afresh shows; at a
// fractional scale the Windows style's frame lies on the rule's edges.
class FrameTest : public QObject
{
    Q_OBJECT

private slots:
    void changedLookMatchesAFreshOne_data();
    void changedLookMatchesAFreshOne();
    void shadedFrameWholeAtAScale_data();
    void shadedFrameWholeAtAScale();
    void styleLearntOncePerStyleAndPalette();
};

void FrameTest::changedLookMatchesAFreshOne_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("widthChange");
    QTest::addColumn<QString>("counter");

    QTest::newRow("unchanged") << "Frame1" << 0 << "0";
    QTest::newRow("title") << "Riquadro" << 0 << "0";
    QTest::newRow("size") << "Frame1" << -40 << "0";
    QTest::newRow("counter inside") << "Frame1" << 0 << "17";
}

void FrameTest::changedLookMatchesAFreshOne()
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

    // Drawn once, then changed and drawn again.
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

// The Windows style's frame, Qt's shaded rectangle, drawn at a fractional
// scale onto an image of the frame's device pixels: each of its four sides
// on the image's edge (the top one where the frame begins, beside the
// title), and the title drawn. An 11-pixel font puts the frame's top 6
// pixels down, where at 125 % and 225 % the style's own bottom line fell a
// row past the frame (as under Wine), for some heights.
void FrameTest::shadedFrameWholeAtAScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("height");

    for (const qreal scale : {1.25, 1.3, 1.5, 1.75, 2.25, 2.5})
        for (const int height : {353, 354, 355, 356})
            QTest::addRow("%d %%, %d pixels tall", qRound(scale * 100), height) << scale << height;
}

void FrameTest::shadedFrameWholeAtAScale()
{
    QFETCH(qreal, scale);
    QFETCH(int, height);
    const std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    QVERIFY(windows);
    QWidget window;
    Frame frame(&window);
    frame.setStyle(windows.get());
    QFont font = frame.font();
    font.setPixelSize(11);
    frame.setFont(font);
    frame.setTitle(QStringLiteral("Frame1"));
    frame.setGeometry(8, 24, 449, height);

    QImage image(QSize(DevicePixels::edge(449, scale), DevicePixels::edge(height, scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    frame.render(&image, QPoint(), QRegion(), {});

    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = DevicePixels::rect(
        windows->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &frame),
        scale);
    const int top = DevicePixels::edge(
        windows->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &frame)
            .top(),
        scale);
    const int right = image.width() - 1, bottom = image.height() - 1;
    const auto drawn = [&](int x, int y) { return qAlpha(image.pixel(x, y)) == 255; };
    for (int x = 0; x <= right; ++x) {
        QVERIFY2(drawn(x, bottom), qPrintable(QStringLiteral("bottom line at x %1").arg(x)));
        if (x < title.left() || x > title.right())
            QVERIFY2(drawn(x, top), qPrintable(QStringLiteral("top line at x %1").arg(x)));
    }
    for (int y = top; y <= bottom; ++y) {
        QVERIFY2(drawn(0, y), qPrintable(QStringLiteral("left line at y %1").arg(y)));
        QVERIFY2(drawn(right, y), qPrintable(QStringLiteral("right line at y %1").arg(y)));
    }
    int ink = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    QVERIFY2(ink > title.width(), "no title");
}

// At a fractional scale the frame asks how the style draws its frame (one
// frame on a probe image); with the Windows style it then draws the frame
// itself. Changes of look (here its title) ask no more, until the palette
// changes.
void FrameTest::styleLearntOncePerStyleAndPalette()
{
    auto &toolkit = *qobject_cast<Toolkit *>(QCoreApplication::instance());
    CountingStyle style;
    Form form(toolkit, framedForm);
    auto *frame = form.findChild<QGroupBox *>(QStringLiteral("Frame1"));
    frame->setStyle(&style);
    QImage image(DevicePixels::rect(form.rect(), 1.25).size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1.25);
    const auto draw = [&] {
        form.render(&image);
        QCoreApplication::processEvents();
    };

    for (const char *title : {"Frame1", "Riquadro", "Frame2"}) {
        frame->setTitle(QString::fromLatin1(title));
        draw();
    }
    QCOMPARE(style.frames, 1);

    QPalette palette = frame->palette();
    palette.setColor(QPalette::Light, Qt::white);
    frame->setPalette(palette);
    draw();
    frame->setTitle(QStringLiteral("Frame1"));
    draw();
    QCOMPARE(style.frames, 2);
}

RIFLESSI_TEST_MAIN(FrameTest)
#include "FrameTest.moc"
