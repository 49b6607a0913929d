// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "board/form/Toolkit.h"

#include "board/controls/CommandButton.h"
#include "board/form/Form.h"
#include "board/form/Mnemonic.h"
#include "board/process/CloseRequestFilter.h"
#include "board/process/Diagnostics.h"
#include "board/process/ProcessExit.h"
#include "board/services/ClockRandom.h"

#include "Version.h"

#include <QAbstractButton>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>

#include <algorithm>

namespace {

int &guardStart(int &argc)
{
    qInstallMessageHandler(Diagnostics::startupMessage);
    return argc;
}

QMessageBox::Icon iconFor(int style)
{
    switch (style & 0x70) {
    case Toolkit::Critical:
        return QMessageBox::Critical;
    case Toolkit::Question:
        return QMessageBox::Question;
    case Toolkit::Exclamation:
        return QMessageBox::Warning;
    case Toolkit::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

Toolkit::Toolkit(int &argc, char **argv)
    : QApplication(guardStart(argc), argv), random_(std::make_unique<ClockRandom>())
{
    qInstallMessageHandler(nullptr);
    setApplicationName(QStringLiteral("riflessi"));
    setOrganizationName(QStringLiteral("Riflessi"));
    setApplicationVersion(QStringLiteral(RIFLESSI_VERSION_TEXT));
    setDesktopFileName(QStringLiteral(RIFLESSI_APP_ID));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // The program's icon in its two hand-tuned sizes. The scalable drawing is
    // left to the desktop's icon theme: reading it here would load the SVG
    // module, about half a megabyte, for a title-bar icon.
    setWindowIcon([] {
        QIcon icon(QStringLiteral(":/icons/16x16/it.riflessi.Riflessi.png"));
        icon.addFile(QStringLiteral(":/icons/32x32/it.riflessi.Riflessi.png"));
        return icon;
    }());

    // Closing the board while a modal box is open still ends the program.
    closeRequests_ = std::make_unique<CloseRequestFilter>(
        [this](QWindow *window) {
            const auto widgets = topLevelWidgets();
            return std::any_of(widgets.begin(), widgets.end(), [window](QWidget *widget) {
                return qobject_cast<Form *>(widget) && widget->windowHandle() == window;
            });
        },
        [this](QWindow *) { finish(0); });
    installNativeEventFilter(closeRequests_.get());
}

Toolkit::~Toolkit()
{
    removeNativeEventFilter(closeRequests_.get());
}

int Toolkit::run(Form &startUpForm)
{
    startUpForm.load();
    if (ended_)
        return status_;
    startUpForm.open();
    const int status = exec();
    return ended_ ? status_ : status;
}

void Toolkit::endProcess(int status)
{
    exitProcessAtOnce(status);
}

void Toolkit::seedFromClock()
{
    random_->seedFromClock();
}

float Toolkit::nextRandom()
{
    return random_->next();
}

int Toolkit::messageBox(const QString &prompt, int style, const QString &title)
{
    // Lane ticks are held while the box is open (deliverTick).
    struct Modal
    {
        int &depth;
        explicit Modal(int &d) : depth(d) { ++depth; }
        ~Modal() { --depth; }
    };
    int result = 0;
    {
        const Modal modal(modalDepth_);
        result = messageBox_ ? messageBox_(prompt, style, title)
                             : showMessageBox(prompt, style, title);
    }
    // The program may have ended while the box waited; then nothing more of
    // the handler that opened it runs.
    if (ended_)
        throw ProgramEnd(status_);
    return result;
}

int Toolkit::showMessageBox(const QString &prompt, int style, const QString &title)
{
    // The box belongs to the active window, or else to the first form shown.
    QWidget *owner = activeWindow();
    if (!owner) {
        const auto widgets = topLevelWidgets();
        for (QWidget *widget : widgets) {
            if (qobject_cast<Form *>(widget) && widget->isVisible()) {
                owner = widget;
                break;
            }
        }
    }
    QMessageBox box(iconFor(style), title, prompt, QMessageBox::Ok, owner);
    // The style's own button, drawn from its fractional origin at a
    // fractional scale, can lose its far line past the edge Qt clips it to;
    // a CommandButton draws the same button whole, as the board's are. It
    // takes the stock button's place, text and icon. The text loses the
    // mnemonic some platform themes give it ("&OK"): QMessageBox clicks a
    // button whose mnemonic letter is pressed alone, and the box's keys are
    // left to OK's own (Return, Enter, Space, Escape).
    QAbstractButton *stock = box.button(QMessageBox::Ok);
    auto *ok = new CommandButton(&box);
    ok->setText(withoutMnemonic(stock->text()));
    ok->setIcon(stock->icon());
    box.removeButton(stock);
    delete stock;
    box.addButton(ok, QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // OK is the box's only button, so Escape and the close button answer it too.
    box.setEscapeButton(ok);
    box.exec();
    return OkButton;
}

void Toolkit::end()
{
    throw ProgramEnd(0);
}

void Toolkit::setRandomSource(std::unique_ptr<RandomSource> source)
{
    random_ = source ? std::move(source) : std::make_unique<ClockRandom>();
}

void Toolkit::setMessageBox(MessageBox messageBox)
{
    messageBox_ = std::move(messageBox);
}

void Toolkit::setEnding(Ending ending)
{
    ending_ = std::move(ending);
}

void Toolkit::resetEnd()
{
    ended_ = false;
    status_ = 0;
}

bool Toolkit::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    guarded([&] {
        // Key preview: the window's key handler sees each key press once, before
        // the control it is aimed at. Propagation to parent widgets happens
        // inside QApplication::notify, so this runs once per delivered event.
        if (event->type() == QEvent::KeyPress && receiver->isWidgetType() && !ended_) {
            auto *form = qobject_cast<Form *>(static_cast<QWidget *>(receiver)->window());
            if (form && form->keyPreview()
                && !form->previewKey(*static_cast<const QKeyEvent *>(event))) {
                result = true;
                return;
            }
        }
        result = QApplication::notify(receiver, event);
    });
    return result;
}

void Toolkit::report(const RuntimeError &error) noexcept
{
    Diagnostics::writeLine(QStringLiteral("riflessi: error: %1").arg(error.summary()));
    if (!ended_) {
        try {
            messageBox(QStringLiteral("Riflessi si è fermato per un errore.\n\n%1\n\n"
                                      "Il gioco ora si chiude.")
                           .arg(error.explanation()),
                       Critical, QStringLiteral("Riflessi"));
        } catch (...) {
            // Ending anyway.
        }
    }
    finish(1);
}

void Toolkit::finish(int status) noexcept
{
    if (ended_)
        return;
    ended_ = true;
    status_ = status;
    if (ending_) {
        ending_(status);
        return;
    }
    // Closing the windows must not quit with status 0 behind our back.
    setQuitOnLastWindowClosed(false);
    closeAllWindows();
    exit(status);
}
