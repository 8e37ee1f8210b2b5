#pragma once

#include "app/program.h"
#include "fake_services.h"
#include "ui/main_window.h"

#include <QPointer>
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
        if (m_start == Exposed)
            QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        program.reset();
        services.reset();
    }

private:
    Start m_start;
};
