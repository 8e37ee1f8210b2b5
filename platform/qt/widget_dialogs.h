// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QDialog;

namespace platform {

// QMessageBox and Qt's own file dialog, with Chinese texts whatever the system locale. While the
// owner window is shown they are its dialogs: transient for it and centred over it.
class WidgetDialogs final : public Dialogs {
public:
    // Called before each dialog is made, `noteMemory` returns what hands the memory that the
    // dialog took back to the system once it has gone (platform::noteMemoryBeforeTask); none
    // hands nothing back. `windowSystemDrawsTitleBars` is asked once, at the first dialog; where
    // it answers no, the dialogs draw their own title bars. None: it draws them.
    using NoteMemory = std::function<std::function<void()>()>;
    explicit WidgetDialogs(NoteMemory noteMemory = {},
                           std::function<bool()> windowSystemDrawsTitleBars = {})
        : m_noteMemory(std::move(noteMemory))
        , m_askWindowSystemDrawsTitleBars(std::move(windowSystemDrawsTitleBars)) {}

    void setOwnerWindow(QWidget *window) override { m_owner = window; }
    MessageBoxAnswer messageBox(const QString &text, MessageBoxKind kind,
                                const QString &title) override;
    bool isMessageBoxOpen() const override { return m_openBoxes > 0; }
    bool isDialogOpen() const override { return !m_openDialogs.isEmpty(); }
    void bringOpenDialogsToFront() override;
    void mapLastDialogAgain() override;
    QString chooseFileToOpen() override;

private:
    bool drawsOwnTitleBars();

    // The owner while it is shown; none while it is hidden (in the tray) or gone.
    QWidget *shownOwner() const;

    // Runs `dialog` modally and returns its result; it counts as open meanwhile.
    int run(QDialog &dialog);

    NoteMemory m_noteMemory;
    std::function<bool()> m_askWindowSystemDrawsTitleBars;
    std::optional<bool> m_windowSystemDrawsTitleBars;
    QPointer<QWidget> m_owner;
    int m_openBoxes = 0;
    // The dialogs up now, in the order they were opened.
    QList<QPointer<QDialog>> m_openDialogs;
    // The dialog being mapped again: its hide ends its modal loop, which then runs again.
    QDialog *m_mappingAgain = nullptr;
};

} // namespace platform
