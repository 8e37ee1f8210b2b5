// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/wayland_globals.h"

#include "platform/linux/unique_fd.h"

#include <QDeadlineTimer>
#include <QFile>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The core protocol's objects and messages used here. Every message is a header of two words in
// the host's byte order, the object's id and (size << 16 | opcode), then its arguments.
constexpr std::uint32_t displayId = 1;
// The client picks the ids of the objects it creates. The display has id 1 from the start, so
// these two carry on from it, in the order in which waylandGlobals() sends its requests.
constexpr std::uint32_t registryId = 2;
constexpr std::uint32_t callbackId = 3;
constexpr std::uint16_t displaySync = 0;
constexpr std::uint16_t displayGetRegistry = 1;
constexpr std::uint16_t displayError = 0;
constexpr std::uint16_t registryGlobal = 0;
constexpr std::uint16_t callbackDone = 0;
constexpr std::size_t headerSize = 8;

// Fits only requests whose single argument is a new object's id: 8 bytes of header and 4 of
// argument. Asking the display for the registry gives the words 1, 0x000C0001 (size 12, opcode 1)
// and 2.
void putRequest(std::vector<std::uint32_t> &out, std::uint32_t object, std::uint16_t opcode,
                std::uint32_t newId) {
    out.push_back(object);
    out.push_back((std::uint32_t(headerSize + 4) << 16) | opcode);
    out.push_back(newId);
}

// Copied, as the bytes of a char buffer may not be read through a pointer to a word. The caller
// makes sure that four bytes are there.
std::uint32_t wordAt(const std::vector<char> &bytes, std::size_t offset) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, sizeof word);
    return word;
}

// The string argument at `offset` of a message whose arguments end at `end`: a length counting
// the closing NUL, then the bytes padded to a whole word.
std::optional<QString> stringAt(const std::vector<char> &bytes, std::size_t offset,
                                std::size_t end) {
    if (offset + 4 > end)
        return std::nullopt;
    const std::uint32_t length = wordAt(bytes, offset);
    // A length of 0 is the protocol's null string, without even a NUL, and would make the size
    // below -1.
    if (length == 0 || offset + 4 + length > end)
        return std::nullopt;
    return QString::fromUtf8(bytes.data() + offset + 4, int(length) - 1);
}

// A connected socket, or -1.
int connectTo(const QString &socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    // The path must be shorter than the field: the zeroed byte left after it is its closing NUL.
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int connected = -1;
    do {
        connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    } while (connected < 0 && errno == EINTR);
    if (connected == 0)
        return fd;
    ::close(fd);
    return -1;
}

} // namespace

QString waylandSocketPath() {
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET"))
        return {};
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = QStringLiteral("wayland-0");
    if (display.startsWith(QLatin1Char('/')))
        return display;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QString() : runtime + QLatin1Char('/') + display;
}

std::optional<QStringList> waylandGlobals(const QString &socketPath, int timeoutMilliseconds) {
    const UniqueFd fd(connectTo(socketPath));
    if (!fd.isValid())
        return std::nullopt;

    // The registry, then a round trip: the compositor lists every global before it answers it.
    std::vector<std::uint32_t> requests;
    putRequest(requests, displayId, displayGetRegistry, registryId);
    putRequest(requests, displayId, displaySync, callbackId);
    const std::size_t requestBytes = requests.size() * sizeof(std::uint32_t);
    // Without MSG_NOSIGNAL, a compositor that has hung up would end the process with SIGPIPE; this
    // way it is a failed send. Both requests come to 24 bytes, and a partial send counts as
    // failure.
    if (::send(fd.get(), requests.data(), requestBytes, MSG_NOSIGNAL) != ssize_t(requestBytes))
        return std::nullopt;

    // One deadline for all the waits below, so an answer that trickles in does not start the time
    // afresh with each piece.
    const QDeadlineTimer deadline(timeoutMilliseconds);
    std::vector<char> received;
    // Offset of the first message not yet handled. Handled bytes stay in the buffer, and this
    // moves only over whole messages, so it never passes the buffer's end.
    std::size_t parsed = 0;
    QStringList globals;
    for (;;) {
        // Every whole message received so far.
        while (received.size() - parsed >= headerSize) {
            const std::uint32_t object = wordAt(received, parsed);
            const std::uint32_t sizeAndOpcode = wordAt(received, parsed + 4);
            const std::size_t size = sizeAndOpcode >> 16;
            const auto opcode = std::uint16_t(sizeAndOpcode & 0xffff);
            // A size of 0 would leave `parsed` where it is and the loop would never end.
            if (size < headerSize || size % 4 != 0)
                return std::nullopt;
            // `parsed` stays at the header, which is read again when more has arrived: with 20
            // bytes of a 28-byte message here, the loop goes on to poll().
            if (received.size() - parsed < size)
                break;
            const std::size_t arguments = parsed + headerSize;
            const std::size_t end = parsed + size;
            if (object == displayId && opcode == displayError)
                return std::nullopt;
            // The only way out with a list. It may be empty, which is still an answer, unlike
            // nullopt.
            if (object == callbackId && opcode == callbackDone)
                return globals;
            if (object == registryId && opcode == registryGlobal) {
                // A global's arguments are its number, its interface and its version; the 4 skips
                // the number. For "wl_shm" the length is 7 and the text takes 8 bytes with its
                // padding, so the message has 8 + 4 + 4 + 8 + 4 = 28 bytes.
                const std::optional<QString> interface = stringAt(received, arguments + 4, end);
                if (!interface)
                    return std::nullopt;
                globals.append(*interface);
            }
            // Messages that matched nothing above are passed over by their size alone.
            parsed = end;
        }

        pollfd readable{fd.get(), POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        // 0 means that the deadline passed before the callback's answer came; the globals gathered
        // so far are dropped, as the list may lack some.
        if (ready <= 0)
            return std::nullopt;
        std::array<char, 4096> chunk{};
        const ssize_t got = ::recv(fd.get(), chunk.data(), chunk.size(), 0);
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the compositor closing the connection before it answered.
        if (got <= 0)
            return std::nullopt;
        received.insert(received.end(), chunk.data(), chunk.data() + got);
    }
}

} // namespace platform
