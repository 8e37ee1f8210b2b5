#pragma once

#include "platform/heartbeat.h"

// A heartbeat that beats when the test says so.
class ManualHeartbeat final : public platform::Heartbeat {
    Q_OBJECT

public:
    void beats(int count) {
        for (int i = 0; i < count; ++i)
            beat();
    }

    int starts = 0;
    int stops = 0;

protected:
    void startBeating() override { ++starts; }
    void stopBeating() override { ++stops; }
};
