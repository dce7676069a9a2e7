// The private Xvfb and the XTest user of the press benchmark under X.
#include "bench/window/XSession.h"

#include <QtGlobal>

#include <xcb/xtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace brinova::bench {

namespace {

// Reads the display number Xvfb writes once it is ready; empty when it does not
// within ten seconds or fails first.
std::string readDisplay(int fd)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // A poll that times out or fails only waits again; the 100 ms slice keeps the deadline
        // checked often.
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        // End of file or a read error means Xvfb exited or closed the pipe before writing a
        // number, so there is no display.
        if (read(fd, &c, 1) != 1)
            return {};
        if (c == '\n')
            return number.empty() ? std::string() : ":" + number;
        number += c;
    }
    return {};
}

}  // namespace

PrivateXServer::PrivateXServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        // The child is sent SIGTERM when the parent dies, so Xvfb does not outlive the benchmark
        // even if the destructor never runs.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        const std::string fd = std::to_string(fds[1]);
        // With -displayfd, Xvfb writes the number of the display it took to the inherited write
        // end of the pipe.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when execlp fails; _exit skips the atexit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // The parent closes its write end, so a child that dies shows as end of file in readDisplay.
    // When fork fails, m_pid is negative and the display stays empty.
    close(fds[1]);
    if (m_pid > 0)
        m_display = readDisplay(fds[0]);
    close(fds[0]);
}

PrivateXServer::~PrivateXServer()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        // Reaps the child so no zombie is left behind.
        waitpid(m_pid, nullptr, 0);
    }
}

void roundTrip(xcb_connection_t* connection)
{
    // The server handles one connection's requests in order, so this reply arrives only after
    // every earlier request is done; it is freed unread.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

XUser::XUser() : m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection))
        qFatal("cannot connect to the X server");
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (xtest == nullptr || !xtest->present)
        qFatal("the X server has no XTest extension");
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

XUser::~XUser() { xcb_disconnect(m_connection); }

bool XUser::moveTo(QPoint global)
{
    if (global == m_pointer)
        return false;
    m_pointer = global;
    // Absolute motion to root coordinates, narrowed to the protocol's 16 bits.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root,
                        static_cast<std::int16_t>(global.x()), static_cast<std::int16_t>(global.y()), 0);
    xcb_flush(m_connection);
    return true;
}

void XUser::rightClick()
{
    // Button 3 is the right button; the coordinates are ignored, so the click lands where moveTo
    // last put the pointer.
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 3, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 3, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    xcb_flush(m_connection);
}

std::vector<std::uint8_t> XUser::pixels(QRect area)
{
    // All planes (~0u) are read in Z format; callers compare the raw bytes and never decode them.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<std::int16_t>(area.x()),
                      static_cast<std::int16_t>(area.y()), static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u),
        nullptr);
    if (reply == nullptr)
        qFatal("cannot read the screen");
    const std::uint8_t* data = xcb_get_image_data(reply);
    std::vector<std::uint8_t> bytes(data, data + xcb_get_image_data_length(reply));
    std::free(reply);
    return bytes;
}

}  // namespace brinova::bench
