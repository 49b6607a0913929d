// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

// riflessi-board-scan: judges a grab of the real board at a scale. Reads the
// client area as the screen shows it (a PNG in device pixels) and checks, for
// each control of the declared board, that its border is found along at
// least 90 % of its expected length, that a lane's own face is exactly its
// colour out to its bevel, that captions are not cut at their control's
// edge, and that the client area's size follows DevicePixels' rule. Prints
// one line for each failure and exits 1 if there was one.
//
//   riflessi-board-scan board IMAGE SCALE [lit|resampled]
//     lit: a lane is red; resampled: a compositor scaled the program's
//     whole-number buffer to SCALE (the size within a pixel of the rule's,
//     the bevel at least one pixel deep, the face exact a pixel further in)
//   riflessi-board-scan focus FOCUSED UNFOCUSED SCALE   (the mark on Check6)
//   riflessi-board-scan counter IMAGE SCALE LABEL       (its caption whole)
//   riflessi-board-scan box IMAGE                       (a message box whole)
//   riflessi-board-scan edges IMAGE SCALE   (prints how far in each button's and
//     counter's outermost line lies from the rule's edge, side by side)
//
// Places are where the rule puts them; a border may lie up to a few device
// pixels inside its control's edge, as styles draw them, and one outside
// where a compositor's scaling blurs it. The outermost line of every button
// and counter lies on the rule's edge (within a pixel where a compositor
// scaled the buffer): controls side by side start on the same pixel.

#include "board/form/ControlDeclaration.h"
#include "board/form/Form1Declaration.h"
#include "board/paint/DevicePixels.h"

#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <type_traits>

namespace {

constexpr double Needed = 0.9;
constexpr int Contrast = 24;
constexpr int FrameContrast = 12;
constexpr QRgb Lit = 0xFFFF0000;
constexpr QRgb Idle = 0xFFC0C0C0;

int failures = 0;

void fail(const QString &what)
{
    std::printf("FAIL %s\n", qPrintable(what));
    ++failures;
}

bool differs(QRgb a, QRgb b, int by = Contrast)
{
    return qAbs(qRed(a) - qRed(b)) >= by || qAbs(qGreen(a) - qGreen(b)) >= by
        || qAbs(qBlue(a) - qBlue(b)) >= by;
}

struct Control
{
    QString name;
    QRect logical; // client pixels
    ControlKind kind;
};

// The declared controls in client pixels (parents' places added).
QList<Control> controls()
{
    const FormDeclaration &form = form1Declaration();
    QList<Control> list;
    QPoint frame;
    for (int i = 0; i < form.controlCount; ++i) {
        const ControlDeclaration &d = form.controls[i];
        if (d.kind == ControlKind::Timer)
            continue;
        QRect r(d.left / TwipsPerPixel, d.top / TwipsPerPixel, d.width / TwipsPerPixel,
                d.height / TwipsPerPixel);
        if (QString::fromUtf8(d.parent) != QString::fromUtf8(form.name))
            r.translate(frame);
        else
            frame = r.topLeft();
        list.append({QString::fromUtf8(d.name), r, d.kind});
    }
    return list;
}

class Scan
{
public:
    // The grab is judged by the pixel ratio as the game's Qt holds it:
    // BOARD_SCAN_QT names that Qt's version when it is not this program's
    // (the game installed in another Debian release).
    Scan(const QImage &image, qreal scale)
        : image_(image.convertToFormat(QImage::Format_RGB32)),
          scale_(scale),
          qt_(QVersionNumber::fromString(
              qEnvironmentVariable("BOARD_SCAN_QT", QLatin1String(qVersion()))))
    {}

    QRgb at(int x, int y) const
    {
        if (!image_.rect().contains(x, y))
            return qRgb(0, 0, 0);
        return image_.pixel(x, y);
    }

    QRect device(const QRect &logical) const { return DevicePixels::rect(logical, scale_, qt_); }
    int px(qreal logical) const { return qMax(1, qRound(logical * scale_)); }

