// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/power_failure_reasons.h"

#include <initializer_list>

namespace platform {

namespace {

// Turns the name of the D-Bus error that ended a power request into a sentence for the user.
// reasonForUser() picks the wording by the peer that failed: the system side tells many causes
// apart, the session manager only three. Names are compared whole and exactly, so a new error
// needs its own entry; until then it gets the general sentence at the end of its function.
bool isOneOf(const QString &errorName, std::initializer_list<const char *> names) {
    for (const char *name : names) {
        if (errorName == QLatin1String(name))
            return true;
    }
    return false;
}

// The bus itself is gone or was never there.
bool isNoBus(const QString &errorName) {
    return isOneOf(errorName,
                   {"org.freedesktop.DBus.Error.Disconnected",
                    "org.freedesktop.DBus.Error.NoServer", "org.freedesktop.DBus.Error.NoNetwork"});
}

// The call was sent, and no answer came.
bool isNoAnswer(const QString &errorName) {
    return isOneOf(errorName,
                   {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
                    "org.freedesktop.DBus.Error.TimedOut"});
}

// The lists do not overlap, so the order of the tests does not affect the result. An error name
// belongs in one list only.
QString systemReason(Power::Code code, const QString &errorName) {
    if (isNoBus(errorName))
        return QStringLiteral("无法连接系统总线。");
    if (isNoAnswer(errorName))
        return QStringLiteral("系统没有回应。");
    if (isOneOf(errorName, {"org.freedesktop.DBus.Error.AccessDenied",
                            "org.freedesktop.PolicyKit1.Error.NotAuthorized"}))
        return QStringLiteral("系统拒绝了这个操作（没有权限）。");
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return QStringLiteral("系统要求输入密码确认，但没有可以询问密码的程序。");
    if (errorName == QLatin1String("org.freedesktop.PolicyKit1.Error.Cancelled"))
        return QStringLiteral("密码确认被取消了。");
    // The one sentence that depends on the code: it names the action the system cannot do.
    if (isOneOf(errorName, {"org.freedesktop.DBus.Error.NotSupported",
                            "org.freedesktop.DBus.Error.UnknownMethod",
                            "org.freedesktop.login1.SleepVerbNotSupported"}))
        return QStringLiteral("系统不支持%1。").arg(actionWord(code));
    if (errorName == QLatin1String("org.freedesktop.login1.OperationInProgress"))
        return QStringLiteral("系统正在进行另一个关机或休眠操作。");
    if (isOneOf(errorName,
                {"org.freedesktop.login1.NoSessionForPID", "org.freedesktop.login1.NoSuchSession"}))
        return QStringLiteral("找不到本程序所在的登录会话。");
    if (isOneOf(errorName, {"org.freedesktop.DBus.Error.ServiceUnknown",
                            "org.freedesktop.DBus.Error.NameHasNoOwner"}))
        return QStringLiteral("系统的电源管理服务（logind）没有运行。");
    // Handled apart so that the sentence below does not end in empty brackets.
    if (errorName.isEmpty())
        return QStringLiteral("系统没有执行这个操作。");
    // An unlisted name is shown as it is, which gives the user something to search for or pass on.
    return QStringLiteral("系统没有执行这个操作（%1）。").arg(errorName);
}

// Any error that is neither a lost bus nor a missing answer counts as a refusal, an unknown method
// included.
QString sessionManagerReason(const QString &errorName) {
    if (isNoBus(errorName))
        return QStringLiteral("无法连接会话总线。");
    if (isNoAnswer(errorName))
        return QStringLiteral("会话管理器没有回应。");
    return QStringLiteral("会话管理器拒绝了请求。");
}

} // namespace

QString reasonForUser(Power::Code code, PowerPeer peer, const QString &errorName) {
    return peer == PowerPeer::System ? systemReason(code, errorName)
                                     : sessionManagerReason(errorName);
}

} // namespace platform
