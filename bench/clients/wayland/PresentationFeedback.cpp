// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#include "clients/wayland/PresentationFeedback.h"

#include "presentation-time-client-protocol.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>
#include <ctime>

// One feedback asked for, and where its answer goes.
struct PresentationFeedback::Pending
{
    PresentationFeedback *owner;
    // An index rather than a pointer, because later requests grow the owner's vectors and may move
    // their elements.
    std::size_t index;
    // This and frame become null once their answer has come and the proxy is destroyed; the
    // destructor releases only those still set.
    struct wp_presentation_feedback *feedback;
    wl_callback *frame;
};

std::unique_ptr<PresentationFeedback> PresentationFeedback::open(QString *why)
{
    if (QGuiApplication::platformName() != QLatin1String("wayland")) {
        *why = QStringLiteral("the platform is %1, not Wayland")
                   .arg(QGuiApplication::platformName());
        return nullptr;
    }
    auto *display = static_cast<wl_display *>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
    if (!display) {
        *why = QStringLiteral("Qt gave no Wayland display");
        return nullptr;
    }
    // From here on an early return lets the destructor release whatever has been made so far.
    std::unique_ptr<PresentationFeedback> feedback(new PresentationFeedback);
    // The display stays Qt's; it is borrowed here and never disconnected.
    feedback->display_ = display;
    feedback->queue_ = wl_display_create_queue(display);
    // A proxy inherits the queue of the one it is made from. Going through a wrapper puts the
    // registry on queue_ from birth; moving it afterwards would leave a moment in which its events
    // could land on the default queue.
    feedback->wrapper_ = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(feedback->wrapper_), feedback->queue_);
    feedback->registry_ = wl_display_get_registry(feedback->wrapper_);
    static const wl_registry_listener listener{&PresentationFeedback::global,
                                               &PresentationFeedback::globalRemoved};
    wl_registry_add_listener(feedback->registry_, &listener, feedback.get());
    // The globals, then the presentation clock sent on binding.
    wl_display_roundtrip_queue(display, feedback->queue_);
    wl_display_roundtrip_queue(display, feedback->queue_);
    if (!feedback->presentation_ || !feedback->clock_) {
        *why = QStringLiteral("the compositor lacks the presentation-time protocol");
        return nullptr;
    }
    return feedback;
}

PresentationFeedback::~PresentationFeedback()
{
    // Proxies go before the queue they are attached to, so queue_ is destroyed last.
    for (const auto &pending : pending_) {
        if (pending->feedback)
            wp_presentation_feedback_destroy(pending->feedback);
        if (pending->frame)
            wl_callback_destroy(pending->frame);
    }
    if (presentation_)
        wp_presentation_destroy(presentation_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (wrapper_)
        wl_proxy_wrapper_destroy(wrapper_);
    if (queue_)
        wl_event_queue_destroy(queue_);
}

bool PresentationFeedback::isMonotonic() const
{
    // False as long as the compositor has not named its clock.
    return clock_ && *clock_ == CLOCK_MONOTONIC;
}

qint64 PresentationFeedback::now() const
{
    timespec at{};
    clock_gettime(clockid_t(clock_.value_or(CLOCK_MONOTONIC)), &at);
    // Widened before multiplying, so the product is 64-bit: 5 s and 20 ns give 5000000020.
    return qint64(at.tv_sec) * 1000000000 + at.tv_nsec;
}

void PresentationFeedback::global(void *data, wl_registry *registry, quint32 name,
                                  const char *interface, quint32)
{
    auto *self = static_cast<PresentationFeedback *>(data);
    // Only the first matching global is bound; a second would overwrite the pointer and leak the
    // proxy.
    if (std::strcmp(interface, wp_presentation_interface.name) != 0 || self->presentation_)
        return;
    self->presentation_ = static_cast<wp_presentation *>(
        wl_registry_bind(registry, name, &wp_presentation_interface, 1));
    static const wp_presentation_listener listener{&PresentationFeedback::clockId};
    // The proxy inherits queue_ from the registry, so the clock event arrives in the second
    // roundtrip of open().
    wp_presentation_add_listener(self->presentation_, &listener, self);
}

void PresentationFeedback::globalRemoved(void *, wl_registry *, quint32) {}

void PresentationFeedback::clockId(void *data, wp_presentation *, quint32 clock)
{
    static_cast<PresentationFeedback *>(data)->clock_ = clock;
}

// Call this before the commit it is to measure. Both vectors get an empty slot at the same index,
// which collect() counts as unanswered until the callbacks fill it.
std::size_t PresentationFeedback::request(wl_surface *surface)
{
    const std::size_t index = results_.size();
    results_.emplace_back();
    drawn_.emplace_back();
    // The frame callback on our queue: through a wrapper of Qt's surface.
    auto *wrapped = static_cast<wl_surface *>(wl_proxy_create_wrapper(surface));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue_);
    wl_callback *frame = wl_surface_frame(wrapped);
    // The wrapper was needed only to create the callback, which keeps queue_ after it is gone.
    wl_proxy_wrapper_destroy(wrapped);
    auto pending = std::make_unique<Pending>(
        Pending{this, index, wp_presentation_feedback(presentation_, surface), frame});
    static const wl_callback_listener frameListener{&PresentationFeedback::frameDone};
    // The listeners hold the address of the Pending itself. It stays put when the unique_ptr moves
    // into pending_ and when that vector grows.
    wl_callback_add_listener(frame, &frameListener, pending.get());
    static const wp_presentation_feedback_listener listener{&PresentationFeedback::syncOutput,
                                                            &PresentationFeedback::presented,
                                                            &PresentationFeedback::discarded};
    wp_presentation_feedback_add_listener(pending->feedback, &listener, pending.get());
    pending_.push_back(std::move(pending));
    return index;
}

