// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/session_bus_probe.h"

#include "platform/linux/unique_fd.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

// A local socket to connect to: a path, or a name in the abstract namespace.
struct SocketAddress {
    // The bytes after unescaping. For an abstract name the leading zero byte is left out here;
    // ask() puts it in.
    std::string name;
    bool abstract = false;
};

// What an address names, as far as the probe goes.
struct Destinations {
    std::vector<SocketAddress> sockets;
    // Decides between Unknown and Absent when no socket takes the connection.
    bool othersNamed = false; // a transport other than a local socket, or an autolaunch
};

// D-Bus addresses escape bytes as %XX.
std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Both digits must lie inside the text; a percent sign too near the end is copied as it
        // is.
        if (value[i] == '%' && i + 2 < value.size()) {
            const std::string hex(value.substr(i + 1, 2));
            char *end = nullptr;
            const long byte = std::strtol(hex.c_str(), &end, 16);
            // Both characters must be hex digits: "%2f" becomes "/", while "%zz" stays as written.
            if (end == hex.c_str() + 2) {
                out.push_back(static_cast<char>(byte));
                // Skips the two digits; the loop's own step skips the percent sign.
                i += 2;
                continue;
            }
        }
        out.push_back(value[i]);
    }
    return out;
}

// Drops empty parts: "a;;b" gives "a" and "b", and an empty text gives nothing. The parts point
// into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without another separator, find() gives npos; the minimum turns that into the end of the
        // text, and the start then moves past it and ends the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

Destinations destinationsOf(std::string_view address) {
    Destinations destinations;
    for (const std::string_view entry : split(address, ';')) {
        const std::size_t colon = entry.find(':');
        if (colon == std::string_view::npos || entry.substr(0, colon) != "unix") {
            destinations.othersNamed = true;
            continue;
        }
        std::optional<SocketAddress> socket;
        // Other keys are passed over: "unix:path=/tmp/bus,guid=ab" gives the one socket
        // "/tmp/bus".
        for (const std::string_view pair : split(entry.substr(colon + 1), ',')) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = pair.substr(0, equals);
            if (key == "path" || key == "abstract")
                socket = SocketAddress{unescaped(pair.substr(equals + 1)), key == "abstract"};
        }
        if (socket)
            destinations.sockets.push_back(*socket);
        else
            destinations.othersNamed = true; // tmpdir, dir, runtime: for servers, or unknown
    }
    return destinations;
}

Destinations sessionBusDestinations() {
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // A variable that is set but empty counts as not set.
    if (address && *address)
        return destinationsOf(address);
    // libdbus's own fallback, then an autolaunch that the probe leaves to it.
    Destinations destinations;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat status {};
    if (runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        // Only a socket that exists counts. Otherwise an autolaunch is still possible, and the
        // result has to be Unknown rather than Absent.
        if (::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) {
            destinations.sockets.push_back({path, false});
            return destinations;
        }
    }
    destinations.othersNamed = true;
    return destinations;
}

int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll() takes a negative time as no limit at all. Past the deadline,
    // 0 still lets it look once.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on `fd` until the deadline.
bool ready(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd entry{fd, events, 0};
        // The time left is worked out anew in each round, so signals that interrupt the wait
        // cannot stretch it.
        const int result = ::poll(&entry, 1, remainingMs(deadline));
        // Also true for a hang-up or an error on the socket: the next send or receive then finds
        // out which.
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// Failed lets askSessionBus() try the next address; TimedOut ends the probe as Silent.
enum class Step { Done, Failed, TimedOut };

Step sendAll(int fd, std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, a peer that has closed the socket would end the program with
        // SIGPIPE instead of returning an error.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        // The socket does not block: when its buffer is full, wait for room and send the rest.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!ready(fd, POLLOUT, deadline))
                return Step::TimedOut;
            continue;
        }
        return Step::Failed;
    }
    return Step::Done;
}

