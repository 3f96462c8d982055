#pragma once
// What a backend plugs into the engine: the one list of what a platform provides. The
// headless runner and the tests fill it with stand-ins (platform/headless/, the memory
// store, the headless device), the desktop with platform/desktop/ and the page with
// platform/browser/, both with the game screen and the mixer of platform/sdl/.
// src/app/session.cpp puts each run's together; docs/ARCHITECTURE.md draws the folders.

namespace platform {

class AnalyticsService;
class CrashReporter;
class DeviceServices;
class Engine;
class SettingsStore;
class SoundOutput;
class WebService;

// What a screen does in each frame (docs/ENGINE.md, One frame): it takes in the player's
// input and draws the frame.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    virtual void pollInput(Engine&) {}
    virtual void draw(const Engine&) {}
};

// Each must outlive the engine it is given to.
struct Backend {
    FrameHooks* frame = nullptr;            // none: nothing polled or drawn (headless)
    SettingsStore* store = nullptr;         // required
    WebService* web = nullptr;              // none: no web request is ever sent
    DeviceServices* device = nullptr;       // required
    SoundOutput* sound = nullptr;           // none: the run's headless sound output
    CrashReporter* crash = nullptr;         // none: no crash is ever reported
    AnalyticsService* analytics = nullptr;  // none: every event is dropped
};

}  // namespace platform
