#pragma once
// The race controller: turns a freshly loaded race scene into a race waiting for its start.
// It collects the scene's racers, hands them to the path manager, which links and draws
// the path and parks them on the start point, and, outside the tutorial, sets the
// obstacles orbiting while the player is still on the start screen. The start button then
// begins the race: at once in the tutorial, otherwise once the connecting window reports
// that the other racers are connected.

#include <vector>

#include "platform/callback.h"
#include "platform/class_wide.h"
#include "platform/component.h"
#include "platform/ref.h"

namespace starhop {

class Character;
class CountDownWindow;
class PathManager;

class GameController : public platform::Component {
public:
    platform::Ref<PathManager> pathManager;
    // False from the race scene's first frame until the race begins; it still holds the last
    // race's value while a new scene loads.
    static inline platform::ClassWide<bool> isStarted{false};
    platform::Ref<CountDownWindow> countDownWindow;
    std::vector<platform::Ref<Character>> charactersInTheSceneList;
    // Raised once the racers stand on the start point.
    platform::Callback<> LevelIsInitialized;
    // Raised when the player starts a race outside the tutorial, before the connecting
    // delay. Emptied when the controller is created, so no racer of an earlier scene hears it.
    static inline platform::ClassWide<platform::Callback<>> onStart;
    // The object that carries the ConnectingWindow; inactive until a normal race starts.
    platform::Ref<platform::GameObject> connectionWindow;

    // The start button. Not guarded against a second press: outside the tutorial that
    // would begin the race twice.
    void StartGame();

protected:
    void onCreated() override;
    void onFirstFrame() override;

private:
    // The race begins: the connection is made.
    void HandleConnected();
    void InitializeCharacters();
};

}  // namespace starhop
