// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "call_log.h"
#include "platform/dialogs.h"

#include <QByteArray>
#include <QList>
#include <QMetaEnum>
#include <functional>

struct ShownBox {
    QString text;
    platform::MessageBoxKind kind;
    QString title;

    bool operator==(const ShownBox &other) const {
        return text == other.text && kind == other.kind && title == other.title;
    }
};

// How QCOMPARE prints a box.
inline char *toString(const ShownBox &box) {
    return qstrdup(
        QStringLiteral("{\"%1\", %2, \"%3\"}")
            .arg(box.text,
                 QString::fromLatin1(
                     QMetaEnum::fromType<platform::MessageBoxKind>().valueToKey(int(box.kind))),
                 box.title)
            .toUtf8()
            .constData());
}

// Message boxes answered from a script. `whileOpen` runs while a box is up, as the event loop would
// run the timers and the other handlers then.
class ScriptedDialogs final : public platform::Dialogs {
public:
    explicit ScriptedDialogs(CallLog &log)
        : m_log(log) {}

    void setOwnerWindow(QWidget *window) override { owner = window; }

    platform::MessageBoxAnswer messageBox(const QString &text, platform::MessageBoxKind kind,
                                          const QString &title) override {
        const ShownBox box{text, kind, title};
        shown.append(box);
        m_log.append(QStringLiteral("box ") + title);
        ++m_open;
        if (whileOpen)
            whileOpen(box);
        --m_open;
        if (kind != platform::MessageBoxKind::YesNoQuestion)
            return platform::MessageBoxAnswer::Ok;
        return answers.isEmpty() ? platform::MessageBoxAnswer::No : answers.takeFirst();
    }

    bool isMessageBoxOpen() const override { return m_open > 0; }
    bool isDialogOpen() const override { return m_open > 0 || m_fileDialogOpen; }
    void bringOpenDialogsToFront() override {
        if (isDialogOpen())
            ++broughtToFront;
    }
    // Offscreen no compositor minimises a window behind the program's back.
    void mapLastDialogAgain() override {}

    QString chooseFileToOpen() override {
        m_log.append(QStringLiteral("open-file dialog"));
        m_fileDialogOpen = true;
        if (whileFileDialogOpen)
            whileFileDialogOpen();
        m_fileDialogOpen = false;
        return fileChoices.isEmpty() ? QString() : fileChoices.takeFirst();
    }

    QWidget *owner = nullptr;
    QList<ShownBox> shown;
    // Answers to the questions, in order; a question beyond them is answered No.
    QList<platform::MessageBoxAnswer> answers;
    // Results of the open-file dialog, in order; an empty text is a cancel.
    QStringList fileChoices;
    std::function<void(const ShownBox &)> whileOpen;
    std::function<void()> whileFileDialogOpen;
    // How often the open dialogs were brought to the front while one was up.
    int broughtToFront = 0;

private:
    CallLog &m_log;
    int m_open = 0;
    bool m_fileDialogOpen = false;
};
