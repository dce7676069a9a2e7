// The X side of the press benchmark under X: a private Xvfb, and a user who moves the pointer,
// clicks through XTest and reads the screen back.
#pragma once

#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace brinova::bench {

// An Xvfb started for this program alone, so that no other window, pointer or load
// of a desktop lies in the way; it tells its display number through a pipe
// (-displayfd) and dies with the program.
class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", or empty when the server could not be started.
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Waits for the server to have done every request sent on `connection` so far.
void roundTrip(xcb_connection_t* connection);

// The pointer and buttons of a user at the server, through the XTest extension, on a
// connection of its own; and a reading of screen pixels to check what arrived there.
// It ends the program when the server has no XTest.
class XUser {
public:
    XUser();
    ~XUser();
    XUser(const XUser&) = delete;
    XUser& operator=(const XUser&) = delete;

    // False when the pointer already stands there: the server reports no move then.
    bool moveTo(QPoint global);
    void rightClick();
    // The screen's pixels in `area` (global coordinates), as the server holds them.
    std::vector<std::uint8_t> pixels(QRect area);

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    QPoint m_pointer{-1, -1};
};

}  // namespace brinova::bench
