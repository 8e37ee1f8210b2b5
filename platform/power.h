// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace platform {

// Hands a power action to the operating system. Returns at once; the outcome is not reported
// to the caller. May be asked many times within one second.
class Power {
public:
    // The power actions, by the numbers that name them.
    enum class Code : int { PowerOff = 1, Reboot = 2, LogOff = 3, Suspend = 4, Hibernate = 5 };

    // Why a request was not carried out, in words for the user; called on the main thread, once
    // for each request that was refused, failed or could not be sent.
    using FailureReport = std::function<void(Code code, const QString &reason)>;

    Power() = default;
    virtual ~Power() = default;
    Q_DISABLE_COPY_MOVE(Power)
    virtual void request(Code code) = 0;

    void setFailureReport(FailureReport report) { m_failureReport = std::move(report); }

protected:
    void reportFailure(Code code, const QString &reason) const {
        if (m_failureReport)
            m_failureReport(code, reason);
    }

private:
    FailureReport m_failureReport;
};

// The word for a power action, as the user reads it: "关机", "重启", "注销", "休眠", "冬眠".
inline QString actionWord(Power::Code code) {
    switch (code) {
    case Power::Code::PowerOff:
        return QStringLiteral("关机");
    case Power::Code::Reboot:
        return QStringLiteral("重启");
    case Power::Code::LogOff:
        return QStringLiteral("注销");
    case Power::Code::Suspend:
        return QStringLiteral("休眠");
    case Power::Code::Hibernate:
        return QStringLiteral("冬眠");
    }
    return QString();
}

} // namespace platform
