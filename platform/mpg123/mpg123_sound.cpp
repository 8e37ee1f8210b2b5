#include "platform/mpg123/mpg123_sound.h"

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/mpg123/sound_player.h"

#include <QDeadlineTimer>
#include <QThread>

namespace platform {

Mpg123Sound::Mpg123Sound(Clock &clock)
    : m_clock(clock)
    , m_thread(new QThread)
    , m_player(new SoundPlayer) {
    m_thread->setObjectName(QStringLiteral("doduvar-sound"));
    m_player->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_player, &QObject::deleteLater);
}

Mpg123Sound::~Mpg123Sound() {
    if (!m_thread->isRunning()) {
        delete m_player;
        delete m_thread;
        return;
    }
    m_thread->quit(); // the player goes with the thread's end
    if (!m_thread->wait(QDeadlineTimer(shutdownWaitMs))) {
        // Destroying a running thread would abort the program on its way out.
        qCWarning(lcDoduvar, "the sound thread is stuck in the sound server: left behind");
        return;
    }
    delete m_thread;
}

void Mpg123Sound::play(int count, const QString &path) {
    const std::int64_t second = m_clock.currentDateTime().toSecsSinceEpoch();
    if (second != m_requestSecond) {
        m_requestSecond = second;
        m_requestsThisSecond.clear();
    }
    const QPair<int, QString> request(count, path);
    if (m_requestsThisSecond.contains(request))
        return;
    m_requestsThisSecond.append(request);
    // Started by the first sound: until then the program has no sound thread and no connection
    // to the sound server at all.
    if (!m_thread->isRunning())
        m_thread->start();
    QMetaObject::invokeMethod(
        m_player, [player = m_player, count, path, second] { player->play(count, path, second); },
        Qt::QueuedConnection);
}

void Mpg123Sound::stop() {
    if (!m_thread->isRunning())
        return;
    QMetaObject::invokeMethod(
        m_player, [player = m_player] { player->stop(); }, Qt::QueuedConnection);
}

} // namespace platform