void PresentationFeedback::frameDone(void *data, wl_callback *callback, quint32 time)
{
    auto *pending = static_cast<Pending *>(data);
    pending->owner->drawn_[pending->index] = time;
    wl_callback_destroy(callback);
    // Cleared so that the destructor does not destroy the callback again.
    pending->frame = nullptr;
}

void PresentationFeedback::syncOutput(void *, struct wp_presentation_feedback *, wl_output *) {}

void PresentationFeedback::presented(void *data, struct wp_presentation_feedback *feedback,
                                     quint32 secondsHigh, quint32 secondsLow, quint32 nanoseconds,
                                     quint32 refresh, quint32, quint32, quint32 flags)
{
    auto *pending = static_cast<Pending *>(data);
    // The protocol splits the 64-bit seconds in two: high 1 and low 5 make 4294967296 + 5 =
    // 4294967301.
    const qint64 seconds = qint64((quint64(secondsHigh) << 32) | secondsLow);
    pending->owner->results_[pending->index]
        = Result{true, seconds * 1000000000 + qint64(nanoseconds), qint64(refresh), flags};
    wp_presentation_feedback_destroy(feedback);
    pending->feedback = nullptr;
}

void PresentationFeedback::discarded(void *data, struct wp_presentation_feedback *feedback)
{
    auto *pending = static_cast<Pending *>(data);
    // A default Result is still a value, so the slot counts as answered with presented false; an
    // empty one would keep collect() waiting until its timeout.
    pending->owner->results_[pending->index] = Result{};
    wp_presentation_feedback_destroy(feedback);
    pending->feedback = nullptr;
}

// Returns whether every slot was filled, not whether every commit was shown. With nothing
// requested, all_of over empty vectors is true, so it returns true right after the roundtrip. The
// timeout is checked only between steps, so a wait can run past it by a step or more.
bool PresentationFeedback::collect(int timeoutMs)
{
    const auto done = [this] {
        const auto answered = [](const auto &answer) { return bool(answer); };
        return std::all_of(results_.cbegin(), results_.cend(), answered)
            && std::all_of(drawn_.cbegin(), drawn_.cend(), answered);
    };
    QElapsedTimer elapsed;
    elapsed.start();
    // Qt's connection reads the events; the answers wait on our queue.
    wl_display_roundtrip_queue(display_, queue_);
    while (!done() && elapsed.elapsed() < timeoutMs) {
        QTest::qWait(10);
        // This runs the callbacks for events already queued and does not read the socket itself.
        wl_display_dispatch_queue_pending(display_, queue_);
    }
    // Asked afresh, since the last dispatch may have brought the missing answer just as time ran
    // out.
    return done();
}
