// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up timer for bench/idle/run.
//
//   bench_idle_wait_mapped [--size WxH] [--name NAME] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// Watches the root window (SubstructureNotify) before it starts PROGRAM, and every top-level window
// created on it (StructureNotify: under a window manager the map is reported to the window and its
// frame, not to the root), so no map can be missed; the clock starts in the child just before
// execvp and stops when the X server reports that a top-level window of PROGRAM (its _NET_WM_PID)
// was mapped, optionally of size WxH and named NAME. It then prints one line to stdout,
//
//   PID MILLISECONDS WINDOW_ID
//
// and stays PROGRAM's parent: it forwards TERM/INT/HUP to it and exits with its status. PROGRAM
// is killed if this helper dies (PR_SET_PDEATHSIG). Exit status 3 when no such window is mapped
// in time or PROGRAM ends first.

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t childPid = 0;

double seconds(const timespec &t) {
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double monotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return seconds(now);
}

void forward(int signal) {
    if (childPid > 0)
        kill(childPid, signal);
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: bench_idle_wait_mapped [--size WxH] [--name NAME] "
                         "[--timeout SECONDS] -- PROGRAM [ARGS...]\n");
    std::exit(2);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// The property as bytes; empty when absent.
std::string property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr);
    std::string value;
    if (reply && reply->type != XCB_ATOM_NONE)
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     std::size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

} // namespace

int main(int argc, char *argv[]) {
    int width = -1, height = -1;
    const char *name = nullptr;
    double timeout = 30;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc)
            usage();
        if (arg == "--size") {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2)
                usage();
        } else if (arg == "--name") {
            name = argv[++i];
        } else if (arg == "--timeout") {
            timeout = std::atof(argv[++i]);
        } else {
            usage();
        }
    }
    if (i >= argc)
        usage();
    char **command = argv + i;

    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_idle_wait_mapped: cannot connect to the X display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int s = 0; s < screenNumber; ++s)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::fprintf(stderr, "bench_idle_wait_mapped: cannot watch the root window\n");
        std::free(error);
        return 2;
    }
    // The checked request was a round trip: the selection is active from here on.
    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");

    // The child writes its exec time here; a failing exec reports errno through the pipe.
    auto *execTime = static_cast<timespec *>(
        mmap(nullptr, sizeof(timespec), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    int execPipe[2];
    if (execTime == MAP_FAILED || pipe2(execPipe, O_CLOEXEC) != 0) {
        std::perror("bench_idle_wait_mapped");
        return 2;
    }
    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("bench_idle_wait_mapped: fork");
        return 2;
    }
    if (pid == 0) {
        close(execPipe[0]);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        clock_gettime(CLOCK_MONOTONIC, execTime);
        execvp(command[0], command);
        const int error = errno;
        (void)!write(execPipe[1], &error, sizeof error);
        _exit(127);
    }
    childPid = pid;
    struct sigaction action {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);

    close(execPipe[1]);
    int execError = 0;
    ssize_t got;
    do
        got = read(execPipe[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    close(execPipe[0]);
    if (got == sizeof execError) {
        std::fprintf(stderr, "bench_idle_wait_mapped: cannot run %s: %s\n", command[0],
                     std::strerror(execError));
        waitpid(pid, nullptr, 0);
        return 2;
    }
    const double started = seconds(*execTime);

    const double deadline = monotonicNow() + timeout;
    bool found = false;
    double mappedAt = 0;
    xcb_window_t window = 0;
    while (!found) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            if (xcb_connection_has_error(c)) {
                std::fprintf(stderr, "bench_idle_wait_mapped: lost the X connection\n");
                break;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                childPid = 0;
                std::fprintf(stderr, "bench_idle_wait_mapped: %s ended before mapping a window\n",
                             command[0]);
                return 3;
            }
            const double left = deadline - monotonicNow();
            if (left <= 0)
                break;
            pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
            // Short sleeps only so that an early end of the child is noticed.
            poll(&fd, 1, left < 0.05 ? int(left * 1000) + 1 : 50);
            continue;
        }
        const double now = monotonicNow();
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            // Under a window manager a top-level window is mapped inside the manager's frame, and
            // its MapNotify goes to the frame and to the window itself, not to the root: watch
            // every new top-level window for its own. The manager maps it only after it has seen
            // the map request, which comes after this selection.
            const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
            if (create->parent == root && !create->override_redirect) {
                const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, create->window, XCB_CW_EVENT_MASK, &structure);
                xcb_flush(c);
            }
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
            const bool topLevel = map->event == root || map->event == map->window;
            if (topLevel && !map->override_redirect) {
                const std::string pidBytes = property(c, map->window, netWmPid, XCB_ATOM_CARDINAL);
                bool match = pidBytes.size() == 4 && *reinterpret_cast<const std::uint32_t *>(
                                                         pidBytes.data()) == std::uint32_t(pid);
                if (match && width > 0) {
                    xcb_get_geometry_reply_t *geometry =
                        xcb_get_geometry_reply(c, xcb_get_geometry(c, map->window), nullptr);
                    match = geometry && geometry->width == width && geometry->height == height;
                    std::free(geometry);
                }
                if (match && name) {
                    std::string title = property(c, map->window, netWmName, utf8);
                    if (title.empty())
                        title = property(c, map->window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
                    match = title == name;
                }
                if (match) {
                    found = true;
                    mappedAt = now;
                    window = map->window;
                }
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    if (!found) {
        std::fprintf(stderr, "bench_idle_wait_mapped: no matching window was mapped in %g s\n",
                     timeout);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 3;
    }
    std::printf("%d %.2f 0x%x\n", int(pid), (mappedAt - started) * 1000.0, unsigned(window));
    std::fflush(stdout);

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    childPid = 0;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