// Reads what has come into `buffer`, waiting for it until the deadline.
Step receiveSome(int fd, std::string &buffer, Clock::time_point deadline) {
    if (!ready(fd, POLLIN, deadline))
        return Step::TimedOut;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t got = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (got > 0) {
            // One chunk can hold part of a message or several, so the callers go on until they
            // have what they need.
            buffer.append(chunk.data(), static_cast<std::size_t>(got));
            return Step::Done;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return Step::Failed; // closed, or an error
    }
}

// --- The few bytes of the protocol -----------------------------------------------------------

void padTo(std::string &message, std::size_t alignment) {
    // Counts from the start of the string, so each message has to be built in a string of its own;
    // D-Bus aligns relative to the start of the message.
    while (message.size() % alignment != 0)
        message.push_back('\0');
}

void putLittleEndian(std::string &message, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        message.push_back(static_cast<char>((value >> shift) & 0xffU));
}

void putHeaderField(std::string &message, char code, char type, std::string_view value) {
    // D-Bus starts each header field at a multiple of 8, and the length inside it at a multiple of
    // 4.
    padTo(message, 8);
    message.push_back(code);
    message.push_back('\1'); // the signature of the variant: one type
    message.push_back(type);
    message.push_back('\0');
    padTo(message, 4);
    // The length leaves out the closing zero byte, which is still written.
    putLittleEndian(message, static_cast<std::uint32_t>(value.size()));
    message.append(value);
    message.push_back('\0');
}

// A call without arguments to the bus itself.
std::string busCall(std::string_view member, std::uint32_t serial) {
    std::string message{'l', '\1', '\0', '\1'}; // little endian, method call, no flags, version 1
    putLittleEndian(message, 0);                // no body
    putLittleEndian(message, serial);
    putLittleEndian(message, 0); // the length of the header fields, written below
    // 16 here: four single bytes and three numbers of four bytes. The length to fill in is the
    // last of these, at offset 12.
    const std::size_t fieldsStart = message.size();
    putHeaderField(message, '\1', 'o', "/org/freedesktop/DBus");
    putHeaderField(message, '\6', 's', "org.freedesktop.DBus");
    putHeaderField(message, '\2', 's', "org.freedesktop.DBus");
    putHeaderField(message, '\3', 's', member);
    // Taken before the final padding, which D-Bus does not count in this length; messageLength()
    // rounds up for the same reason.
    const auto fieldsLength = static_cast<std::uint32_t>(message.size() - fieldsStart);
    for (int i = 0; i < 4; ++i)
        message[12 + i] = static_cast<char>((fieldsLength >> (8 * i)) & 0xffU);
    padTo(message, 8);
    return message;
}

// The caller makes sure that four bytes are there from `at` on.
std::uint32_t readUint32(std::string_view bytes, std::size_t at, bool bigEndian) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Through an unsigned byte, because a char of 0x80 or more could be negative and would
        // spill ones into the higher bits.
        const auto byte = static_cast<std::uint8_t>(bytes[at + i]);
        value |= static_cast<std::uint32_t>(byte) << (bigEndian ? 8 * (3 - i) : 8 * i);
    }
    return value;
}

// The length of the whole message at the front of `bytes`, once its fixed header has come.
std::optional<std::size_t> messageLength(std::string_view bytes) {
    // The fixed header ends at 16 bytes; with fewer, the lengths cannot be read yet.
    if (bytes.size() < 16)
        return std::nullopt;
    const bool bigEndian = bytes[0] == 'B';
    const std::size_t fields = readUint32(bytes, 12, bigEndian);
    const std::size_t body = readUint32(bytes, 4, bigEndian);
    // The header is padded to 8 before the body. With 61 bytes of fields and 10 of body: 68 / 8 *
    // 8 = 64, so 16 + 64 + 10 = 90.
    return 16 + (fields + 7) / 8 * 8 + body;
}

constexpr char methodReturn = 2;
constexpr char error = 3;

