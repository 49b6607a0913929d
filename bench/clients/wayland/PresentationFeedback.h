// SPDX-FileCopyrightText: 2026 Riflessi
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

struct wl_callback;
struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_surface;
struct wp_presentation;
struct wp_presentation_feedback;

// When the compositor showed a surface's content (the presentation-time
// protocol) and when it drew it (a frame callback: the compositor's "done",
// stamped in milliseconds of its monotonic clock), asked on the game's own
// Wayland connection, on an event queue of the bench's, so that Qt never sees
// the replies. Both belong to the surface's next commit.
class PresentationFeedback
{
public:
    struct Result
    {
        bool presented = false; // false: the content was never shown (discarded)
        qint64 at = 0;          // ns, on the compositor's presentation clock
        qint64 refreshNs = 0;   // the output's refresh period; 0 when unknown
        quint32 flags = 0;      // wp_presentation_feedback kind flags
    };

    // On this process's Wayland connection. Nothing, with the reason in *why,
    // when the platform is not Wayland or the compositor lacks the protocol.
    static std::unique_ptr<PresentationFeedback> open(QString *why);
    ~PresentationFeedback();
    PresentationFeedback(const PresentationFeedback &) = delete;
    PresentationFeedback &operator=(const PresentationFeedback &) = delete;

    // Whether the presentation clock is CLOCK_MONOTONIC, the bench's own.
    bool isMonotonic() const;
    // Now on the presentation clock (ns), whichever the compositor chose.
    qint64 now() const;
    // Asks when the surface's next commit is shown, and when it is drawn;
    // returns the answers' index.
    std::size_t request(wl_surface *surface);
    // Runs the event loop until every answer asked for has come, or timeoutMs.
    bool collect(int timeoutMs);
    const std::vector<std::optional<Result>> &results() const { return results_; }
    // The compositor's "done" time of each commit asked for (ms, its clock's
    // low 32 bits).
    const std::vector<std::optional<quint32>> &drawn() const { return drawn_; }

private:
    struct Pending;

    PresentationFeedback() = default;
    static void global(void *data, wl_registry *registry, quint32 name, const char *interface,
                       quint32 version);
    static void globalRemoved(void *data, wl_registry *registry, quint32 name);
    static void clockId(void *data, wp_presentation *presentation, quint32 clock);
    static void syncOutput(void *data, wp_presentation_feedback *feedback,
                           struct wl_output *output);
    static void presented(void *data, wp_presentation_feedback *feedback, quint32 secondsHigh,
                          quint32 secondsLow, quint32 nanoseconds, quint32 refresh,
                          quint32 sequenceHigh, quint32 sequenceLow, quint32 flags);
    static void discarded(void *data, wp_presentation_feedback *feedback);
    static void frameDone(void *data, wl_callback *callback, quint32 time);

    wl_display *display_ = nullptr;
    wl_event_queue *queue_ = nullptr;
    wl_display *wrapper_ = nullptr;
    wl_registry *registry_ = nullptr;
    wp_presentation *presentation_ = nullptr;
    std::optional<quint32> clock_;
    std::vector<std::optional<Result>> results_;
    std::vector<std::optional<quint32>> drawn_;
    std::vector<std::unique_ptr<Pending>> pending_;
};
