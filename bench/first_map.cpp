// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Times a program from its start to the mapping of its first top-level window.
//   first_map [-t SECONDS] [-o REPORT] [NAME=VALUE...] PROGRAM [ARG...]
// Watches the root window of $DISPLAY for MapNotify, then starts PROGRAM with the
// NAME=VALUE settings added to its environment only (this tool itself runs unpreloaded
// and on the real clock). Writes "pid PID" at once, then "map MS WINDOW" at the first window, or
// "map none" after the timeout or when the program ends first, to REPORT (default: the
// standard output, which the program shares). It then lets go of the display and stays as
// the program's parent: it passes on SIGTERM, SIGINT and SIGHUP and ends with the
// program's status, so a script ends the program through this tool's pid.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The first window mapped among the events that have arrived (a child of the root: the
// only kind selected), or none.
xcb_window_t mappedWindow(xcb_connection_t* connection) {
    xcb_window_t mapped = XCB_WINDOW_NONE;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if (mapped == XCB_WINDOW_NONE && (event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        }
        std::free(event);
    }
    return mapped;
}

int exitCode(int status) {
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace

int main(int argc, char* argv[]) {
    double timeoutS = 60;
    std::FILE* out = stdout;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        if (std::strcmp(argv[first], "-t") == 0) {
            timeoutS = std::atof(argv[first + 1]);
        } else if (std::strcmp(argv[first], "-o") == 0) {
            // "e": the program does not inherit the report.
            out = std::fopen(argv[first + 1], "we");
            if (out == nullptr) {
                std::perror("first_map: report");
                return 2;
            }
        } else {
            break;
        }
    }
    int program = first;
    while (program < argc && std::strchr(argv[program], '=') != nullptr) {
        ++program;
    }
    if (program >= argc) {
        std::fprintf(
            stderr, "usage: first_map [-t SECONDS] [-o REPORT] [NAME=VALUE...] PROGRAM [ARG...]\n");
        return 2;
    }

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first_map: cannot open the display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Checked, so the selection is in force before the program starts.
    xcb_generic_error_t* error = xcb_request_check(
        connection,
        xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask));
    if (error != nullptr) {
        std::fprintf(stderr, "first_map: cannot watch the root window\n");
        std::free(error);
        return 2;
    }

    // Signals arrive through a descriptor, polled beside the display's.
    sigset_t signals, previous;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGCHLD}) {
        sigaddset(&signals, signal);
    }
    sigprocmask(SIG_BLOCK, &signals, &previous);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::perror("first_map: signalfd");
        return 2;
    }

    const double started = nowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("first_map: fork");
        return 2;
    }
    if (pid == 0) {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        // Should this tool be killed outright, the program goes too.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(xcb_get_file_descriptor(connection));
        for (int i = first; i < program; ++i) {
            putenv(argv[i]);
        }
        execvp(argv[program], argv + program);
        std::perror("first_map: exec");
        _exit(127);
    }
    std::fprintf(out, "pid %d\n", static_cast<int>(pid));
    std::fflush(out);

    const double deadline = started + timeoutS * 1e3;
    bool watching = true;
    const auto report = [&](xcb_window_t mapped) {
        if (mapped != XCB_WINDOW_NONE) {
            std::fprintf(out, "map %.1f 0x%x\n", nowMs() - started, mapped);
        } else {
            std::fprintf(out, "map none\n");
        }
        std::fflush(out);
        // The X server no longer reports to this tool while the program is measured.
        xcb_disconnect(connection);
        watching = false;
    };
    for (;;) {
        pollfd watch[2] = {{signalFd, POLLIN, 0}, {-1, POLLIN, 0}};
        int timeoutMs = -1;
        if (watching) {
            if (const xcb_window_t mapped = mappedWindow(connection); mapped != XCB_WINDOW_NONE) {
                report(mapped);
                continue;
            }
            const double left = deadline - nowMs();
            if (left <= 0 || xcb_connection_has_error(connection)) {
                report(XCB_WINDOW_NONE);
                continue;
            }
            watch[1].fd = xcb_get_file_descriptor(connection);
            timeoutMs = static_cast<int>(left) + 1;
        }
        if (poll(watch, 2, timeoutMs) < 0 && errno != EINTR) {
            std::perror("first_map: poll");
            kill(pid, SIGTERM);
            return 2;
        }
        if ((watch[0].revents & POLLIN) == 0) {
            continue;
        }
        signalfd_siginfo info{};
        if (read(signalFd, &info, sizeof info) != sizeof info) {
            continue;
        }
        if (info.ssi_signo != SIGCHLD) {
            kill(pid, static_cast<int>(info.ssi_signo));
            continue;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (watching) {
                report(XCB_WINDOW_NONE);
            }
            return exitCode(status);
        }
    }
}
