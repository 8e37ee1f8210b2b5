#pragma once

#include "platform/log.h"

#include <QAudio>
#include <QAudioDevice>
#include <QObject>

#include <cstdint>
#include <memory>

class QAudioFormat;
class QAudioSink;

namespace platform {

class SoundStream;

// Plays one sound at a time on the thread it lives in, through one long-lived audio sink on the
// sound server's default output. The sink is made again only when a file's sample format or the
// default output differs from the last. Once a sound has played out the sink is stopped, so that
// nothing wakes up between sounds.
class SoundPlayer final : public QObject {
    Q_OBJECT

public:
    // How much decoded sound the server holds ahead of what is heard. stop() and a new file do
    // not wait for it: the server drops what it holds.
    static constexpr int bufferMs = 250;

    explicit SoundPlayer(QObject *parent = nullptr);
    ~SoundPlayer() override;

    // A request of Sound::play() made in the wall-clock second `second`. A request for the file
    // that sounds adds passes to it when it asks for more than are left (the pass under way
    // counts), and is ignored otherwise; any other request replaces the sound, once its file has
    // been opened. A count below 1 other than Sound::once plays nothing.
    void play(int count, const QString &path, std::int64_t second);
    void stop();

private:
    void start(const QString &path, int passes, std::int64_t second);
    bool prepareSink(const QAudioFormat &format, QString &problem);
    void endSound();
    void checkSink();
    void warn(const QString &path, const QString &problem, std::int64_t second);

    std::unique_ptr<SoundStream> m_sound;
    std::int64_t m_soundSecond = 0;
    std::uint64_t m_soundNumber = 0;
    // Declared after m_sound: a sink must stop pulling before its stream goes.
    std::unique_ptr<QAudioSink> m_sink;
    QAudioDevice m_sinkDevice;
    OncePerSecond m_warnings;
};

} // namespace platform
