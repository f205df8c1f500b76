// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An X display number nothing answers at on this machine, from `first` on: no socket of
// that number in /tmp/.X11-unix, no lock file of a server, and no abstract socket of that
// name. Tests that look for no server take the numbers from 99 on; a test that starts a
// server takes its number from 500 on, so that tests run side by side do not meet.

#include <QFile>
#include <QString>

namespace free_display {

inline constexpr int kWithoutServer = 99;
inline constexpr int kForAServer = 500;

inline QString find(int first = kWithoutServer) {
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int n = first; n < first + 400; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (QFile::exists(socket) || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
            listening.contains("@" + socket.toLatin1() + "\n")) {
            continue;
        }
        return QStringLiteral(":%1").arg(n);
    }
    return QString();
}

}  // namespace free_display
