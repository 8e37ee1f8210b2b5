// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The compositor's globals, asked on a connection of the program's own: against a compositor
// played here, which answers the registry and the round trip as it is told to.

#include "platform/linux/wayland_globals.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Words = std::vector<std::uint32_t>;

// One event: object, (size << 16 | opcode), arguments.
Words message(std::uint32_t object, std::uint16_t opcode, const Words &arguments) {
    // The size counts the 8-byte header too: `message(3, 0, {7})` has one argument, so its second
    // word is (12 << 16) | 0.
    Words words{object, std::uint32_t((8 + 4 * arguments.size()) << 16) | opcode};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return words;
}

// A string argument: its length with the closing NUL, then its bytes padded to whole words.
Words string(const char *text) {
    // "wl_compositor" has 13 letters, so its length word is 14 and its bytes take (14 + 3) / 4 = 4
    // words. They start as zeros, which leaves the padding after the NUL zero.
    const std::size_t length = std::strlen(text) + 1;
    Words words{std::uint32_t(length)};
    Words bytes((length + 3) / 4, 0);
    std::memcpy(bytes.data(), text, length);
    words.insert(words.end(), bytes.begin(), bytes.end());
    return words;
}

// A wl_registry.global event. It is sent from object 2 because that is the id the client is
// expected to give its registry.
Words global(std::uint32_t name, const char *interface) {
    Words arguments{name};
    const Words text = string(interface);
    arguments.insert(arguments.end(), text.begin(), text.end());
    arguments.push_back(1); // version
    return message(2, 0, arguments);
}

Words operator+(Words a, const Words &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Listens at `path`, reads the two requests of one client, sends `reply` in pieces of
// `piece` bytes and closes.
class PlayedCompositor {
public:
    // The socket is listening before the constructor returns, so a client may connect at once,
    // even if the thread has not reached accept() yet.
    PlayedCompositor(const QByteArray &path, Words reply, std::size_t piece)
        : m_listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zeroed address supplies the closing NUL, so the path has to be shorter than
        // `sun_path`.
        std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
        if (::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 1) != 0)
            qFatal("cannot listen at %s", path.constData());
        m_thread = std::thread([this, reply = std::move(reply), piece] {
            const int client = ::accept(m_listener, nullptr, nullptr);
            // Room for exactly two requests of 12 bytes each: header and one new id.
            std::array<char, 24> requests{};
            std::size_t got = 0;
            while (got < requests.size()) {
                const ssize_t n = ::recv(client, requests.data() + got, requests.size() - got, 0);
                if (n <= 0)
                    break;
                got += std::size_t(n);
            }
            m_requests.assign(requests.data(), requests.data() + got);
            const auto *bytes = reinterpret_cast<const char *>(reply.data());
            const std::size_t size = reply.size() * sizeof(std::uint32_t);
            // Pieces may cut through a word: at 3 bytes, the 96 bytes of two globals and the round
            // trip go out in 32 sends. MSG_NOSIGNAL keeps a client that hangs up early from ending
            // the test with SIGPIPE.
            for (std::size_t sent = 0; sent < size; sent += piece) {
                ::send(client, bytes + sent, std::min(piece, size - sent), MSG_NOSIGNAL);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            ::close(client);
        });
    }
    // If no client ever came, the thread still waits in accept(); the shutdown wakes it, so it
    // must come before the join.
    ~PlayedCompositor() {
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
    }
    Q_DISABLE_COPY_MOVE(PlayedCompositor)

    // What the client sent, once it has been answered.
    Words requests() {
        // Joining makes `m_requests` complete and readable without a lock. The empty thread put in
        // its place leaves the destructor, or a second call, something to join.
        m_thread.join();
        m_thread = std::thread([] {});
        Words words(m_requests.size() / 4);
        std::memcpy(words.data(), m_requests.data(), words.size() * 4);
        return words;
    }

private:
    int m_listener;
    std::thread m_thread;
    std::vector<char> m_requests;
};

} // namespace

class TestWaylandGlobals : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void noCompositor();
};

void TestWaylandGlobals::answers_data() {
    QTest::addColumn<QVector<std::uint32_t>>("reply");
    QTest::addColumn<int>("piece");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QStringList>("globals");
    const Words done = message(3, 0, {7});
    const Words two = global(1, "wl_compositor") + global(5, "zxdg_decoration_manager_v1");
    const auto words = [](const Words &w) { return QVector<std::uint32_t>(w.begin(), w.end()); };
    QTest::newRow("globals, then the round trip")
        << words(two + done) << 4096 << true
        << QStringList{"wl_compositor", "zxdg_decoration_manager_v1"};
    QTest::newRow("a few bytes at a time")
        << words(two + done) << 3 << true
        << QStringList{"wl_compositor", "zxdg_decoration_manager_v1"};
    // Object 1, opcode 1 is wl_display.delete_id, an event that must be stepped over by its size.
    QTest::newRow("other events between")
        << words(message(1, 1, {9}) + two + done) << 4096 << true
        << QStringList{"wl_compositor", "zxdg_decoration_manager_v1"};
    // An empty list is still an answer, unlike the rows below, which expect no value at all.
    QTest::newRow("none") << words(done) << 4096 << true << QStringList();
    // Object 1, opcode 0 is wl_display.error. The round trip's event follows it, yet the result
    // must be a failure.
    QTest::newRow("an error") << words(message(1, 0, Words{1, 3} + string("bad request")) + done)
                              << 4096 << false << QStringList();
    QTest::newRow("closed before the round trip") << words(two) << 4096 << false << QStringList();
    // The string claims 64 bytes, but only one word of it follows in a message of 20 bytes.
    QTest::newRow("a string longer than its message")
        << words(message(2, 0, {1, 64, 0}) + done) << 4096 << false << QStringList();
}

void TestWaylandGlobals::answers() {
    QFETCH(QVector<std::uint32_t>, reply);
    QFETCH(int, piece);
    QFETCH(bool, answered);
    QFETCH(QStringList, globals);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wayland-test"));
    // Declared after `dir`, so the thread is joined and the listener closed before the directory
    // is removed.
    PlayedCompositor compositor(QFile::encodeName(path), Words(reply.begin(), reply.end()),
                                std::size_t(piece));

    const std::optional<QStringList> found = platform::waylandGlobals(path, 5000);
    QCOMPARE(found.has_value(), answered);
    if (answered)
        QCOMPARE(*found, globals);
    // wl_display.get_registry(new id 2), then wl_display.sync(new id 3).
    QCOMPARE(compositor.requests(), (Words{1, (12 << 16) | 1, 2, 1, (12 << 16) | 0, 3}));
}

// The directory exists but holds no socket, so connecting fails and the result has no value.
void TestWaylandGlobals::noCompositor() {
    QTemporaryDir dir;
    QVERIFY(!platform::waylandGlobals(dir.filePath(QStringLiteral("wayland-none")), 5000));
}

QTEST_GUILESS_MAIN(TestWaylandGlobals)
#include "tst_wayland_globals.moc"
