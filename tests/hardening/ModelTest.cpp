// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "EventSource.h"
#include "LaneModel.h"
#include "ModelRun.h"

#include "support/TestMain.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

#include <random>

// Random games played on the real window beside a plain model of the rules;
// after every event both must agree. A divergence is shrunk to a short event
// list and printed with the seed that repeats the run.
class ModelTest : public QObject
{
    Q_OBJECT

private slots:
    void randomGamesAgreeWithTheModel();

private:
    // `events` must already show a divergence under `setup`. `replays` is an output, the number of
    // games played while shrinking.
    static QList<ModelEvent> shrink(const ModelRun::Setup &setup, QList<ModelEvent> events,
                                    int &replays);
};

namespace {

// An unset, empty or non-numeric variable makes toULongLong() clear ok, and the fallback is used.
quint64 numberFromEnvironment(const char *name, quint64 fallback)
{
    bool ok = false;
    const quint64 value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

// Each game takes its seeds, box answer and length from `master` in a fixed order, so one number
// repeats the whole run. EventSource looks at the model alone; as both sides agreed after the
// previous event, its choices fit the window as well.
void ModelTest::randomGamesAgreeWithTheModel()
{
    const quint64 seed = numberFromEnvironment("RIFLESSI_MODEL_SEED",
                                               quint64(QDateTime::currentMSecsSinceEpoch()));
    const quint64 eventsPerRun = numberFromEnvironment("RIFLESSI_MODEL_EVENTS", 250000);
    qInfo("model seed %llu (RIFLESSI_MODEL_SEED=%llu repeats this run)", seed, seed);

    std::mt19937_64 master(seed);
    quint64 played = 0;
    int games = 0, verdicts = 0, endings = 0, hits = 0;
    QSet<QString> titles;
    // The total is checked between games only, and a game has up to 6049 events, so a run can go
    // past eventsPerRun. With 0 no game is played and the checks at the end fail.
    while (played < eventsPerRun) {
        // None of these is 1, so verdict boxes leave the game running until an AnswerOk event.
        static constexpr int answers[] = {0, 2, 7};
        const ModelRun::Setup setup{master(), answers[master() % 3]};
        const int length = 50 + int(master() % 6000);
        EventSource source(master());
        ++games;

        ModelRun run(setup);
        // replay() compares only after an event, so a wrong starting state has to be caught here.
        const QString atLoad = run.difference();
        if (!atLoad.isEmpty())
            QFAIL(qPrintable(QStringLiteral("model seed %1, game %2: after load: %3")
                                 .arg(seed)
                                 .arg(games)
                                 .arg(atLoad)));

        QList<ModelEvent> events;
        while (events.size() < length && !run.model().ended()) {
            events.append(source.next(run.model()));
            run.apply(events.last());
            ++played;
            QString difference = run.difference();
            if (difference.isEmpty())
                continue;

            int replays = 0;
            const QList<ModelEvent> shortest = shrink(setup, events, replays);
            // The shrunk list may show another difference than the long one did, so its own text
            // is fetched for the report.
            const auto shown = ModelRun::replay(setup, shortest);
            QString report
                = QStringLiteral("model seed %1, game %2 (random seed %3, box answer %4): "
                                 "the window and the model differ after %5 events; "
                                 "shrunk in %6 replays to %7 events that show it:\n")
                      .arg(seed)
                      .arg(games)
                      .arg(setup.randomSeed)
                      .arg(setup.boxAnswer)
                      .arg(events.size())
                      .arg(replays)
                      .arg(shortest.size());
            // Repeated events are written once, with their number.
            for (qsizetype i = 0, step = 1; i < shortest.size(); ++step) {
                const QString line = shortest.at(i).describe();
                qsizetype same = 1;
                while (i + same < shortest.size() && shortest.at(i + same).describe() == line)
                    ++same;
                report += same == 1
                    ? QStringLiteral("  %1. %2\n").arg(step).arg(line)
                    : QStringLiteral("  %1. %2 times: %3\n").arg(step).arg(same).arg(line);
                i += same;
            }
            report += QStringLiteral("difference: %1").arg(shown ? shown->difference : difference);
            QFAIL(qPrintable(report));
        }
        verdicts += int(run.model().boxes().size());
        for (const LaneModel::Box &box : run.model().boxes())
            titles.insert(box.title);
        endings += run.model().ended() ? 1 : 0;
        hits += run.model().hits();
    }
    qInfo("%llu events in %d games: %d hits, %d verdict boxes with %d different titles, "
          "%d games ended by OK",
          played, games, hits, verdicts, int(titles.size()), endings);
    // The run reached the states worth comparing.
    QVERIFY(hits > 0);
    // More boxes than ended games means that some game went on after its verdict.
    QVERIFY(verdicts > endings);
    QVERIFY(endings > 0);
}

// Shrinks in two passes, first by class of event and then by position. A shorter list is kept when
// it shows any divergence, not necessarily the one found first. An empty list shows none, so the
// result keeps at least one event.
QList<ModelEvent> ModelTest::shrink(const ModelRun::Setup &setup, QList<ModelEvent> events,
                                    int &replays)
{
    replays = 0;
    // Bounds the work. The class pass looks at it between rounds, so it can go a little over; the
    // chunk pass looks before each replay.
    const int maxReplays = 6000;
    // Keeps `candidate` if it still shows a divergence, cut after the first one.
    const auto keepIfFailing = [&](const QList<ModelEvent> &candidate) {
        ++replays;
        const auto divergence = ModelRun::replay(setup, candidate);
        // Replaces the list that both passes work on, so each later candidate is built from the
        // shorter one.
        if (divergence)
            events = candidate.first(divergence->index + 1);
        return divergence.has_value();
    };

    // First drop whole classes of events at once: every event of one kind and lane.
    for (bool progress = true; progress && replays < maxReplays;) {
        progress = false;
        // A class is kind and lane: "0/3" is every tick of lane 3, "1/0" every RealKey whatever
        // its code. After a success another round runs, because a class needed before may have
        // become removable.
        QSet<QString> classes;
        for (const ModelEvent &event : std::as_const(events))
            classes.insert(QStringLiteral("%1/%2").arg(int(event.kind)).arg(event.lane));
        for (const QString &eventClass : std::as_const(classes)) {
            QList<ModelEvent> candidate;
            for (const ModelEvent &event : std::as_const(events)) {
                if (QStringLiteral("%1/%2").arg(int(event.kind)).arg(event.lane) != eventClass)
                    candidate.append(event);
            }
            // A class that an earlier cut in this round already removed gives a candidate of equal
            // size, which is not worth a replay.
            if (candidate.size() < events.size() && keepIfFailing(candidate))
                progress = true;
        }
    }

    // Then remove chunks, halving the chunk, while the divergence remains.
    for (qsizetype chunk = events.size() / 2; chunk >= 1 && replays < maxReplays;) {
        bool removed = false;
        // After a removal `start` stays, because the following events have moved into its place.
        for (qsizetype start = 0; start < events.size() && replays < maxReplays;) {
            QList<ModelEvent> candidate = events;
            candidate.remove(start, qMin(chunk, events.size() - start));
            if (keepIfFailing(candidate))
                removed = true;
            else
                start += chunk;
        }
        // A chunk that removed something is tried again while it is at most half the list.
        // Otherwise it shrinks: chunk 8 with 5 events left becomes 2. At chunk 1 a pass without a
        // removal sets 0 and ends the loop.
        if (!removed || chunk > events.size() / 2)
            chunk = chunk > 1 ? qMin(chunk / 2, qMax<qsizetype>(events.size() / 2, 1)) : 0;
    }
    return events;
}

RIFLESSI_TEST_MAIN(ModelTest)
#include "ModelTest.moc"
