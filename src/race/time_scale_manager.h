#pragma once
// Freezes and resumes the game world for the windows. A pause remembers the time scale and
// stops scaled time; the following resume puts the remembered value back. Only one value
// is remembered, so two pauses need two resumes, and a resume without a pause gives 1.
// Every scene load starts with time running at normal speed.

#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class TimeScaleManager : public platform::Component {
public:
    static inline platform::ClassWideInstance<TimeScaleManager> instance{};
    // True from a pause until 0.5 seconds of real time after the following resume.
    static inline platform::ClassWide<bool> isPause{false};
    // The time scale saved by the last pause, put back by the next resume.
    float actualTimeScale = 1;

    void Pause();
    void Unpause();
    // For scene data.
    void ChangeTimeScale(float target);

protected:
    void onCreated() override;
    void onSceneLoaded() override;

private:
    platform::Routine ClearPauseLater();
};

}  // namespace starhop
