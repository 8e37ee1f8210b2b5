// SPDX-FileCopyrightText: 2026 The Doduvar developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/program.h"
#include "fake_services.h"
#include "ui/main_window.h"

#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <memory>

// The whole program on the service doubles, built afresh for every test function.
class ProgramFixture : public QObject {
    Q_OBJECT

protected:
    enum Start {
        Built,   // the window as its definition leaves it
        Started, // shown, with its created event delivered
        Exposed, // started, and on the screen
    };

    explicit ProgramFixture(Start start)
        : m_start(start) {}

    // The ten inputs an armed schedule locks, in the order they are locked and unlocked; and the
    // six action modes. Named here, not taken from the code, so that a control the code drops
    // from its list shows.
    QList<QWidget *> tenInputs() const {
        return named<QWidget>({"编辑框4", "编辑框5", "编辑框6", "单选框1", "单选框2", "单选框3",
                               "单选框4", "单选框5", "单选框6", "按钮2"});
    }
    QList<QRadioButton *> actionModes() const {
        return named<QRadioButton>(
            {"单选框1", "单选框2", "单选框3", "单选框4", "单选框5", "单选框6"});
    }
    template <typename Control>
    QList<Control *> named(std::initializer_list<const char *> names) const {
        QList<Control *> controls;
        for (const char *name : names) {
            auto *control = window->findChild<Control *>(QString::fromUtf8(name));
            if (!control)
                qFatal("no control %s", name);
            controls.append(control);
        }
        return controls;
    }

    std::unique_ptr<FakeServices> services;
    std::unique_ptr<app::Program> program;
    QPointer<ui::MainWindow> window;

private slots:
    void init() {
        services = std::make_unique<FakeServices>();
        program = std::make_unique<app::Program>(services->services());
        window = program->window();
        if (m_start != Built)
            program->start();
        if (m_start == Exposed) {
            const bool exposed = QTest::qWaitForWindowExposed(window);
            QVERIFY(exposed);
        }
    }
    void cleanup() {
        program.reset();
        services.reset();
    }

private:
    Start m_start;
};
