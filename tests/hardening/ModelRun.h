// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "LaneModel.h"
#include "ModelEvent.h"

#include "support/Board.h"

#include <QList>

#include <optional>

// One randomized game played on a real Form1 and on the model side by side.
class ModelRun
{
public:
    struct Setup
    {
        quint64 randomSeed = 0; // the interval draws of both sides
        int boxAnswer = 0;      // what verdict boxes return until an AnswerOk event
    };

    struct Divergence
    {
        qsizetype index; // of the event after which both sides differ
        QString difference;
    };

    explicit ModelRun(const Setup &setup);
    ModelRun(const ModelRun &) = delete;
    ModelRun &operator=(const ModelRun &) = delete;

    const LaneModel &model() const { return model_; }

    // Applies the event to the window and to the model. Ticks of a stopped
    // timer and events after the end are skipped on both sides.
    void apply(const ModelEvent &event);
    // Empty when the window and the model agree on every lane, both counters,
    // the verdict boxes and the end.
    QString difference();

    // Plays `events` on a fresh game and returns the first divergence, if any.
    static std::optional<Divergence> replay(const Setup &setup, const QList<ModelEvent> &events);

private:
    void realKey(char16_t code);

    Board board_;
    LaneModel model_;
};
