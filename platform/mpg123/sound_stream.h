#pragma once

#include <QIODevice>

#include <atomic>
#include <memory>

namespace platform {

class Mp3Decoder;

// What the audio sink pulls while one sound plays: a number of passes of one MP3 file, back to
// back, decoded as the sink asks for them; then silence long enough for the sound server to play
// out everything before it; then nothing, at which point the sink goes idle and `drained` is sent.
class SoundStream final : public QIODevice {
    Q_OBJECT

public:
    SoundStream(const QString &path, std::unique_ptr<Mp3Decoder> decoder, int passes,
                qint64 tailBytes, QObject *parent = nullptr);
    ~SoundStream() override;

    const QString &path() const { return m_path; }
    // The passes still to decode, the one under way included; 0 once the file is done with.
    int passesLeft() const { return m_passesLeft; }
    // Makes it `passes` passes from the one under way on, without a break in the sound.
    void setPassesLeft(int passes) { m_passesLeft = passes; }

    bool isSequential() const override { return true; }
    // Read by the sink from the sound server's thread too.
    bool atEnd() const override { return m_drained; }

signals:
    // Something is wrong with the file. The sound goes on as far as the file allows: to the end
    // of a file that is cut short, or straight to the silent tail.
    void problemFound(const QString &problem);
    // All of it has been handed to the sink, the silent tail included.
    void drained();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 decodeInto(char *data, qint64 size);
    void endPass();
    void giveUp(const QString &problem);

    const QString m_path;
    const std::unique_ptr<Mp3Decoder> m_decoder;
    int m_passesLeft;
    qint64 m_passFrames = 0;
    bool m_firstPass = true;
    qint64 m_tailBytesLeft;
    std::atomic<bool> m_drained{false};
};

} // namespace platform
