#pragma once

#include "platform/power.h"

#include <QList>

class RecordingPower final : public platform::Power {
public:
    void request(Code code) override { requests.append(int(code)); }
    QList<int> requests;
};
