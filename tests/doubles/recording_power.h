#pragma once

#include "platform/power.h"

#include <QList>

class RecordingPower final : public platform::Power {
public:
    void request(int code) override { requests.append(code); }
    QList<int> requests;
};
