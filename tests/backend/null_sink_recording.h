// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a null sink plays (the test environment's own, or one of a private sound server's), recorded
// from its monitor by parec, with every audio frame placed on the test's own clock.

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

class NullSinkRecording {
public:
    static constexpr int rate = 44100;
    // A sine at the amplitude of ffmpeg's sine source (1/8 of full scale), as RMS.
    static constexpr double toneRms = 32767.0 / 8 / 1.41421356;
    // Above this a 10 ms window counts as sounding; silence from the null sink is all zeros.
    static constexpr double soundingRms = 300;

    struct Span {
        double startMs;
        double endMs;
        double lengthMs() const { return endMs - startMs; }
    };

    // `server`: a sound server address as in PULSE_SERVER; empty for the environment's own.
    explicit NullSinkRecording(const QElapsedTimer &clock,
                               const QString &sink = QStringLiteral("null"),
                               const QString &server = QString())
        : m_clock(clock)
        , m_sink(sink)
        , m_server(server) {
        QObject::connect(&m_parec, &QProcess::readyReadStandardOutput, [this] { take(); });
    }
    ~NullSinkRecording() { finish(); }

    // Starts parec and waits until it delivers sound, and then some more so that whatever it
    // has buffered while starting is out of the way.
    bool start() {
        m_renderAheadMs = configuredLatencyMs();
        if (m_renderAheadMs < 0)
            return false;
        m_parec.setProcessEnvironment(clientEnvironment());
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), m_sink + QStringLiteral(".monitor"),
                       QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                       QStringLiteral("--rate=44100"), QStringLiteral("--channels=2"),
                       QStringLiteral("--latency-msec=10")});
        if (!m_parec.waitForStarted(5000))
            return false;
        if (!QTest::qWaitFor([this] { return frames() > 0; }, 5000))
            return false;
        QTest::qWait(200);
        return true;
    }

    void finish() {
        if (m_parec.state() == QProcess::NotRunning)
            return;
        take();
        m_parec.terminate();
        m_parec.waitForFinished(5000);
    }

    qint64 frames() const { return qint64(m_samples.size()) / 2; }

    // The time of a frame on the test's clock: the recording's frame count, put as late as every
    // delivery allows. The sink renders ahead of its own clock by up to its latency, so this runs
    // early by as much: a frame sounds at msOfFrame() at the soonest, renderAheadMs() later at the
    // latest. The sink cannot take back what it has rendered (norewinds=1).
    double msOfFrame(qint64 frame) const { return m_firstFrameMs + double(frame) * 1000.0 / rate; }
    double renderAheadMs() const { return m_renderAheadMs; }
    qint64 frameAt(double ms) const {
        return std::clamp<qint64>(qint64((ms - m_firstFrameMs) * rate / 1000.0), 0, frames());
    }

    // The RMS of both channels over [fromMs, toMs).
    double rms(double fromMs, double toMs) const {
        const qint64 from = frameAt(fromMs), to = frameAt(toMs);
        double sum = 0;
        for (qint64 f = from; f < to; ++f)
            for (int c = 0; c < 2; ++c)
                sum += std::pow(sample(f, c), 2);
        return to > from ? std::sqrt(sum / double(2 * (to - from))) : 0;
    }

    // The amplitude of the `hz` component over [fromMs, toMs) (Goertzel, channels averaged).
    double toneAmplitude(double hz, double fromMs, double toMs) const {
        const qint64 from = frameAt(fromMs), to = frameAt(toMs);
        const double coefficient = 2 * std::cos(2 * M_PI * hz / rate);
        double s1 = 0, s2 = 0;
        for (qint64 f = from; f < to; ++f) {
            const double s0 = (sample(f, 0) + sample(f, 1)) / 2 + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        return to > from ? 2 * std::sqrt(std::max(power, 0.0)) / double(to - from) : 0;
    }

    // From the first to the end of the last sounding 10 ms window after `fromMs`.
    std::optional<Span> sounding(double fromMs = std::numeric_limits<double>::lowest()) const {
        std::optional<Span> span;
        for (double t = std::max(fromMs, msOfFrame(0)); t + windowMs <= msOfFrame(frames());
             t += windowMs) {
            if (rms(t, t + windowMs) < soundingRms)
                continue;
            if (!span)
                span = Span{t, t + windowMs};
            span->endMs = t + windowMs;
        }
        return span;
    }

    // The longest run of silent 10 ms windows within `span`.
    double longestSilenceMs(const Span &span) const {
        double longest = 0, run = 0;
        for (double t = span.startMs; t + windowMs <= span.endMs; t += windowMs) {
            run = rms(t, t + windowMs) < soundingRms ? run + windowMs : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // The loudest 100 ms block within `span`, as RMS.
    double loudestRms(const Span &span) const {
        double loudest = 0;
        for (double t = span.startMs; t + 100 <= span.endMs; t += 100)
            loudest = std::max(loudest, rms(t, t + 100));
        return loudest;
    }

private:
    static constexpr double windowMs = 10;

    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!m_server.isEmpty())
            environment.insert(QStringLiteral("PULSE_SERVER"), m_server);
        return environment;
    }

    // The null sink's configured latency, from "pactl list sinks"; -1 when not found.
    double configuredLatencyMs() const {
        QProcess pactl;
        pactl.setProcessEnvironment(clientEnvironment());
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")});
        pactl.waitForFinished(5000);
        const QString sinks = QString::fromUtf8(pactl.readAllStandardOutput());
        for (const QString &sink : sinks.split(QStringLiteral("Sink #"))) {
            if (!sink.contains(QStringLiteral("Name: %1\n").arg(m_sink)))
                continue;
            const QRegularExpressionMatch latency =
                QRegularExpression(QStringLiteral("configured (\\d+) usec")).match(sink);
            if (latency.hasMatch())
                return latency.captured(1).toDouble() / 1000;
        }
        return -1;
    }

    void take() {
        const QByteArray chunk = m_parec.readAllStandardOutput();
        if (chunk.isEmpty())
            return;
        const double arrivedMs = double(m_clock.nsecsElapsed()) / 1e6;
        m_unparsed += chunk;
        const qsizetype whole = m_unparsed.size() - m_unparsed.size() % 2;
        for (qsizetype i = 0; i < whole; i += 2)
            m_samples.push_back(qint16(quint16(quint8(m_unparsed.at(i))) |
                                       quint16(quint8(m_unparsed.at(i + 1)) << 8)));
        m_unparsed.remove(0, whole);
        m_firstFrameMs = std::min(m_firstFrameMs, arrivedMs - double(frames()) * 1000.0 / rate);
    }

    double sample(qint64 frame, int channel) const {
        return m_samples[size_t(frame * 2 + channel)];
    }

    const QElapsedTimer &m_clock;
    const QString m_sink;
    const QString m_server;
    QProcess m_parec;
    QByteArray m_unparsed;         // a sample's first byte, between two deliveries
    std::vector<qint16> m_samples; // s16le, the two channels interleaved
    double m_firstFrameMs = std::numeric_limits<double>::max();
    double m_renderAheadMs = 0;
};
