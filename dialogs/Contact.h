// The address players write to, shown and linked by the about window.
#pragma once

#include <QString>
#include <QUrl>

namespace brinova::contact {

// .test is a reserved name (RFC 2606), so the address can never reach a
// stranger's mailbox. Kept short: the link has about 112 pixels of the about
// window's panel to itself, and "brinova@brinova.example" would be cut off.
inline QString address() { return QStringLiteral("mail@brinova.test"); }

// A new message starts with the subject "URLLink", which marks mail sent from the game.
inline QUrl mailLink() { return QUrl(QStringLiteral("mailto:") + address() + QStringLiteral("?subject=URLLink")); }

}  // namespace brinova::contact