SessionBusAnswer ask(const SocketAddress &address, Clock::time_point deadline) {
    const UniqueFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isValid())
        return SessionBusAnswer::Absent;
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte, already there because the structure is zeroed.
    const std::size_t offset = address.abstract ? 1 : 0;
    // Leaves room for the closing zero of a path; a name that does not fit cannot be connected to.
    if (address.name.size() + offset >= sizeof name.sun_path)
        return SessionBusAnswer::Absent;
    std::memcpy(name.sun_path + offset, address.name.data(), address.name.size());
    // The exact length matters for an abstract name, where each byte counted is part of the name.
    // A path counts its closing zero instead.
    const auto nameLength =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + address.name.size() +
                               (address.abstract ? 0 : 1));
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&name), nameLength) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN)
            return SessionBusAnswer::Absent;
        if (!ready(socket.get(), POLLOUT, deadline))
            return SessionBusAnswer::Silent;
    }

    // The credentials go with the first byte; EXTERNAL names the user whose they are.
    std::string uid = std::to_string(::getuid());
    // EXTERNAL takes the decimal user id with each digit as the hex of its ASCII code: 1000
    // becomes "31303030".
    std::string hex;
    for (const char digit : uid) {
        static constexpr char digits[] = "0123456789abcdef";
        hex.push_back(digits[(static_cast<unsigned char>(digit) >> 4) & 0xf]);
        hex.push_back(digits[static_cast<unsigned char>(digit) & 0xf]);
    }
    // The protocol opens with a zero byte. It is made as a string of length 1, since a literal
    // beginning with it would be read as empty.
    const std::string auth = std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
    const auto failedOrSilent = [](Step step) {
        return step == Step::TimedOut ? SessionBusAnswer::Silent : SessionBusAnswer::Absent;
    };
    if (const Step step = sendAll(socket.get(), auth, deadline); step != Step::Done)
        return failedOrSilent(step);
    std::string received;
    while (received.find("\r\n") == std::string::npos) {
        if (const Step step = receiveSome(socket.get(), received, deadline); step != Step::Done)
            return failedOrSilent(step);
    }
    // Refused: the bus answered, and a connection to it fails at once.
    if (received.rfind("OK ", 0) != 0)
        return SessionBusAnswer::Answered;
    // Whatever follows the line stays in the buffer, as it would be the start of the message
    // stream.
    received.erase(0, received.find("\r\n") + 2);

    // BEGIN ends the text part, and Hello has to be the first message on a connection. Everything
    // goes out at once, without waiting for an answer in between.
    const std::string calls = "BEGIN\r\n" + busCall("Hello", 1) + busCall("GetId", 2);
    if (const Step step = sendAll(socket.get(), calls, deadline); step != Step::Done)
        return failedOrSilent(step);
    // The bus answers its calls in turn: the second answer is GetId's. Signals come between.
    int answers = 0;
    for (;;) {
        // Takes every whole message out of the buffer before reading again; an unfinished one
        // stays until the rest has come.
        while (const std::optional<std::size_t> length = messageLength(received)) {
            if (received.size() < *length)
                break;
            // The second byte is the message type. An error counts as well, because it also shows
            // that the bus is working through its calls.
            if (received[1] == methodReturn || received[1] == error)
                ++answers;
            if (answers == 2)
                return SessionBusAnswer::Answered;
            received.erase(0, *length);
        }
        if (const Step step = receiveSome(socket.get(), received, deadline); step != Step::Done)
            return failedOrSilent(step);
    }
}

} // namespace

SessionBusAnswer askSessionBus(std::chrono::milliseconds timeout) {
    // One deadline for all the addresses together, so a long list cannot multiply the wait.
    const Clock::time_point deadline = Clock::now() + timeout;
    const Destinations destinations = sessionBusDestinations();
    // Like libdbus, the first address that takes the connection is the bus.
    for (const SocketAddress &socket : destinations.sockets) {
        const SessionBusAnswer answer = ask(socket, deadline);
        // Silent ends the search too: something took the connection there, so later addresses are
        // not tried.
        if (answer != SessionBusAnswer::Absent)
            return answer;
    }
    // Unknown where the address list or an autolaunch offers a way that was not tried here.
    return destinations.othersNamed ? SessionBusAnswer::Unknown : SessionBusAnswer::Absent;
}

} // namespace platform
