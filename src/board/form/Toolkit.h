// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include "board/process/ProgramEnd.h"
#include "board/process/RuntimeError.h"

#include <QApplication>

#include <exception>
#include <functional>
#include <memory>

class CloseRequestFilter;
class Form;
class RandomSource;

// The forms toolkit the game runs in: it owns the event loop, delivers every
// event to its handler, provides the services that handlers call (random
// values, the modal message box, End) and reports run-time errors.
//
// Handlers run through deliver(): an error they raise is reported here and
// ends the program; no C++ exception crosses Qt's event loop.
class Toolkit : public QApplication
{
    Q_OBJECT

public:
    using MessageBox = std::function<int(const QString &prompt, int style, const QString &title)>;
    using Ending = std::function<void(int status)>;

    // Message-box style values: the icon, added to 0 for a single OK button.
    static constexpr int Critical = 16;
    static constexpr int Question = 32;
    static constexpr int Exclamation = 48;
    static constexpr int Information = 64;
    static constexpr int OkButton = 1;

    // Where no display can be opened, prints one line on stderr and exits with status 1.
    Toolkit(int &argc, char **argv);
    ~Toolkit() override;

    // Loads the start-up form, shows it and runs the event loop; returns the exit status.
    int run(Form &startUpForm);
    // Ends the process at once with that status, output flushed. Nothing is
    // kept between runs, so the windows and the connection to the display are
    // left to the system rather than taken down one by one: Qt 6.4's Wayland
    // client can hang in that teardown, its window already gone.
    [[noreturn]] static void endProcess(int status);

    // Services.
    void seedFromClock();
    float nextRandom();
    int messageBox(const QString &prompt, int style, const QString &title);
    [[noreturn]] void end();

    // Event delivery.
    template <class Handler> void deliver(Handler &&handler) noexcept;
    // A timer tick: held, not delivered, while a modal message box is open.
    template <class Handler> void deliverTick(Handler &&handler) noexcept;

    bool hasEnded() const { return ended_; }
    int exitStatus() const { return status_; }
    bool isModal() const { return modalDepth_ > 0; }
    // Whether a timer tick's handler is running (not a box that it opened).
    bool isInTick() const { return tickDepth_ > 0 && modalDepth_ == 0; }

    // Test seams: the random source, the message box and what ending does.
    // Game code calls the services the same way either way.
    void setRandomSource(std::unique_ptr<RandomSource> source);
    void setMessageBox(MessageBox messageBox);
    void setEnding(Ending ending);
    // Forgets an earlier end, so that one process can play many games.
    void resetEnd();

    bool notify(QObject *receiver, QEvent *event) override;

Q_SIGNALS:
    // A timer tick's handler has run.
    void tickDelivered();

private:
    template <class Handler> void guarded(Handler &&handler) noexcept;
    int showMessageBox(const QString &prompt, int style, const QString &title);
    void report(const RuntimeError &error) noexcept;
    void finish(int status) noexcept;

    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<CloseRequestFilter> closeRequests_;
    MessageBox messageBox_;
    Ending ending_;
    int modalDepth_ = 0;
    int tickDepth_ = 0;
    int status_ = 0;
    bool ended_ = false;
};

template <class Handler> void Toolkit::guarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (const ProgramEnd &programEnd) {
        finish(programEnd.status());
    } catch (const RuntimeError &error) {
        report(error);
    } catch (const std::exception &error) {
        report(RuntimeError::internal(QString::fromLocal8Bit(error.what())));
    } catch (...) {
        report(RuntimeError::internal(QStringLiteral("unknown exception")));
    }
}

template <class Handler> void Toolkit::deliver(Handler &&handler) noexcept
{
    // Once the program has ended, no handler runs.
    if (!ended_)
        guarded(std::forward<Handler>(handler));
}

template <class Handler> void Toolkit::deliverTick(Handler &&handler) noexcept
{
    if (modalDepth_ != 0)
        return;
    ++tickDepth_;
    deliver(std::forward<Handler>(handler));
    --tickDepth_;
    Q_EMIT tickDelivered();
}
