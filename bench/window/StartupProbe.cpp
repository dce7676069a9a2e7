// Starts a program and reports, in milliseconds from the exec, when its first window is mapped and painted,
// and how much processor time the window's own process (its main thread) had used by then.
// Usage: startup_probe X Y RRGGBB [X Y RRGGBB ...] -- program [args...]
// The window counts as painted once every given client pixel shows its colour. The processor time
// comes from the window's _NET_WM_PID, so a wrapper such as /usr/bin/time does not count; on a busy
// machine it moves far less than the times from the exec, which include waiting for a processor.
#include <xcb/xcb.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Probe {
    int x, y;
    unsigned rgb;
};

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

unsigned pixelAt(xcb_connection_t* conn, xcb_window_t window, int x, int y)
{
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        conn, xcb_get_image(conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u),
        nullptr);
    if (reply == nullptr)
        return ~0u;
    const uint8_t* bytes = xcb_get_image_data(reply);
    const unsigned rgb = (unsigned(bytes[2]) << 16) | (unsigned(bytes[1]) << 8) | bytes[0];
    std::free(reply);
    return rgb;
}

// The process that owns `window`, from the _NET_WM_PID property every Qt window carries; 0 if none.
unsigned windowPid(xcb_connection_t* conn, xcb_window_t window)
{
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 1, sizeof name - 1, name), nullptr);
    if (atom == nullptr)
        return 0;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::free(atom);
    unsigned pid = 0;
    if (reply != nullptr && xcb_get_property_value_length(reply) == 4)
        std::memcpy(&pid, xcb_get_property_value(reply), 4);
    std::free(reply);
    return pid;
}

// Milliseconds the process's main thread has run on a processor (/proc/PID/schedstat); -1 if unknown.
double cpuMs(unsigned pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/schedstat";
    FILE* file = pid != 0 ? std::fopen(path.c_str(), "r") : nullptr;
    if (file == nullptr)
        return -1;
    unsigned long long ns = 0;
    const bool read = std::fscanf(file, "%llu", &ns) == 1;
    std::fclose(file);
    return read ? double(ns) / 1e6 : -1;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::vector<Probe> probes;
    int i = 1;
    for (; i + 2 < argc && std::strcmp(argv[i], "--") != 0; i += 3)
        probes.push_back({std::atoi(argv[i]), std::atoi(argv[i + 1]), unsigned(std::strtoul(argv[i + 2], nullptr, 16))});
    if (i >= argc || std::strcmp(argv[i], "--") != 0 || i + 1 >= argc || probes.empty()) {
        std::fprintf(stderr, "usage: startup_probe X Y RRGGBB [...] -- program [args...]\n");
        return 2;
    }
    char** program = argv + i + 1;

    xcb_connection_t* conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "startup_probe: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conn, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(conn);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        _exit(127);
    }

    xcb_window_t window = 0;
    double mapped = -1;
    while (window == 0 && msSince(start) < 10000) {
        xcb_generic_event_t* event = xcb_poll_for_event(conn);
        if (event == nullptr) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (!map->override_redirect) {
                window = map->window;
                mapped = msSince(start);
            }
        }
        std::free(event);
    }

    double painted = -1;
    double cpu = -1;
    const unsigned pid = window != 0 ? windowPid(conn, window) : 0;
    while (window != 0 && msSince(start) < 10000) {
        bool all = true;
        for (const Probe& p : probes)
            all = all && pixelAt(conn, window, p.x, p.y) == p.rgb;
        if (all) {
            painted = msSince(start);
            cpu = cpuMs(pid);
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    // Closing the program's display connection ends it, so a wrapper such as
    // /usr/bin/time sees it exit and reports.
    if (window != 0)
        xcb_kill_client(conn, window);
    xcb_flush(conn);
    int status = 0;
    waitpid(child, &status, 0);
    xcb_disconnect(conn);

    std::printf("mapped_ms %.2f painted_ms %.2f cpu_ms %.2f\n", mapped, painted, cpu);
    return painted < 0 ? 1 : 0;
}