    // The share of positions along a vertical (or horizontal) line segment
    // where the line, or the line beside it further in, is `ink`.
    static int distance(QRgb a, QRgb b)
    {
        return qMax(qAbs(qRed(a) - qRed(b)),
                    qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
    }

    template <typename Ink>
    double coverage(bool vertical, int line, int step, int from, int to, Ink ink) const
    {
        if constexpr (std::is_invocable_v<Ink, QRgb>)
            return coverage(vertical, line, step, from, to,
                            [&](QRgb a, QRgb b) { return ink(a) || ink(b); });
        else
            return pairCoverage(vertical, line, step, from, to, ink);
    }

    template <typename Ink>
    double pairCoverage(bool vertical, int line, int step, int from, int to, Ink ink) const
    {
        int found = 0, length = 0;
        for (int p = from; p < to; ++p) {
            const int x0 = vertical ? line : p, y0 = vertical ? p : line;
            const int x1 = vertical ? line + step : p, y1 = vertical ? p : line + step;
            if (hidden(x0, y0))
                continue;
            ++length;
            if (ink(at(x0, y0), at(x1, y1)))
                ++found;
        }
        return length > 0 ? double(found) / length : 0;
    }

    // The best line for one side of `r` within `depth` pixels inward (and one
    // outward): its coverage by pixels unlike `background`.
    double side(const QRect &r, char which, int depth, QRgb background, int *where = nullptr,
                int by = Contrast) const
    {
        // A line drawn across two pixels with antialiasing has its ink
        // shared between them: the pair's ink adds up.
        const auto ink = [&](QRgb a, QRgb b) {
            return distance(a, background) + distance(b, background) >= by;
        };
        double best = 0;
        for (int d = -1; d <= depth; ++d) {
            double c = 0;
            int line = 0;
            switch (which) {
            case 'L':
                line = r.left() + d;
                c = coverage(true, line, 1, r.top(), r.bottom() + 1, ink);
                break;
            case 'R':
                line = r.right() - d;
                c = coverage(true, line, -1, r.top(), r.bottom() + 1, ink);
                break;
            case 'T':
                line = r.top() + d;
                c = coverage(false, line, 1, r.left(), r.right() + 1, ink);
                break;
            case 'B':
                line = r.bottom() - d;
                c = coverage(false, line, -1, r.left(), r.right() + 1, ink);
                break;
            }
            if (c > best) {
                best = c;
                if (where)
                    *where = line;
            }
        }
        return best;
    }

    // How far in from its edge (negative: out) each side of `r` has its
    // outermost line, by the same measure as side(); depth + 1 where none.
    std::array<int, 4> edges(const QRect &r, int depth, QRgb background) const
    {
        std::array<int, 4> found{};
        const auto ink = [&](QRgb a) { return distance(a, background) >= FrameContrast; };
        for (int s = 0; s < 4; ++s) {
            found[s] = depth + 1;
            for (int d = -1; d <= depth; ++d) {
                double c = 0;
                switch ("LRTB"[s]) {
                case 'L':
                    c = coverage(true, r.left() + d, 0, r.top() + 3, r.bottom() - 2, ink);
                    break;
                case 'R':
                    c = coverage(true, r.right() - d, 0, r.top() + 3, r.bottom() - 2, ink);
                    break;
                case 'T':
                    c = coverage(false, r.top() + d, 0, r.left() + 3, r.right() - 2, ink);
                    break;
                case 'B':
                    c = coverage(false, r.bottom() - d, 0, r.left() + 3, r.right() - 2, ink);
                    break;
                }
                if (c >= Needed) {
                    found[s] = d;
                    break;
                }
            }
        }
        return found;
    }

    // The outermost line of each side of `r` on the rule's edge, as every
    // bordered control draws it at scale 1: a style's button and a lane's
    // own face side by side start on the same pixel. Within a pixel where a
    // compositor scaled the buffer.
    void onEdges(const QString &name, const QRect &r, int depth, QRgb background) const
    {
        const auto found = edges(r, depth, background);
        for (int s = 0; s < 4; ++s)
            if (resampled_ ? qAbs(found[s]) > 1 : found[s] != 0)
                fail(QStringLiteral("%1: %2 line %3 px in from the rule's edge")
                         .arg(name, QString(QChar("LRTB"[s])))
                         .arg(found[s]));
    }

    // Every side of `r` bordered.
    void box(const QString &name, const QRect &r, int depth, QRgb background,
             int by = Contrast) const
    {
        for (char which : {'L', 'R', 'T', 'B'}) {
            const double c = side(r, which, depth, background, nullptr, by);
            if (c < Needed)
                fail(QStringLiteral("%1: %2 border found along %3 % of its length")
                         .arg(name, QString(QChar(which)), QString::number(qRound(c * 100))));
        }
    }

    // The bounding box of pixels unlike `background` in `r`.
    QRect inkBox(const QRect &r, QRgb background, int by = Contrast) const
    {
        QRect ink;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (differs(at(x, y), background, by))
                    ink |= QRect(x, y, 1, 1);
        return ink;
    }

    // A caption in `inside` (a control's room within its border): present,
    // and touching no edge of that room, where the control's clip would cut it.
    void caption(const QString &name, const QRect &inside, QRgb fill) const
    {
        // Text is dark on a light fill: far from it, unlike a style's shading.
        const QRect ink = inkBox(inside, fill, 96);
        if (ink.isEmpty()) {
            fail(name + QStringLiteral(": no caption"));
            return;
        }
        if (ink.left() <= inside.left() || ink.right() >= inside.right()
            || ink.top() <= inside.top() || ink.bottom() >= inside.bottom())
            fail(QStringLiteral("%1: caption at %2,%3 %4x%5 reaches the edge of %6,%7 %8x%9")
                     .arg(name)
                     .arg(ink.x())
                     .arg(ink.y())
                     .arg(ink.width())
                     .arg(ink.height())
                     .arg(inside.x())
                     .arg(inside.y())
                     .arg(inside.width())
                     .arg(inside.height()));
    }

    // A lane button with its own face: the outer ring (the default button's
    // dark ring, then the two-pixel bevel) unlike the face on every side, and
    // the face's first pixel inside the bevel exactly the face's colour.
    void ownFace(const QString &name, const QRect &r, QRgb face, bool isDefault) const
    {
        const int ring = isDefault ? DevicePixels::lineWidth(scale_, qt_) : 0;
        // A compositor's scaling of a whole-number buffer may thin the
        // two-pixel bevel to one, and let the face begin a pixel further in.
        const int bevel = resampled_ ? 1 : 2;
        const auto notFace = [&](QRgb c) { return differs(c, face, 1); };
        const auto isFace = [&](QRgb c) { return !differs(c, face, 1); };
        for (int d = 0; d < ring + bevel; ++d) {
            const QRect in = r.adjusted(d, d, -d, -d);
            const double sides[]
                = {coverage(true, in.left(), 0, in.top() + 1, in.bottom(), notFace),
                   coverage(true, in.right(), 0, in.top() + 1, in.bottom(), notFace),
                   coverage(false, in.top(), 0, in.left() + 1, in.right(), notFace),
                   coverage(false, in.bottom(), 0, in.left() + 1, in.right(), notFace)};
            for (int s = 0; s < 4; ++s)
                if (sides[s] < Needed)
                    fail(QStringLiteral("%1: border %2 px deep on side %3 found along %4 %")
                             .arg(name)
                             .arg(d)
                             .arg(QString(QChar("LRTB"[s])))
                             .arg(qRound(sides[s] * 100)));
        }
        const int face0 = ring + (resampled_ ? 3 : 2);
        const QRect in = r.adjusted(face0, face0, -face0, -face0);
        const double sides[] = {coverage(true, in.left(), 0, in.top(), in.bottom() + 1, isFace),
                                coverage(true, in.right(), 0, in.top(), in.bottom() + 1, isFace),
                                coverage(false, in.top(), 0, in.left(), in.right() + 1, isFace),
                                coverage(false, in.bottom(), 0, in.left(), in.right() + 1, isFace)};
        for (int s = 0; s < 4; ++s)
            if (sides[s] < 1)
                fail(QStringLiteral("%1: face %2 beside its border on side %3 along only %4 %")
                         .arg(name, QString::number(face & 0xFFFFFF, 16).toUpper(),
                              QString(QChar("LRTB"[s])), QString::number(sides[s] * 100, 'f', 1)));
    }

    // Controls that lie over a border being judged (the lane buttons over the
    // frame's top line): the border's length excludes them.
    void setCovering(const QList<QRect> &covering) { covering_ = covering; }
    void setResampled(bool resampled) { resampled_ = resampled; }
    bool resampled() const { return resampled_; }
    bool hidden(int x, int y) const
    {
        for (const QRect &r : covering_)
            if (r.contains(x, y))
                return true;
        return false;
    }

    const QImage &image() const { return image_; }
    qreal scale() const { return scale_; }
    const QVersionNumber &qt() const { return qt_; }

private:
    QImage image_;
    qreal scale_;
    QVersionNumber qt_;
    QList<QRect> covering_;
    bool resampled_ = false;
};

QImage load(const QString &path)
{
    QImage image(path);
    if (image.isNull()) {
        std::fprintf(stderr, "riflessi-board-scan: cannot read %s\n", qPrintable(path));
        std::exit(2);
    }
    return image;
}

int scanBoard(Scan &scan, bool litWanted)
{
    int lit = 0;
    const FormDeclaration &form = form1Declaration();
    const QSize expected(
        DevicePixels::edge(form.clientWidth / TwipsPerPixel, scan.scale(), scan.qt()),
        DevicePixels::edge(form.clientHeight / TwipsPerPixel, scan.scale(), scan.qt()));
    const QSize off = scan.image().size() - expected;
    if (scan.resampled() ? qAbs(off.width()) > 1 || qAbs(off.height()) > 1
                         : scan.image().size() != expected)
        fail(QStringLiteral("client area %1x%2, not %3x%4 by the rule")
                 .arg(scan.image().width())
                 .arg(scan.image().height())
                 .arg(expected.width())
                 .arg(expected.height()));

    // The frame's background, at a spot away from every control.
    const QRgb background = scan.at(scan.px(440), scan.px(300));
    const int band = scan.px(3) + 1;
    for (const Control &c : controls()) {
        const QRect r = scan.device(c.logical);
        switch (c.kind) {
        case ControlKind::Frame: {
            // The box lies below the title: its top line within the title's
            // height. Its lines are a light grey, close to the window's.
            QList<QRect> inside;
            for (const Control &other : controls())
                if (other.kind != ControlKind::Frame)
                    inside.append(scan.device(other.logical));
            scan.setCovering(inside);
            scan.box(c.name, r, scan.px(24), background, FrameContrast);
            int topLine = r.top();
            scan.side(r, 'T', scan.px(24), background, &topLine, FrameContrast);
            scan.setCovering({});
            // Where the top line has a gap (the Windows style runs it through
            // the title's middle), the title is in the gap, clear of the
            // frame's top edge; otherwise it is above the line.
            // The line's row: the one near topLine whose first piece is longest.
            const auto pieceLength = [&](int y) {
                int x = r.left() + 1;
                while (x < r.right() && differs(scan.at(x, y), background, FrameContrast))
                    ++x;
                return x;
            };
            int lineRow = topLine;
            for (int y = topLine - 1; y <= topLine + 1; ++y)
                if (pieceLength(y) > pieceLength(lineRow))
                    lineRow = y;
            const auto onLine
                = [&](int x) { return differs(scan.at(x, lineRow), background, FrameContrast); };
            // The line's first piece, then the gap up to where it goes on
            // (a run of ink longer than a glyph's).
            int gapLeft = -1, gapRight = -1;
            const int far = r.left() + scan.px(120);
            int x = r.left() + 1;
            while (x < far && onLine(x))
                ++x;
            // Fusion's line starts at a rounded corner a pixel or two long;
            // the Windows style's runs a few pixels before the title.
            if (x - r.left() > scan.px(5) && x - r.left() <= scan.px(16)) {
                gapLeft = x;
                for (int run = 0; x < far; ++x) {
                    run = onLine(x) ? run + 1 : 0;
                    if (run >= scan.px(12)) {
                        gapRight = x - run;
                        break;
                    }
                }
            }
            if (gapLeft >= 0 && gapRight - gapLeft >= scan.px(20))
                scan.caption(
                    c.name + QStringLiteral(" title"),
                    QRect(gapLeft, r.top(), gapRight - gapLeft + 1, 2 * (topLine - r.top()) + 2),
                    background);
            else
                scan.caption(c.name + QStringLiteral(" title"),
                             QRect(r.left(), r.top(), scan.px(60), qMax(2, topLine - r.top() - 1)),
                             background);
            break;
        }
        case ControlKind::Label:
            scan.box(c.name, r, band, background);
            scan.onEdges(c.name, r, band, background);
            scan.caption(c.name, r.adjusted(band, band, -band, -band), background);
            break;
        case ControlKind::CheckBox: {
            // The indicator: at the control's left, no wider than 16 client pixels.
            const QRect room(r.left(), r.top(), qMin(r.width(), scan.px(16)), r.height());
            const QRect ink = scan.inkBox(room, background);
            if (ink.width() < scan.px(8) || ink.height() < scan.px(8))
                fail(QStringLiteral("%1: no indicator box").arg(c.name));
            else
                scan.box(c.name, ink, 1, background);
            break;
        }
        case ControlKind::CommandButton: {
            // The face beside the caption, inside any border: a lane's own
            // face is exactly red or light grey, the style's anything else.
            const int in = scan.px(4) + 1;
            const QRgb fill = scan.at(r.left() + in, r.center().y());
            const bool isLane = c.name != QLatin1String("Command7");
            if (isLane && fill == Lit)
                ++lit;
            // An own face is held to the rule's edges by its bevel's depth
            // (its outer light line may be the background's colour); the
            // style's button by its outermost line.
            if (isLane && (fill == Lit || fill == Idle)) {
                scan.ownFace(c.name, r, fill, c.name == QLatin1String("Command1"));
            } else {
                scan.box(c.name, r, band, background);
                scan.onEdges(c.name, r, band, background);
            }
            if (c.name == QLatin1String("Command6") && !litWanted && fill != Idle)
                fail(QStringLiteral("Command6: face %1, not C0C0C0 at start")
                         .arg(QString::number(fill & 0xFFFFFF, 16)));
            // The caption, clear of a border up to a few pixels deep.
            scan.caption(c.name, r.adjusted(in, in, -in, -in), fill);
            break;
        }
        case ControlKind::Timer:
            break;
        }
    }
    if (litWanted && lit == 0)
        fail(QStringLiteral("no lane FF0000"));
    return failures ? 1 : 0;
}

// The focus mark: what differs between the board with the first control
// focused and without, around Check6, is a box bordered on every side.
int scanFocus(const Scan &focused, const Scan &unfocused)
{
    QRect check6;
    for (const Control &c : controls())
        if (c.name == QLatin1String("Check6"))
            check6 = focused.device(c.logical).adjusted(-3, -3, 3, 3);
    QRect mark;
    for (int y = check6.top(); y <= check6.bottom(); ++y)
        for (int x = check6.left(); x <= check6.right(); ++x)
            if (differs(focused.at(x, y), unfocused.at(x, y), 8))
                mark |= QRect(x, y, 1, 1);
    if (mark.width() < focused.px(8) || mark.height() < focused.px(8)) {
        fail(QStringLiteral("Check6: no focus mark"));
        return 1;
    }
    if (mark.left() <= check6.left() || mark.right() >= check6.right() || mark.top() <= check6.top()
        || mark.bottom() >= check6.bottom())
        fail(QStringLiteral("Check6: focus mark reaches the edge of its room"));
    for (char which : {'L', 'R', 'T', 'B'}) {
        const bool vertical = which == 'L' || which == 'R';
        const int line = which == 'L' ? mark.left()
            : which == 'R'            ? mark.right()
            : which == 'T'            ? mark.top()
                                      : mark.bottom();
        const int step = which == 'L' || which == 'T' ? 1 : -1;
        const int from = vertical ? mark.top() : mark.left();
        const int to = vertical ? mark.bottom() + 1 : mark.right() + 1;
        // A position counts where the mark is on it or beside it along the
        // line: a dotted mark (the Windows style's) is whole too.
        const auto marked = [&](int p) {
            for (int d = 0; d <= 1; ++d) {
                const int x = vertical ? line + d * step : p, y = vertical ? p : line + d * step;
                if (differs(focused.at(x, y), unfocused.at(x, y), 8))
                    return true;
            }
            return false;
        };
        int found = 0;
        for (int p = from; p < to; ++p)
            if (marked(p) || (p > from && marked(p - 1)) || (p + 1 < to && marked(p + 1)))
                ++found;
        const double c = double(found) / (to - from);
        if (c < Needed)
            fail(QStringLiteral("Check6: focus mark's %1 side found along %2 % of its length")
                     .arg(QString(QChar(which)))
                     .arg(qRound(c * 100)));
    }
    return failures ? 1 : 0;
}

int scanCounter(const Scan &scan, const QString &name, int digits)
{
    const QRgb background = scan.at(scan.px(440), scan.px(300));
    for (const Control &c : controls()) {
        if (c.name != name)
            continue;
        const QRect r = scan.device(c.logical);
        const int band = scan.px(3) + 1;
        scan.box(name, r, band, background);
        const QRect inside = r.adjusted(band, band, -band, -band);
        scan.caption(name, inside, background);
        // As many glyphs as digits: columns of ink separated by clear columns.
        int glyphs = 0;
        bool inGlyph = false;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            bool ink = false;
            for (int y = inside.top(); y <= inside.bottom() && !ink; ++y)
                ink = differs(scan.at(x, y), background);
            if (ink && !inGlyph)
                ++glyphs;
            inGlyph = ink;
        }
        if (glyphs != digits)
            fail(QStringLiteral("%1: %2 glyphs, not %3").arg(name).arg(glyphs).arg(digits));
    }
    return failures ? 1 : 0;
}

// A message box: its content clear of the window's edges, and an OK button
// found as a bordered box in its lower part.
int scanBox(const Scan &scan)
{
    const QRect all = scan.image().rect();
    const QRgb background = scan.at(2, 2);
    // The Windows style sets the buttons on a band of their own colour
    // below the text: each part is judged on its own background.
    const QRgb tint = scan.at(2, all.bottom() - 2);
    if (differs(tint, background, 4)) {
        int split = all.bottom() - 2;
        while (split > 0 && !differs(scan.at(2, split - 1), tint, 4))
            --split;
        const QImage upper = scan.image().copy(0, 0, all.width(), split - 1);
        const QImage lower = scan.image().copy(0, split + 2, all.width(), all.height() - split - 2);
        const QRect text = Scan(upper, 1).inkBox(upper.rect().adjusted(1, 1, -1, 0), background);
        const Scan buttons(lower, 1);
        const QRect button = buttons.inkBox(lower.rect().adjusted(1, 0, -1, -1), tint);
        if (text.isEmpty() || text.left() <= 1 || text.top() <= 1 || text.right() >= all.right() - 1
            || text.width() < scan.px(48) || text.height() < scan.px(16))
            fail(QStringLiteral("message box: icon and text missing or cut (ink %1,%2 %3x%4)")
                     .arg(text.x())
                     .arg(text.y())
                     .arg(text.width())
                     .arg(text.height()));
        if (button.isEmpty() || button.left() <= 1 || button.right() >= all.right() - 1
            || button.bottom() >= lower.height() - 2)
            fail(QStringLiteral("message box: OK button missing or cut"));
        else
            buttons.box(QStringLiteral("message box button"), button, 1, tint);
        return failures ? 1 : 0;
    }
    const QRect ink = scan.inkBox(all.adjusted(1, 1, -1, -1), background);
    if (ink.isEmpty()) {
        fail(QStringLiteral("message box: empty"));
        return 1;
    }
    if (ink.left() <= 1 || ink.top() <= 1 || ink.right() >= all.right() - 1
        || ink.bottom() >= all.bottom() - 1)
        fail(QStringLiteral("message box: content cut at its edge (ink %1,%2 %3x%4 in %5x%6)")
                 .arg(ink.x())
                 .arg(ink.y())
                 .arg(ink.width())
                 .arg(ink.height())
                 .arg(all.width())
                 .arg(all.height()));
    // The button: the lowest band of ink, a box whose four sides are whole.
    int bottom = ink.bottom();
    int top = bottom;
    while (top > ink.top()) {
        bool any = false;
        for (int x = ink.left(); x <= ink.right() && !any; ++x)
            any = differs(scan.at(x, top - 1), background);
        if (!any)
            break;
        --top;
    }
    const QRect band(ink.left(), top, ink.width(), bottom - top + 1);
    const QRect button = scan.inkBox(band, background);
    scan.box(QStringLiteral("message box button"), button, 1, background);
    // Above the button: an icon at the left and the text beside it.
    const QRect upper
        = scan.inkBox(QRect(ink.left(), ink.top(), ink.width(), top - ink.top() - 1), background);
    if (upper.width() < button.width() || upper.height() < scan.px(16))
        fail(QStringLiteral("message box: no icon and text above the button"));
    return failures ? 1 : 0;
}

// Where each bordered control's outermost line lies from the rule's edge, per side.
int scanEdges(const Scan &scan)
{
    const QRgb background = scan.at(scan.px(440), scan.px(300));
    for (const Control &c : controls()) {
        if (c.kind != ControlKind::Label && c.kind != ControlKind::CommandButton)
            continue;
        const QRect r = scan.device(c.logical);
        const auto e = scan.edges(r, scan.px(3) + 1, background);
        std::printf("%s %d,%d %dx%d L%+d R%+d T%+d B%+d\n", qPrintable(c.name), r.x(), r.y(),
                    r.width(), r.height(), e[0], e[1], e[2], e[3]);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("board") && (args.size() == 3 || args.size() == 4)) {
        Scan scan(load(args[1]), args[2].toDouble());
        scan.setResampled(args.value(3) == QLatin1String("resampled"));
        return scanBoard(scan, args.value(3) == QLatin1String("lit"));
    }
    if (mode == QLatin1String("focus") && args.size() == 4)
        return scanFocus(Scan(load(args[1]), args[3].toDouble()),
                         Scan(load(args[2]), args[3].toDouble()));
    if (mode == QLatin1String("counter") && args.size() == 5)
        return scanCounter(Scan(load(args[1]), args[2].toDouble()), args[3], args[4].toInt());
    if (mode == QLatin1String("edges") && args.size() == 3)
        return scanEdges(Scan(load(args[1]), args[2].toDouble()));
    if (mode == QLatin1String("box") && args.size() == 2)
        return scanBox(Scan(load(args[1]), 1));
    std::fprintf(stderr,
                 "usage: riflessi-board-scan board IMAGE SCALE [lit] | focus "
                 "FOCUSED UNFOCUSED SCALE | counter IMAGE SCALE LABEL DIGITS | box IMAGE | edges "
                 "IMAGE SCALE\n");
    return 2;
}
